// libBusrelay.so as its callers load it: the six exports, the generic
// driver found or missing, a printer reached over the SG_IO seam, and the
// settings file found as YvLib finds it, never created.
#include "platform/scsi/simulated_bus.h"
#include "platform/testing.h"
#include "scsi/busrelay.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

using platform::scsi::testing::SgOnBus;
using platform::scsi::testing::SimulatedBus;

// Each test loads its own copy of the handle and drops it at scope end. Objects declared before
// it, such as the simulated bus, outlive the library, because locals are destroyed in reverse
// order.
struct Library {
    void* handle = ::dlopen(BUSRELAY_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ~Library()
    {
        if (handle) ::dlclose(handle);
    }
    // `Fn` is a plain function type, such as `std::uint8_t()`, and must match the export exactly,
    // since `dlsym` gives back an untyped address.
    template <typename Fn>
    Fn* entry(const char* name)
    {
        return reinterpret_cast<Fn*>(::dlsym(handle, name));
    }
};

TEST(Busrelay, ExportsTheSixEntriesAndNothingElseOfItsOwn)
{
    Library lib;
    ASSERT_TRUE(lib.handle) << ::dlerror();
    for (const char* name : {"InitScsiDllFnB", "UnInitScsiDllFnB", "W95InitScsiFnUB", "W95ExecScsiCmdFnUB",
                             "TestAspiDriver95FnSB", "TestVelmoraBusrelayFnBL"})
        EXPECT_TRUE(::dlsym(lib.handle, name)) << name;
    // The mangled name of `scsi::Relay::init`, which must stay hidden: only the C entries are for
    // callers.
    EXPECT_FALSE(::dlsym(lib.handle, "_ZN4scsi5Relay4initER13YvPrPrintData"));
}

TEST(Busrelay, ReachesAPrinterOverTheGenericNodes)
{
    platform::testing::TempDir dir;
    SimulatedBus bus;
    // Both adapters have a target at id 2, but only the one on adapter 1 has the printer type
    // 0x02. A search that ignored the type could not be told apart otherwise.
    bus.addTarget(0, 2, 0x00);
    auto& printer = bus.addTarget(1, 2, 0x02);
    SgOnBus seam(bus, dir.path());
    Library lib;
    ASSERT_TRUE(lib.handle) << ::dlerror();
    ASSERT_EQ(lib.entry<std::uint8_t()>("InitScsiDllFnB")(), 1);
    EXPECT_EQ(lib.entry<std::int8_t()>("TestAspiDriver95FnSB")(), 2);
    EXPECT_EQ(lib.entry<std::uint8_t()>("TestVelmoraBusrelayFnBL")(), 0) << "no ISA card from a user process";
    ScsiConfigBlock config{};
    config.flags = 1;
    config.address = 2;
    ASSERT_EQ(lib.entry<std::uint8_t(ScsiConfigBlock*)>("W95InitScsiFnUB")(&config), 0);
    // Adapter 1 goes in bits 4-7 and id 2 stays in the low bits: 1 << 4 | 2 = 0x12.
    EXPECT_EQ(config.address, 0x12);
    const std::uint8_t cdb[6] = {0x1B, 0, 0, 0, 1, 0};
    ScsiCommandBlock c{};
    c.target = 2;
    c.cdbLength = 6;
    c.cdb = cdb;
    EXPECT_EQ(lib.entry<std::uint8_t(ScsiCommandBlock*)>("W95ExecScsiCmdFnUB")(&c), 0);
    EXPECT_EQ(printer.opcodes().back(), 0x1B);
    EXPECT_EQ(lib.entry<std::uint8_t()>("UnInitScsiDllFnB")(), 1);
    EXPECT_EQ(lib.entry<std::int8_t()>("TestAspiDriver95FnSB")(), -1);
    EXPECT_TRUE(seam.mismatches().empty());
}

TEST(Busrelay, WithoutTheGenericDriverNothingLoadsAndPrintersReportNoAdapter)
{
    platform::testing::TempDir dir;
    platform::scsi::HostAccess saved = platform::scsi::hostAccess();
    // The driver is looked up under this folder, so it has to be redirected before
    // `InitScsiDllFnB` is called.
    platform::scsi::hostAccess().sysfs = dir.path();
    Library lib;
    ASSERT_TRUE(lib.handle) << ::dlerror();
    EXPECT_EQ(lib.entry<std::uint8_t()>("InitScsiDllFnB")(), 0);
    ScsiConfigBlock config{};
    config.flags = 1;
    EXPECT_EQ(lib.entry<std::uint8_t(ScsiConfigBlock*)>("W95InitScsiFnUB")(&config), kScsiNoAdapter);
    ScsiCommandBlock c{};
    // The block is empty, yet the answer is 128 and not 255: the failed initialisation is reported
    // before the command is looked at.
    EXPECT_EQ(lib.entry<std::uint8_t(ScsiCommandBlock*)>("W95ExecScsiCmdFnUB")(&c), kScsiNoAdapter);
    EXPECT_EQ(lib.entry<std::uint8_t()>("UnInitScsiDllFnB")(), 1);
    platform::scsi::hostAccess() = saved;
}

TEST(Busrelay, LoadingCreatesNoSettingsFile)
{
    platform::testing::TempRoot root;
    // Only loading happens here and no export is called, so a settings file found afterwards could
    // only come from the load itself.
    Library lib;
    ASSERT_TRUE(lib.handle) << ::dlerror();
    EXPECT_FALSE(std::filesystem::exists(root / "Ini" / "MARQUILL.INI"));
}

}  // namespace
