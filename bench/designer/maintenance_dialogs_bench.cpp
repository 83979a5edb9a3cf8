// The maintenance dialogs as the technician meets them, on the offscreen
// platform, one core:
// - BM_MaintenanceDialogConfirmed: the maintenance dialog opened on a full
//   set of 109 values of a card printer (the access code taken), every field
//   shown, then confirmed: the fields stored and the set written under the
//   type's key (goal: under 20 ms).
// - BM_DisplayTick: one tick of the display dialog over the simulated
//   interface card behind the card driver: the eight status words, the
//   distance counter and the head temperature read from the card and shown
//   (goal: under 5 ms, a tenth of its 500 ms period).
#include "designer_env.h"
#include "dialog_table.h"
#include "maintenance_dialogs.h"

#include "common/yvlib.h"
#include "designer/access_codes.h"
#include "drivers/yvrzpci.h"
#include "platform/device/fake_sysfs.h"
#include "platform/device/simulated_hardware.h"
#include "platform/testing.h"
#include "platform/ui/dialog_items.h"
#include "port_devices.h"

#include <benchmark/benchmark.h>
#include <QAbstractButton>

#include <memory>
#include <string>

namespace {

namespace dev = platform::device;
namespace pe = printengine;
using namespace designer::condition;

std::string numberedList()
{
    std::string text;
    for (int n = 1; n <= 109; ++n) text += (n > 1 ? " " : "") + std::to_string(n * 1000 + 7);
    return text;
}

void BM_MaintenanceDialogConfirmed(benchmark::State& state)
{
    platform::testing::TempDir dir;
    platform::testing::writeFile(
        dir / "MARQUILL.INI", "[Printer Data]\r\nParaEx4=3 RZ74\r\n[Maintenance]\r\nRZ7_1=" + numberedList() + "\r\n");
    designer::testing::useIniIn(dir.path());
    if (!designer::setAccessCode(designer::AccessCode::Maintenance, "314")) {
        state.SkipWithError("the access code was not set");
        return;
    }
    designer::testing::RecordingMessages messages;
    MaintenanceSeams seams{.messages = messages};
    seams.askCode = [](QWidget*, designer::AccessCode) { return std::optional<std::string>{"314"}; };
    seams.exec = [](QDialog& d) {
        qobject_cast<QAbstractButton*>(platform::ui::dialogItem(&d, designer::app::kIdOk))->click();
        return d.result();
    };
    for (auto _ : state)
        if (!MaintenanceDialogFnV(nullptr, 4, 1, seams)) state.SkipWithError("the dialog wrote nothing");
    state.counters["values"] = 109;
    state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_MaintenanceDialogConfirmed)->Unit(benchmark::kMillisecond)->UseRealTime();

// A counter that moves a fixed step a look, so that the driver's measured
// poll limit stays small.
class SteppingCounter final : public dev::Counter {
public:
    std::uint64_t ticks() const override { return now_ += 20'000'000; }
    std::uint64_t frequency() const override { return 1'000'000; }

private:
    mutable std::uint64_t now_ = 0;
};

constexpr std::uint32_t kRange1 = 0xE100, kRange2 = 0xE000;

void BM_DisplayTick(benchmark::State& state)
{
    platform::testing::TempDir dir, sysfs;
    platform::testing::writeFile(dir / "MARQUILL.INI", "[Printer Data]\r\nLength=100\r\nType4=E000 0 0\r\n");
    designer::testing::useIniIn(dir.path());
    dev::testing::addPciFunction(sysfs.path(), "0000:03:04.1", 0x136C, 0x0001, kRange1 | 1, kRange2 | 1,
                                 {{kRange1, kRange1 + 0x3F, 0x101}, {kRange2, kRange2 + 0x1F, 0x101}});
    dev::SimulatedPorts ports;
    const auto card = std::make_shared<dev::testing::SimulatedCard>();
    ports.attach(kRange2, 16, card);
    ports.attach(kRange1, 0x40, std::make_shared<dev::testing::SimulatedCard>());
    card->setReply(0x53, {128, 64, 0, 32, 0x3, 5, 186, 0x23});
    pe::driverIo().setCounter(std::make_shared<SteppingCounter>());
    std::unique_ptr<drivers::yvrzpci::Driver> driver;
    pe::setDriverLoader([&](const std::string&) {
        driver = std::make_unique<drivers::yvrzpci::Driver>(
            pe::driverIo(), drivers::yvrzpci::Platform{.sysfsRoot = sysfs.path(), .ports = &ports, .ecpPorts = {}});
        return driver->DriverEntry() == dev::kStatusSuccess;
    });
    pe::setPortSleeper([](int) {});
    pe::builtInState().condition.printerNo = 1;
    if (!PrinterProbe::openEnginePrinter(4, 1)) {
        state.SkipWithError("the simulated card did not open");
    } else {
        designer::testing::RecordingMessages messages;
        MaintenanceSeams seams{.messages = messages};
        seams.printer.wait = [](int) {};
        std::string shown;
        seams.exec = [&](QDialog& d) {
            for (auto _ : state)
                if (!displayTick(d)) state.SkipWithError("the card stopped answering");
            shown = platform::ui::itemText(&d, 20014).value_or("");
            return 0;
        };
        DisplayDialogFnV(nullptr, 4, seams);
        if (shown != "1546-1591") state.SkipWithError(("the range shown is " + shown).c_str());
        state.counters["goal_ms"] = 5;
    }
    pe::ClosePrintDeviceFnV(4);
    if (driver) driver->DriverUnload();
    pe::setDriverLoader(nullptr);
    pe::setPortSleeper(nullptr);
    pe::driverIo().setCounter(std::make_shared<dev::SteadyCounter>());
}
BENCHMARK(BM_DisplayTick)->Unit(benchmark::kMicrosecond);

}  // namespace
