// main() of the plug-in's test programs: the program moves into a network
// namespace of its own before any thread starts (its printers and CUPS
// server listen only on that loopback), then runs with a QApplication on
// the offscreen platform.
#include "platform/spool/test_printers.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    std::string why;
    if (!platform::spool::testing::enterPrivateNetwork(&why))
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "test", why.c_str());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
