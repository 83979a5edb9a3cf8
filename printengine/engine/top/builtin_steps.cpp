// The engine built into a program: its state as the program sees it, and
// the steps of printing one label that the program's print library takes
// on the engine's current condition.
#include "printengine/builtin.h"

#include "common/yvlib.h"
#include "dispatch.h"
#include "driver_print.h"
#include "format_load.h"
#include "platform/gdi/pdf.h"
#include "plugin_host.h"
#include "qkd.h"
#include "rz_lan.h"
#include "stage_links.h"
#include "state.h"

namespace printengine {

BuiltInState& builtInState()
{
    // A program that links the engine's objects statically gets the
    // joining of the stages through this reference.
    [[maybe_unused]] static const bool joined = stagesJoined;
    EngineState& s = state();
    static BuiltInState seen{s.condition, s.printData, s.plugIn, s.portParams};
    return seen;
}

void primeSingleLabel(const labelformat::FmtHeader& header)
{
    state().format.file.header = header;
    PublishFmtHeaderFnV();
    SetLastLabelFlagsFnV(0, 1, 0);
    state().CopyNumUW = 1;
}

std::int16_t printLabelCopies(std::uint16_t copies, platform::gdi::HBITMAP label)
{
    state().RemainNumUW = copies;
    return PrintOneLabelFnSW(copies, label);
}

std::uint16_t waitQkdFinished()
{
    return QKD3000WaitPrintFinishedFnUW(QKD3K_GetDefaultContext());
}

std::uint16_t waitRzLanFinished()
{
    return RZL_WaitPrintFinishedFnUW(RZL_GetDefaultLan());
}

bool printPageByDriver(void* owner, const std::function<void(platform::gdi::HDC)>& drawPage)
{
    namespace gdi = platform::gdi;
    const labelformat::FmtHeader& h = state().format.file.header;
    const PageSize size{h.sheetWidth, h.sheetHeight};
    std::string why;
    const auto job = CreatePrinterDcFnH(&size, 1, nullptr, &why);
    if (!job) {
        ErrorMessageBFnV(owner, kMsgNoPrinterContext, YvText(why.c_str()));
        return false;
    }
    std::uint32_t flags = 0;
    if (!gdi::startPage(job->dc)) {
        flags |= kFlagStartPageFailed;
    } else {
        drawPage(job->dc);
        if (!gdi::endPage(job->dc)) flags |= kFlagEndPageFailed;
    }
    if (!flags && !gdi::endDoc(job->dc)) flags |= kFlagEndDocFailed;
    if (!flags && !job->send(&why)) flags |= kFlagEndDocFailed;
    if (flags) ShowPrintErrorFlagsFnV(owner, flags, why);
    return flags == 0;
}

}  // namespace printengine
