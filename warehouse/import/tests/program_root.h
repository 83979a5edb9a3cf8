// What the imports' tests without a database share: a temporary
// installation root with the program pointed at it on a fixed clock.
#pragma once

#include "frame_fixture.h"

namespace hostimport::importtest {

struct ProgramRoot {
    explicit ProgramRoot(const platform::LocalTime& now) : clock_(now) {}
    platform::testing::TempRoot root_;
    platform::FixedClock clock_;
    // The program points at the root before anything after it reads its paths.
    struct ProgramAt {
        ProgramAt(const platform::testing::TempRoot& r, const platform::Clock& c) { frame::testing::resetProgram(r, c); }
    } programAt_{root_, clock_};
};

}  // namespace hostimport::importtest
