// The print library of the designer's printing: the engine's routines in
// this process, on the engine's current condition, printer data and
// bound plug-in.
#include "common/yvlib.h"
#include "labelformat/fmt.h"
#include "platform/gdi/pdf.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "print.h"
#include "printengine/builtin.h"
#include "printengine/plugin_entries.h"

#include <cstring>
#include <set>

namespace designer::print {
namespace gdi = platform::gdi;
namespace pe = printengine;

pe::BuiltInState& builtInEngine()
{
    return pe::builtInState();
}

namespace {

pe::BuiltInState& engine()
{
    return builtInEngine();
}

// The printing that a driver plug-in's pages are drawn for.
Printing*& pageTarget()
{
    static Printing* target = nullptr;
    return target;
}

std::int16_t drawPage(void* dc, std::uint16_t value, void* extra)
{
    Printing* p = pageTarget();
    if (!p) return -1;
    return DrawLabelPageCB(*p, static_cast<gdi::HDC>(dc), value, extra);
}

// The labels of the raster road's print folder.
std::set<std::filesystem::path> rasterLabels()
{
    std::set<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(pe::rasterPrintFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ras") files.insert(it->path());
    return files;
}

// The current printer's name as the print list gives it (CP932), so that a
// message says which printer it is about.
std::string currentPrinterName()
{
    char name[64] = "";
    if (!pe::GetPrinterTypeNameFnB(engine().printData.type, name, sizeof name - 1)) return {};
    return name;
}

const PlugInEntries* plugIn()
{
    const pe::PrinterPlugIn& p = engine().plugIn;
    return p.bound() ? &p.entries : nullptr;
}

}  // namespace

void EnginePrintLibrary::drawPagesFor(Printing* printing)
{
    pageTarget() = printing;
    pe::setDrawLabelCallback(printing ? &drawPage : nullptr);
}

EnginePrintLibrary::~EnginePrintLibrary()
{
    if (pageTarget()) drawPagesFor(nullptr);
}

void EnginePrintLibrary::setCondition(const labelformat::PrintConditionBytes& condition)
{
    const std::string bytes = labelformat::encodeCondition(condition);
    static_assert(sizeof(PrintCondition) == labelformat::kPrintConditionBytes);
    std::memcpy(static_cast<void*>(&engine().condition), bytes.data(), sizeof(PrintCondition));
    engine().printData.type = condition.printerType;
    engine().printData.printerNo = condition.printerNumber;
    if (condition.printerType >= 256) pe::BindPlugInForFnV(condition.printerType);
}

std::uint16_t EnginePrintLibrary::density()
{
    return engine().printData.density;
}

void EnginePrintLibrary::setDensity(std::uint16_t density)
{
    engine().printData.density = density;
}

void EnginePrintLibrary::giveUserWindow(void* window)
{
    const PlugInEntries* e = plugIn();
    if (e && e->YvPrIoControl) e->YvPrIoControl(engine().printData.printerNo, YVPR_IO_USER_WINDOW, window, nullptr);
}

namespace {

// Every error box of the common library leaves its number in this mark.
// Some of the engine's roads show their failure themselves (the SCSI
// road's initialisation, its checks): the designer's own box after the
// failed step would show the same message a second time. The mark is
// cleared as a print starts; 0 is never a box's number.
constexpr const char* kShownSection = "BackPrinting";
constexpr const char* kShownKey = "Error";

std::uint16_t shownMark()
{
    return static_cast<std::uint16_t>(GetPrivateProfileInt(kShownSection, kShownKey, 0, MQLGetIniFileName()));
}

}  // namespace

bool EnginePrintLibrary::open()
{
    WritePrivateProfileString(kShownSection, kShownKey, "0", MQLGetIniFileName());
    return pe::InitPrintDeviceFnSW(engine().printData) != -1;
}

bool EnginePrintLibrary::ready(std::uint16_t mode)
{
    return pe::CheckPrinterReadyExFnBL(mode, 0) != 0;
}

std::uint16_t EnginePrintLibrary::errorCode()
{
    return pe::GetPrintErrorCodeFnUW();
}

void EnginePrintLibrary::feed()
{
    pe::FeedLabelFnV();
}

void EnginePrintLibrary::releaseLock()
{
    pe::ReleasePrintLockFnV();
    // The lock itself is the system's; the status key only shows it. A
    // mark that no living process stands behind (one that crashed while
    // printing) is cleared too, one of another process's job is left.
    if (!pe::PrintLockHeldElsewhereFnBL())
        WritePrivateProfileString("Print Condition", "Status", "0", MQLGetIniFileName());
}

bool EnginePrintLibrary::colourOutput(std::uint16_t type)
{
    return pe::IsColorOutputFnB(type) != 0;
}

void EnginePrintLibrary::primeSingleLabel(const labelformat::FmtHeader& header)
{
    pe::primeSingleLabel(header);
}

std::int16_t EnginePrintLibrary::printOne(std::uint16_t copies, gdi::HBITMAP label)
{
    rasterFile_.clear();
    if (pe::roadOfType(engine().printData.type) != pe::Road::Raster) return pe::printLabelCopies(copies, label);
    // The road names its files itself; the new one is the label's.
    const std::set<std::filesystem::path> before = rasterLabels();
    const std::int16_t result = pe::printLabelCopies(copies, label);
    if (result >= 0)
        for (const std::filesystem::path& file : rasterLabels())
            if (!before.count(file)) rasterFile_ = file;
    return result;
}

std::filesystem::path EnginePrintLibrary::rasterFile()
{
    return rasterFile_;
}

void EnginePrintLibrary::waitFinished()
{
    pe::WaitPrintFinishedFnUW();
}

std::uint16_t EnginePrintLibrary::waitQkd()
{
    return pe::waitQkdFinished();
}

std::uint16_t EnginePrintLibrary::waitRzLan()
{
    return pe::waitRzLanFinished();
}

bool EnginePrintLibrary::waitPlugIn()
{
    const PlugInEntries* e = plugIn();
    return e && e->YvPrWaitPrintFinished && e->YvPrWaitPrintFinished(engine().printData.printerNo, 0) != 0;
}

std::string EnginePrintLibrary::plugInErrorText()
{
    const PlugInEntries* e = plugIn();
    char text[512] = "";
    if (e && e->YvPrGetPrintError) e->YvPrGetPrintError(engine().printData.printerNo, text, sizeof text - 1);
    return text;
}

void EnginePrintLibrary::showMessage(std::uint16_t number)
{
    if (number != 0 && shownMark() == number) return;  // the engine has shown it
    const std::string printer = currentPrinterName();
    ErrorMessageNFnV(owner, number, printer.empty() ? 0 : YvText(printer.c_str()));
}

void EnginePrintLibrary::showNotice(std::uint16_t number, const std::string& extra)
{
    char text[512] = "";
    LoadStringFnI(number, text, sizeof text);
    platform::ui::MessageRequest r;
    r.title = platform::text::utf8(currentPrinterName());
    r.text = platform::text::utf8(text) + "\n" + extra;
    r.icon = platform::ui::Icon::Information;
    platform::ui::showMessage(r);
}

void EnginePrintLibrary::showPrinterError(std::uint16_t number)
{
    pe::ShowPrinterErrorMsgFnV(owner, number, 0);
}

void EnginePrintLibrary::showText(const std::string& text)
{
    ErrorMessageNFnV(owner, 0, YvText(text.c_str()));
}

void EnginePrintLibrary::close()
{
    pe::ClosePrintDeviceFnV(engine().printData.type);
}

bool EnginePrintLibrary::printPageByDriver(const std::function<void(gdi::HDC)>& drawPageOn)
{
    return pe::printPageByDriver(owner, drawPageOn);
}

std::int32_t EnginePrintLibrary::maintenanceFlags()
{
    return engine().portParams.at(pe::kParamTypeFlags);
}

std::int32_t EnginePrintLibrary::maintenanceParam83()
{
    return engine().portParams.at(83);
}

}  // namespace designer::print
