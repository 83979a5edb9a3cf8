// The QKD tests run as root of a user namespace with a network namespace
// of their own, so that the printer can sit in a second one behind a veth
// pair; without them the network tests skip.
#include "platform/net/namespaces.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!platform::net::testing::enterOwnNetwork())
        std::fprintf(stderr, "no network namespace of our own: the network cases skip\n");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
