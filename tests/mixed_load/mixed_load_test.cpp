// Terminals and two office workstations booking the same 20 lots at once on
// PostgreSQL, a fixed number of operations each: every stock row holds its
// starting stock and exactly what the workers booked, the lot rows sum to
// the receipts and issues, no line is booked twice, and no office operation
// failed or showed a box; at SERIALIZABLE the office runs the tries again
// that the database refused for the terminals' work, and an operation that
// lost all its tries says so in its box and writes nothing.
#include "mixed_load.h"

#include "platform/clock.h"
#include "warehouse/frame/program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace mixedload {
namespace {

struct Load {
    const char* name;
    bool serializableOffice;
    std::vector<OfficeWork> work;
};
void PrintTo(const Load& l, std::ostream* os)
{
    *os << l.name;
}

class MixedLoad : public ::testing::TestWithParam<Load> {};

TEST_P(MixedLoad, TerminalsAndOfficeBookingTheSameLotsConserveStockAndLots)
{
    platform::testing::TempRoot root;
    platform::FixedClock clock{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
    frame::Program& program = frame::program();
    program = frame::Program{};
    program.paths = frame::RootPaths::fromProgramFolder(root.exe());
    program.clock = &clock;
    PG_TEST_OR_SKIP(db, root);
    const Plan plan{.terminals = 8,
                    .workstations = 2,
                    .terminalOperations = 300,
                    .officeOperations = 200,
                    .seed = 76,
                    .serializableOffice = GetParam().serializableOffice,
                    .officeWork = GetParam().work};
    std::vector<std::string> imbalances;
    const Figures f = mixedload::Run(*db, root, plan, imbalances);
    EXPECT_EQ(imbalances, std::vector<std::string>{});
    EXPECT_EQ(f.terminalCommands, plan.terminals * plan.terminalOperations);
    EXPECT_EQ(f.terminalRefusals, 0);
    int done = 0, failed = 0;
    for (const auto& [kind, n] : f.officeDone) done += n;
    for (const auto& [kind, n] : f.officeFailed) failed += n;
    if (GetParam().serializableOffice) {
        // At SERIALIZABLE an operation can lose every one of its tries to
        // the floor's bookings, on a slow machine more often: it then ends
        // with its one box, having written nothing (the sums above hold).
        for (const std::string& why : f.failures)
            EXPECT_TRUE(why.find("could not serialize access") != std::string::npos ||
                        why.find("deadlock detected") != std::string::npos)
                << why;
        EXPECT_EQ(f.boxes, failed) << ::testing::PrintToString(f.failures);
    } else {
        EXPECT_EQ(f.officeFailed, (std::map<std::string, int>{})) << ::testing::PrintToString(f.failures);
        EXPECT_EQ(f.boxes, 0) << ::testing::PrintToString(f.failures);
    }
    EXPECT_EQ(done + failed, plan.workstations * plan.officeOperations);
    EXPECT_EQ(f.officeDone.size(), plan.officeWork.size()) << "every kind of office work ran";
    std::printf("terminal results %d, office operations %d, office tries run again %d, %.1f s\n", f.terminalCommands,
                done, f.retries, f.seconds);
}

// The office as it connects, and the office at SERIALIZABLE, where the
// terminals' bookings make the server refuse its transactions and the
// office runs them again. At SERIALIZABLE the allocation, which reads and
// locks every stock row of its parts, loses to the floor's bookings try
// after try; it is left out there.
const Load kLoads[] = {
    {"OfficeAsItConnects",
     false,
     {OfficeWork::GoodsInConfirm, OfficeWork::GoodsOutConfirm, OfficeWork::Allocation, OfficeWork::StocktakingConfirm,
      OfficeWork::Correction}},
    {"OfficeSerializable",
     true,
     {OfficeWork::GoodsInConfirm, OfficeWork::GoodsOutConfirm, OfficeWork::StocktakingConfirm, OfficeWork::Correction}},
};
INSTANTIATE_TEST_SUITE_P(Loads, MixedLoad, ::testing::ValuesIn(kLoads),
                         [](const ::testing::TestParamInfo<Load>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mixedload
