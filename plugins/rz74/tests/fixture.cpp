/*
 * Builds a throwaway installation in the temp folder, starts a simulated printer and loads one
 * plug-in build against the two. The order matters: the common library is loaded and the printer
 * reachable before the settings file is written, and the plug-in is loaded last, when its entries
 * are looked up by name. The head model chosen for a build feeds both the simulator and the
 * settings, so the two sides agree on the dots. Job supplies the records that a print call points
 * to.
 */
#include "platform/test_cases.h"

#include "fixture.h"

#include "printengine/protocols/rz53/settings.h"

#include "platform/testing.h"
#include "platform/text.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rz74::testing {
namespace {

namespace proto = printengine::protocols::rz74;

// Reads the bytes unchanged, since the settings file is in code page 932. A file that can't be
// opened gives an empty string.
std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The function type comes from the field that receives the pointer. A name the library doesn't
// export leaves null there without failing, which lets a test check that an entry is absent.
template <typename F>
void bind(void* lib, const char* name, F*& out)
{
    out = reinterpret_cast<F*>(::dlsym(lib, name));
}

}  // namespace

const std::vector<BuildRow>& builds()
{
    static const std::vector<BuildRow> rows = {
        {"YVPRRZ74S", 259, false, false, "RZ74SE Info"},
        {"YVPRRZ74S24", 268, false, true, "RZ74S24 Info"},
        {"YVPRRZ74SUSB", 265, true, false, "RZ74SUSB Info"},
        {"YVPRRZ74SUSB24", 269, true, true, "RZ74SUSB24 Info"},
    };
    return rows;
}

// Kept out of builds() so that suites running over that list stay with the RZ74 builds; a test
// that wants this one asks for it.
const BuildRow& rz53Build()
{
    static const BuildRow row{"YVPRRZ53RSEV2", 258, false, false, "RZ53RSeV2 Info", true};
    return row;
}

PlugIn::PlugIn(const BuildRow& b) : build(b)
{
    // The process number keeps test processes running side by side out of each other's folders;
    // what an earlier run left under the same name is removed first.
    root = fs::temp_directory_path() / ("rz74-" + std::string(b.name) + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Exe");
    fs::create_directories(root / "Ini");
    // The common library finds its settings file above its own folder: a
    // copy of it, loaded first, makes this root the installation.
    fs::copy_file(fs::path(WMS_EXE_DIR) / "libYvLib.so", root / "Exe" / "libYvLib.so");
    platform::testing::linkBuildLibraries(root / "Exe");
    // RTLD_GLOBAL offers this copy's symbols to the libraries loaded after it, the plug-in among
    // them.
    yvlib_ = ::dlopen((root / "Exe" / "libYvLib.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    EXPECT_NE(yvlib_, nullptr) << ::dlerror();

    printer.change([&](PrinterState& s) {
        s.model = b.rz53 ? Model::Rz53 : Model::Rz74;
        s.header = std::string(head().header);
        s.headWidth = head().headWidth;
        s.rowsPerBlock = head().rowsPerBlock;
    });
    // Must be set before portSettings() is called below, which writes it into the settings text.
    address = ownLoopbackAddress();
    // A pseudo terminal plays the USB device. The class entry lp0 links to the interface folder
    // 1-1:1.0, and the serial number lies one level above it in 1-1, as in the real sysfs tree;
    // dev/lp0 leads to the terminal.
    if (b.usb) {
        const std::string node = printer.openPty();
        const fs::path device = root / "sys" / "devices" / "1-1";
        fs::create_directories(device / "1-1:1.0");
        std::ofstream(device / "serial") << "01RZ\n";
        fs::create_directories(root / "sys" / "class" / "usbmisc" / "lp0");
        fs::create_directory_symlink(device / "1-1:1.0", root / "sys" / "class" / "usbmisc" / "lp0" / "device");
        fs::create_directories(root / "dev");
        fs::create_symlink(node, root / "dev" / "lp0");
        ::setenv("WMS_USB_SYSFS", (root / "sys").c_str(), 1);
        ::setenv("WMS_USB_DEV", (root / "dev").c_str(), 1);
    } else {
        EXPECT_TRUE(printer.listenTcp(address)) << "ports 10000 and 10001 of " << proto::addressText(address);
    }
    printer.start();
    // Head protection off: its dots are drawn at random phases, so a label
    // sent with them cannot be foretold; the tests that want it set it.
    if (b.rz53)
        writeIni("[" + std::string(b.section) + "]\nRZ00=" + portSettings() + "\n");
    else
        writeIni("[Maintenance]\nRZ7_SW_TUNE=0 0 0\n[System Data]\nUSETCP=1\n[" + std::string(b.section) +
                 "]\nRZ00=" + portSettings() + "\nCUTDIST00=1#" + (b.wide ? "440#830" : "220#415") + "\n");

    library_ = ::dlopen((fs::path(WMS_RZ74_PLUGIN_DIR) / ("lib" + std::string(b.name) + ".so")).c_str(), RTLD_NOW);
    EXPECT_NE(library_, nullptr) << ::dlerror();
    // A constructor can't use the fatal ASSERT macros, so it records the failure and leaves with
    // the entries unbound.
    if (!library_) return;
// One name serves as both the exported symbol and the field of e, so the two must be spelled
// alike.
#define RZ74_BIND(name) bind(library_, #name, e.name)
    RZ74_BIND(YvPrGetDriverSpec);
    RZ74_BIND(YvPrGetPrinterSpec);
    RZ74_BIND(YvPrInitPrinter);
    RZ74_BIND(YvPrClosePrinter);
    RZ74_BIND(YvPrIsPrintReady);
    RZ74_BIND(YvPrIsPrintFinished);
    RZ74_BIND(YvPrGetPrintError);
    RZ74_BIND(YvPrPrintNotify);
    RZ74_BIND(YvPrGetPrintData);
    RZ74_BIND(YvPrCondDlgCB);
    RZ74_BIND(YvPrPrinterSetup);
    RZ74_BIND(YvPrWaitPrintFinished);
    RZ74_BIND(YvPrStartPrint);
    RZ74_BIND(YvPrStopPrint);
    RZ74_BIND(YvPrFeedLabel);
    RZ74_BIND(YvPrIoControl);
    RZ74_BIND(YvPrPrintOneLabel);
    RZ74_BIND(YvPrRePrintOneLabel);
#undef RZ74_BIND
    bind(library_, "YvPrWaitJobEnd", waitJobEnd);
}

// The port is closed while the simulator still runs, and only then is the printer stopped. The
// entry is checked as well as the library because bind() can leave it null.
PlugIn::~PlugIn()
{
    if (library_ && e.YvPrClosePrinter) e.YvPrClosePrinter(0);
    printer.stop();
    // The libraries stay loaded: the common library's exit handlers run at
    // the process's end.
    ::unsetenv("WMS_USB_SYSFS");
    ::unsetenv("WMS_USB_DEV");
    // With an error code, remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
}

const proto::HeadModel& PlugIn::head() const
{
    if (build.rz53) return printengine::protocols::rz53::imageHead();
    return build.wide ? proto::head24() : proto::head12();
}

// Replaces the whole file, so the text must hold every section the test still needs, including the
// head protection line written at the start.
void PlugIn::writeIni(const std::string& utf8)
{
    std::ofstream(root / "Ini" / "MARQUILL.INI", std::ios::binary) << platform::text::cp932(utf8);
}

std::string PlugIn::readIni() const
{
    return platform::text::utf8(slurp(root / "Ini" / "MARQUILL.INI"));
}

std::string PlugIn::portSettings() const
{
    namespace rz53 = printengine::protocols::rz53;
    if (build.rz53) return rz53::settingsText(address, rz53::RzDefaultPortSettings());
    proto::PortSettings s = proto::RzDefaultPortSettings(head());
    s.address = address;
    return proto::settingsText(head(), s);
}

// A zeroed 1024-byte header with three fields set, in the machine's byte order. On a little-endian
// machine a 400 by 300 label puts 90 01 at offset 36 and 2C 01 at 38.
std::vector<std::uint8_t> formatHeader(std::uint16_t width, std::uint16_t length, std::uint32_t flags)
{
    std::vector<std::uint8_t> h(1024, 0);
    std::memcpy(&h[28], &flags, 4);
    std::memcpy(&h[36], &width, 2);
    std::memcpy(&h[38], &length, 2);
    return h;
}

// info holds pointers to this object's own members, so the Job must stay alive and in place for as
// long as a plug-in call may use them.
Job::Job(std::uint16_t width, std::uint16_t length, std::uint32_t flags) : header(formatHeader(width, length, flags))
{
    condition.speed = 100;
    condition.contrast = 50;
    condition.printerNo = 1;
    info.version = 1;
    info.fmtHeader = header.data();
    info.condition = &condition;
    info.printData = &data;
    info.cutFlag = &cut;
    info.endOfJobFlag = &end;
    info.lastLabelFlag = &last;
    info.typeFlags = &typeFlags;
    info.errorBoxFlag = 1;
}

}  // namespace rz74::testing
