// The entries of the Windows-printer plug-in: the contract's entries with
// this printer's answers, and the document entries through which the host
// draws each page itself. One document at a time for the whole plug-in;
// the printer number only chooses the error slot.
#include "conditions.h"
#include "document.h"
#include "page_setup.h"

#include "common/yvlib.h"
#include "platform/export.h"
#include "platform/gdi/pdf.h"
#include "printengine/plugin_entries.h"
#include "printengine/records.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace wincmn {
namespace {

constexpr std::uint16_t kType = 266;
constexpr std::uint16_t kTextDisplayName = 4440;
constexpr std::size_t kDisplayNameMost = 50;
constexpr std::uint16_t kPrintDataFlagsNt = 1u << 14;

// The print data before InitPrinter has measured the queue.
YvPrPrintData unmeasured()
{
    return YvPrPrintData{.type = kType,
                         .port = 0,
                         .density = 120,
                         .lowestSpeed = 10,
                         .highestSpeed = 1000,
                         .largestWidth = 4200,
                         .largestLength = 4200,
                         .flags = 0,
                         .address = 0,
                         .printerNo = 1,
                         .extra = 7};
}

struct ModuleState {
    YvPrPrintData printData = unmeasured();
    bool measured = false;                 // filled by YvPrInitPrinter
    const std::uint8_t* header = nullptr;  // the host's loaded format header
    std::unique_ptr<Document> document;    // open from StartDoc to EndDoc
    YvPrDrawCallback draw = nullptr;
    YvPrAbortProc abort = nullptr;
    std::array<std::uint32_t, 8> errors{};  // suite message numbers, 0 none
};

ModuleState& st()
{
    static ModuleState state;
    return state;
}

std::uint32_t& slot(std::uint32_t printerNo)
{
    // Numbers outside 1-8 share slot 1, as the printer number only picks
    // where the error waits.
    return st().errors[printerNo >= 1 && printerNo <= 8 ? printerNo - 1 : 0];
}

bool setLabelSize()
{
    return GetPrivateProfileInt("PRINTER DATA", "SetLabelSize", 0, MQLGetIniFileName()) != 0;
}

// Another program's job holds the engine's print condition: only noted.
void checkConditionOwner()
{
    char owner[32] = "";
    GetPrivateProfileString("Print Condition", "Status", "0", owner, sizeof owner, MQLGetIniFileName());
    char own[32];
    std::snprintf(own, sizeof own, "%X", static_cast<unsigned>(::getpid()));
    if (std::strcmp(owner, "0") != 0 && std::strcmp(owner, own) != 0) LogTextFnV("PR", "Common printer : fatal error.");
}

// The spooler asks between the document's blocks whether to go on.
bool abortAsked()
{
    const ModuleState& s = st();
    return s.abort && s.document && s.abort(s.document->dc(), 0) == 0;
}

// The document given up: nothing of it reaches the queue.
void dropDocument()
{
    st().document.reset();
}

std::int32_t endDocument(std::uint32_t printerNo)
{
    ModuleState& s = st();
    if (!s.document) return 1;
    std::string why;
    const bool sent = s.document->send(&abortAsked, &why);
    // Sent or not, the document is over: a failed one is not kept open
    // around a context that no longer draws anything.
    dropDocument();
    if (sent) return 1;
    LogFnV("PR", "document not sent: %s", why.c_str());
    slot(printerNo) = kMsgEndDocFailed;
    return 0;
}

std::int32_t startDocument(std::uint32_t printerNo, const char* name, std::uint32_t copiesLess1)
{
    ModuleState& s = st();
    if (!s.header) return 1;
    slot(printerNo) = 0;
    if (s.document) endDocument(printerNo);
    const DocumentRequest request{.title = name && *name ? name : "label",
                                  .copies = static_cast<std::uint16_t>(std::min<std::uint32_t>(copiesLess1, 998) + 1),
                                  .density = s.printData.density,
                                  .setLabelSize = setLabelSize()};
    std::uint32_t failure = 0;
    s.document = Document::make(formatFields(s.header), request, &failure);
    if (s.document) return 1;
    slot(printerNo) = failure;
    return 0;
}

// Pages through the host's callback: -1 when a step failed (its error in
// the slot) or the callback cancelled the job (no error: the document is
// given up and nothing reaches the queue).
std::int32_t drawPages(std::uint32_t printerNo, std::int32_t count, void* extra, std::uint16_t pageValue)
{
    ModuleState& s = st();
    for (std::int32_t i = 0; i < count; ++i) {
        if (!s.document || !s.draw || !s.document->settleRepeats() || !platform::gdi::startPage(s.document->dc())) {
            slot(printerNo) = kMsgStartPageFailed;
            return -1;
        }
        if (s.draw(s.document->dc(), pageValue, extra) == -1) {
            dropDocument();
            return -1;
        }
        if (!platform::gdi::endPage(s.document->dc())) {
            slot(printerNo) = kMsgEndPageFailed;
            return -1;
        }
    }
    return 0;
}

void putU16(void* buffer, std::size_t offset, std::uint16_t v)
{
    std::memcpy(static_cast<std::uint8_t*>(buffer) + offset, &v, sizeof v);
}

}  // namespace

}  // namespace wincmn

using namespace wincmn;

extern "C" {

WMS_EXPORT std::uint32_t YvPrGetDriverSpec(YvPrDriverSpec* spec)
{
    if (!spec || spec->size < sizeof(YvPrDriverSpec)) return 0;
    spec->reserved1 = spec->reserved2 = 0;
    spec->modelCount = 1;
    return sizeof(YvPrDriverSpec);
}

WMS_EXPORT std::uint32_t YvPrGetPrinterSpec(YvPrPrinterSpec* spec, std::uint32_t)
{
    if (!spec || spec->size < sizeof(YvPrPrinterSpec)) return 0;
    spec->typeId = kType;
    spec->reserved = 0;
    spec->value = 0;
    std::memset(spec->name, 0, sizeof spec->name);
    LoadStringFnI(kTextDisplayName, spec->name, kDisplayNameMost + 1);
    spec->dpiX = spec->dpiY = kUnmeasuredDensity;
    return sizeof(YvPrPrinterSpec);
}

WMS_EXPORT std::int32_t YvPrGetPrintData(std::uint32_t, YvPrPrintData* data)
{
    if (!data) return 0;
    const std::uint16_t flags = data->flags;
    *data = st().printData;
    if (!st().measured) data->flags = flags;
    return 1;
}

WMS_EXPORT std::uintptr_t YvPrIoControl(std::uint32_t, std::uint32_t code, void* buffer, std::uint32_t*)
{
    // The u16 answers, each written at the buffer's start.
    struct Answer {
        std::uint32_t code;
        std::uint16_t value;
    };
    static constexpr Answer kAnswers[] = {{5, 5000}, {6, 1}, {7, 5000}, {8, 1}, {11, 1000}, {12, 0}};
    if (code < 1 || code > 16) return buffer ? 1 : 0;
    if (code == 2) {
        if (buffer) *static_cast<std::uint32_t*>(buffer) = 1;
        return 1;
    }
    if (code == YVPR_IO_CONTRAST_LIMIT) {
        if (!buffer) return 0;
        putU16(buffer, 2, 100);
        return 1;
    }
    if (code == YVPR_IO_ITEM_GROUP) {
        if (!buffer) return 0;
        const std::uint32_t group = 2;  // the Windows printer list
        std::memcpy(buffer, &group, sizeof group);
        return 1;
    }
    for (const Answer& a : kAnswers)
        if (a.code == code) {
            if (!buffer) return 0;
            putU16(buffer, 0, a.value);
            return 1;
        }
    return 1;
}

WMS_EXPORT std::int32_t YvPrInitPrinter(std::uint32_t printerNo, YvPrJobInfo* job)
{
    ModuleState& s = st();
    s.header = job ? job->fmtHeader : nullptr;
    // The module's record from now on, at the density of a queue that
    // tells none until the queue has told its own.
    s.printData = unmeasured();
    s.printData.density = kUnmeasuredDensity;
    s.printData.flags = IsWindowsNTFnB() ? kPrintDataFlagsNt : 0;
    s.measured = true;
    s.errors.fill(0);
    checkConditionOwner();
    if (s.document) endDocument(printerNo);
    const auto queue = openQueue(formatFields(s.header).printerName);
    if (!queue) {
        slot(printerNo) = kMsgNoContext;
        return 0;
    }
    s.printData.density = headDensity(queue->capabilities().dotsPerInch);
    if (job && job->printData) *job->printData = s.printData;
    return 1;
}

WMS_EXPORT std::int32_t YvPrClosePrinter(std::uint32_t)
{
    return 1;
}
WMS_EXPORT std::int32_t YvPrIsPrintReady(std::uint32_t, std::uint32_t)
{
    return 1;
}
WMS_EXPORT std::int32_t YvPrPrinterSetup(void*, std::uint32_t, YvPrJobInfo*)
{
    return 1;
}
WMS_EXPORT std::int32_t YvPrWaitPrintFinished(std::uint32_t, std::uint32_t)
{
    return 1;
}
WMS_EXPORT std::int32_t YvPrStartPrint(std::uint32_t, std::uint32_t, void*, YvPrJobInfo*)
{
    return 1;
}
WMS_EXPORT std::int32_t YvPrStopPrint(std::uint32_t)
{
    return 1;
}
WMS_EXPORT std::int32_t YvPrFeedLabel(std::uint32_t, YvPrJobInfo*)
{
    return 1;
}

// Every page is finished once the spooler has it.
WMS_EXPORT std::int32_t YvPrIsPrintFinished(std::uint32_t, std::int32_t* remaining, std::uint32_t, std::uint32_t)
{
    if (remaining) *remaining = 0;
    return 1;
}

WMS_EXPORT std::int32_t YvPrPrintNotify(std::uint32_t, std::uint32_t)
{
    return 0;
}

WMS_EXPORT std::int32_t YvPrCondDlgCB(void* dialog, std::uint32_t message, std::uint32_t command, std::uint32_t,
                                      void* record)
{
    return conditionDialog(static_cast<QWidget*>(dialog), message, command, record);
}

WMS_EXPORT std::uint32_t YvPrGetPrintError(std::uint32_t printerNo, char* text, std::uint32_t size)
{
    std::uint32_t& error = slot(printerNo);
    const std::uint32_t number = error;
    if (text && size > 0) {
        text[0] = '\0';
        if (number) LoadStringFnI(static_cast<std::uint16_t>(number), text, static_cast<int>(size));
        error = 0;
    }
    return number;
}

WMS_EXPORT std::int32_t YvPrSetCallbackFunction(YvPrDrawCallback draw, YvPrAbortProc abort)
{
    if (!draw) return 0;
    st().draw = draw;
    if (abort) st().abort = abort;
    return 1;
}

WMS_EXPORT std::int32_t YvPrStartDoc(std::uint32_t printerNo, const char* document, std::uint32_t copiesLess1)
{
    return startDocument(printerNo, document, copiesLess1);
}

WMS_EXPORT std::int32_t YvPrEndDoc(std::uint32_t printerNo)
{
    return endDocument(printerNo);
}

// Pages start and end inside the print calls.
WMS_EXPORT std::int32_t YvPrStartPage(std::uint32_t)
{
    return 1;
}
WMS_EXPORT std::int32_t YvPrEndPage(std::uint32_t) __attribute__((alias("YvPrStartPage")));

WMS_EXPORT std::int32_t YvPrPrintOneLabel(std::uint32_t printerNo, std::uint32_t count, void*, YvPrJobInfo* job)
{
    ModuleState& s = st();
    // The label's copies: a document this call opens takes them as its
    // copy count, which the host put in the job record; in a document
    // already open (whose copy count was fixed when it opened) the page is
    // repeated, so that every copy the host counts as printed is printed.
    int more = count > 1 ? static_cast<int>(std::min<std::uint32_t>(count, 0x7FFF)) - 1 : 0;
    if (!s.document) {
        if (!startDocument(printerNo, job ? job->documentName : nullptr, job ? job->copiesLess1 : 0)) return -1;
        more = 0;
    }
    if (drawPages(printerNo, 1, nullptr, job ? job->pageValue : 0) != 0) return -1;
    s.document->repeatLastPage(more);
    return 0;
}

WMS_EXPORT std::int32_t YvPrRePrintOneLabel(std::uint32_t printerNo, std::uint32_t count, void*, YvPrJobInfo* job)
{
    const auto pages = static_cast<std::int32_t>(count);
    if (pages <= 0) return 0;
    void* extra = job ? static_cast<void*>(&job->documentName) : nullptr;
    return drawPages(printerNo, pages, extra, job ? job->pageValue : 0) == 0 ? 0 : -1;
}

WMS_EXPORT void OutputDebugStringEx(const char*, ...) {}

}  // extern "C"
