/*
 * Sets up the tests' surroundings: a directory tree named after the process, a newly loaded
 * library copy for each PlugIn, and job records with their header bytes. installation() does its
 * work on first use, and since writeIni and the PlugIn constructor both go through it, the common
 * library is loaded before any plug-in copy. The recorded page calls and the callback's answer are
 * shared by the whole process. The PlugIn constructor resets them after a successful load, so a
 * test calls answerPages after it has made its PlugIn.
 */
#include "fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/testing.h"
#include "platform/text.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace wincmn::testing {
namespace {

template <typename F>
void bind(void* lib, const char* name, F*& out)
{
    // dlsym gives null for a name the library does not export, so out is then null.
    out = reinterpret_cast<F*>(::dlsym(lib, name));
}

std::int16_t& answer()
{
    static std::int16_t a = 0;
    return a;
}
int& answerFrom()
{
    static int n = 0;
    return n;
}

}  // namespace

const fs::path& installation()
{
    // The static runs the set-up once per process. The process id in the name keeps test programs
    // running side by side apart, and remove_all drops what an earlier process with the same id
    // left.
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / ("wincmn-" + std::to_string(::getpid()));
        fs::remove_all(r);
        fs::create_directories(r / "Exe");
        fs::create_directories(r / "Ini");
        fs::create_directories(r / "Tmp");
        fs::copy_file(fs::path(WMS_EXE_DIR) / "libYvLib.so", r / "Exe" / "libYvLib.so");
        platform::testing::linkBuildLibraries(r / "Exe");
        // RTLD_GLOBAL offers the library's symbols to the plug-in copies loaded later.
        void* yvlib = ::dlopen((r / "Exe" / "libYvLib.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
        EXPECT_NE(yvlib, nullptr) << ::dlerror();
        return r;
    }();
    return root;
}

void writeIni(const std::string& utf8)
{
    // The temporary stream truncates the file and closes at the end of the statement, so the new
    // settings are complete on return.
    std::ofstream(installation() / "Ini" / "MARQUILL.INI", std::ios::binary) << platform::text::cp932(utf8);
}

PlugIn::PlugIn()
{
    static int copies = 0;
    // dlopen hands back the library already loaded when it is given the same file again, statics
    // included. A numbered copy is a different file and so gets statics of its own.
    file_ = installation() / "Exe" / ("libYVPRWINCMN-" + std::to_string(++copies) + ".so");
    fs::copy_file(fs::path(WMS_PLUGIN_DIR) / "libYVPRWINCMN.so", file_, fs::copy_options::overwrite_existing);
    library_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library_, nullptr) << ::dlerror();
    if (!library_) return;
#define WINCMN_BIND(name) bind(library_, #name, e.name)
    WINCMN_BIND(YvPrGetDriverSpec);
    WINCMN_BIND(YvPrGetPrinterSpec);
    WINCMN_BIND(YvPrInitPrinter);
    WINCMN_BIND(YvPrClosePrinter);
    WINCMN_BIND(YvPrIsPrintReady);
    WINCMN_BIND(YvPrIsPrintFinished);
    WINCMN_BIND(YvPrGetPrintError);
    WINCMN_BIND(YvPrPrintNotify);
    WINCMN_BIND(YvPrGetPrintData);
    WINCMN_BIND(YvPrCondDlgCB);
    WINCMN_BIND(YvPrPrinterSetup);
    WINCMN_BIND(YvPrWaitPrintFinished);
    WINCMN_BIND(YvPrStartPrint);
    WINCMN_BIND(YvPrStopPrint);
    WINCMN_BIND(YvPrFeedLabel);
    WINCMN_BIND(YvPrIoControl);
    WINCMN_BIND(YvPrPrintOneLabel);
    WINCMN_BIND(YvPrRePrintOneLabel);
    WINCMN_BIND(YvPrSetCallbackFunction);
    WINCMN_BIND(YvPrStartDoc);
    WINCMN_BIND(YvPrEndDoc);
    WINCMN_BIND(YvPrStartPage);
    WINCMN_BIND(YvPrEndPage);
#undef WINCMN_BIND
    bind(library_, "OutputDebugStringEx", outputDebugStringEx);
    // The calls and the answer outlive a PlugIn, so what an earlier test left is dropped here.
    pageCalls().clear();
    answerPages(0);
}

PlugIn::~PlugIn()
{
    // The copy stays loaded (its Qt and spooler state lives to the process's
    // end); only the file goes.
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove(file_, ec);
}

Job::Job(std::uint16_t width, std::uint16_t length, const std::string& printer, std::uint32_t flags,
         std::uint16_t paperChoice)
    : header(1024, 0)
{
    // memcpy writes the members at their byte offsets without asking for alignment.
    std::memcpy(&header[28], &flags, 4);
    std::memcpy(&header[36], &width, 2);
    std::memcpy(&header[38], &length, 2);
    std::memcpy(&header[956], &paperChoice, 2);
    setPrinter(printer);
    condition.type = 266;
    condition.printerNo = 1;
    info.version = 1;
    // info points into this same Job, so a copied Job would still refer to the members of its
    // source, and header must not be resized.
    info.fmtHeader = header.data();
    info.condition = &condition;
    info.printData = &data;
    info.cutFlag = &cut;
    info.endOfJobFlag = &end;
    info.lastLabelFlag = &last;
    info.typeFlags = &typeFlags;
    info.errorBoxFlag = 1;
}

void Job::setPrinter(const std::string& printer)
{
    std::memset(&header[888], 0, 64);
    // At most 63 bytes go into the zeroed 64, so a NUL ends even a name of 80.
    std::memcpy(&header[888], printer.data(), std::min<std::size_t>(printer.size(), 63));
}

std::string Job::printer() const
{
    const auto* name = reinterpret_cast<const char*>(&header[888]);
    return std::string(name, strnlen(name, 64));
}

std::vector<PageCall>& pageCalls()
{
    static std::vector<PageCall> calls;
    return calls;
}

void answerPages(std::int16_t a, int after)
{
    answer() = a;
    answerFrom() = after;
}

std::int16_t drawPage(void* dc, std::uint16_t position, void* extra)
{
    pageCalls().push_back({dc, position, extra});
    platform::gdi::patBlt(static_cast<platform::gdi::HDC>(dc), 10, 10, 50, 30, platform::gdi::BLACKNESS);
    // The current call is already counted: with after = 2, calls one and two answer 0 and the
    // third is the first to give the set answer.
    return static_cast<int>(pageCalls().size()) > answerFrom() ? answer() : 0;
}

std::unique_ptr<st::IppPrinter> startPrinter(const fs::path& folder, int dotsPerInch)
{
    std::string why;
    st::IppPrinter::Settings settings;
    settings.dotsPerInch = dotsPerInch;
    auto p = st::IppPrinter::start(folder, settings, &why);
    EXPECT_TRUE(p) << why;
    return p;
}

}  // namespace wincmn::testing
