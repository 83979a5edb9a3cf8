// The network printer tests run in a network namespace of their own when
// the system lets an unprivileged process make one (a user namespace over
// it), with its loopback up; otherwise on the machine's loopback. Either
// way the printer and the engine talk only over 127.0.0.1.
#include "platform/net/namespaces.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!platform::net::testing::enterOwnNetwork())
        std::fprintf(stderr, "no network namespace of our own: the machine's loopback it is\n");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
