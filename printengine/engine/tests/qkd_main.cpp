// The QKD tests run as root of a user namespace with a network namespace
// of their own, so that the printer can sit in a second one behind a veth
// pair; without them the network cases skip. The namespaces come first:
// they can only be made while the process has one thread.
#include "platform/net/namespaces.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!platform::net::testing::enterOwnNetwork())
        std::fprintf(stderr, "no network namespace of our own: the network cases skip\n");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // widgets without a display
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
