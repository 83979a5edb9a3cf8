// What every driver test holds: the driver's device opened by its program
// name, controls sent with the output room a case gives, and the cases of
// a driver's request table (a control with the lengths it is sent and the
// status it must end with).
#pragma once

#include "platform/device/io_manager.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::device::testing {

struct DriverSession {
    // Opens the link; false with the status when it cannot.
    bool open(IoManager& io, const std::string& name, NtStatus& status)
    {
        handle = io.open(name, status);
        return handle != nullptr;
    }
    // The control with `out` bytes of room, filled with 0xEE so that what
    // the driver leaves untouched shows.
    Completion control(std::uint32_t code, const std::vector<std::uint8_t>& in, std::size_t out)
    {
        outBytes.assign(out, 0xEE);
        return handle->control(code, in, outBytes);
    }

    std::unique_ptr<Handle> handle;
    std::vector<std::uint8_t> outBytes;
};

struct LengthCase {
    std::string name;
    std::uint32_t code;
    std::size_t in, out;
    NtStatus status = kStatusInvalidParameter;
};
WMS_CASE_PRINTS_NAME(LengthCase)

// The answer a length case expects: its status, and a refused request
// returns no bytes.
inline void expectLengthAnswer(const Completion& got, const LengthCase& c)
{
    EXPECT_EQ(got.status, c.status);
    if (c.status == kStatusInvalidParameter) {
        EXPECT_EQ(got.information, 0u);
    }
}

}  // namespace platform::device::testing
