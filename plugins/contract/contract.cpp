// The entries of every printer plug-in over the build's traits and link.
#include "plugins/contract.h"

#include "common/yvlib.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <type_traits>
#include <utility>

namespace plugins {
namespace {

std::array<PortState, kPortCount> g_ports;

// Entries that take a printer number fold one outside 1-8 to port 1, as the
// printers' own tools do; the others refuse it.
int foldedPort(std::uint32_t printerNo)
{
    return (printerNo >= 1 && printerNo <= kPortCount) ? static_cast<int>(printerNo) - 1 : 0;
}
std::optional<int> checkedPort(std::uint32_t printerNo)
{
    if (printerNo < 1 || printerNo > kPortCount) return std::nullopt;
    return static_cast<int>(printerNo) - 1;
}
std::optional<int> checkedIndex(std::uint32_t index)
{
    if (index >= static_cast<std::uint32_t>(kPortCount)) return std::nullopt;
    return static_cast<int>(index);
}

void keep(int port, const LinkResult& r)
{
    g_ports[static_cast<std::size_t>(port)].error = r.error;
    g_ports[static_cast<std::size_t>(port)].detail = r.detail;
}

void showError(int port)
{
    const PortState& s = g_ports[static_cast<std::size_t>(port)];
    if (s.error == kNoError || s.error == 0) return;
    const std::string text = errorText(s.error, s.detail);
    ErrorMessageBFnV(s.ownerWindow, 0, YvText(text.c_str()));
}

template <typename T>
bool put(void* buffer, std::size_t offset, T value)
{
    if (!buffer) return false;
    std::memcpy(static_cast<std::uint8_t*>(buffer) + offset, &value, sizeof value);
    return true;
}

bool putText(void* buffer, const std::string& text)
{
    if (!buffer) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// YvPrIoControl: each request code with what it answers.
std::uintptr_t ioControl(int port, std::uint32_t code, void* buffer, std::uint32_t* length)
{
    PortState& s = g_ports[static_cast<std::size_t>(port)];
    if (const auto own = printerLink().ioControl(port, code, buffer, length)) return *own;
    switch (code) {
        case 1:
            return putText(buffer, printerLink().address(port)) ? 1 : 0;
        case YVPR_IO_CONTRAST_LIMIT: {
            if (!buffer) return 0;
            std::uint16_t speed;
            std::memcpy(&speed, buffer, sizeof speed);
            return put<std::uint16_t>(buffer, 2, printerLink().speedFactor(port, speed)) ? 1 : 0;
        }
        case 5:
            return put<std::uint16_t>(buffer, 0, plugInTraits().printData.largestWidth / 10) ? 1 : 0;
        case 6:
            return put<std::uint16_t>(buffer, 0, 20) ? 1 : 0;
        case 7:
            return put<std::uint16_t>(buffer, 0, plugInTraits().printData.largestLength / 10) ? 1 : 0;
        case 8:
            return put<std::uint16_t>(buffer, 0, 1) ? 1 : 0;
        case YVPR_IO_ITEM_GROUP:
            if (length && *length < 4) return 0;
            if (!put<std::uint32_t>(buffer, 0, 0)) return 0;
            if (length) *length = 4;
            return 1;
        case 11:
            return put<std::uint16_t>(buffer, 0, 83) ? 1 : 0;
        case 12:
            return put<std::uint16_t>(buffer, 0, 0) ? 1 : 0;
        case YVPR_IO_DEFAULT_COND: {
            if (!buffer) return 0;
            PrintCondition c = plugInTraits().defaultCondition;
            c.printerNo = static_cast<std::uint8_t>(port + 1);
            std::memcpy(buffer, &c, sizeof c);
            return 1;
        }
        case 14:
            RegisterDLLPrinterFnV(plugInTraits().registrationName, nullptr);
            return 1;
        case 15:
            return reinterpret_cast<std::uintptr_t>(s.ownerWindow);
        case YVPR_IO_USER_WINDOW:
            return reinterpret_cast<std::uintptr_t>(std::exchange(s.ownerWindow, buffer));
        case 17:
        case 18:
        case 19:
        case 20:
            putText(buffer, "");
            return 1;
        case 2:
        case 4:
        case 9:
        case YVPR_IO_OVERRIDE1:
        case YVPR_IO_OVERRIDES23:
            return 1;
        default:
            return putText(buffer, "") ? 1 : 0;
    }
}

constexpr auto kWaitLimit = std::chrono::milliseconds(10000);
constexpr auto kWaitStep = std::chrono::milliseconds(20);

}  // namespace

PortState& portState(int port)
{
    return g_ports[static_cast<std::size_t>(port)];
}

void showPortError(int port)
{
    showError(port);
}

std::string errorText(std::uint32_t code, std::uint32_t detail)
{
    std::uint32_t number = code;
    if (code >= 1 && code <= 107) number = 60100 + code;
    if (code >= 900 && code <= 999) number = 60000 + code;
    std::string text;
    if (number >= 60000) {
        const char* own = plugInTraits().ownText ? plugInTraits().ownText(number) : nullptr;
        if (own) text = own;
    } else if (number <= 0xFFFF) {
        char buffer[512];
        if (LoadStringFnI(static_cast<std::uint16_t>(number), buffer, sizeof buffer) > 0) text = buffer;
    }
    if (text.empty()) text = "ERROR:" + std::to_string(code);
    char suffix[32] = "";
    if (code == 60301) std::snprintf(suffix, sizeof suffix, "No.%03u", detail);
    if (code >= 60401 && code <= 60404) std::snprintf(suffix, sizeof suffix, "No.%05u", detail);
    return text + suffix;
}

}  // namespace plugins

using namespace plugins;

extern "C" {

WMS_EXPORT std::uint32_t YvPrGetDriverSpec(YvPrDriverSpec* spec)
{
    if (!spec) return sizeof(YvPrPrinterSpec);
    if (spec->size < sizeof(YvPrDriverSpec)) return 0;
    spec->reserved1 = spec->reserved2 = 0;
    spec->modelCount = 1;
    return sizeof(YvPrDriverSpec);
}

WMS_EXPORT std::uint32_t YvPrGetPrinterSpec(YvPrPrinterSpec* spec, std::uint32_t)
{
    if (!spec) return sizeof(YvPrPrinterSpec);
    if (spec->size < sizeof(YvPrPrinterSpec)) return 0;
    const PlugInTraits& t = plugInTraits();
    spec->typeId = t.typeId;
    std::memset(spec->name, 0, sizeof spec->name);
    std::strncpy(spec->name, t.displayName, sizeof spec->name - 1);
    spec->dpiX = spec->dpiY = t.dpi;
    return sizeof(YvPrPrinterSpec);
}

WMS_EXPORT std::int32_t YvPrGetPrintData(std::uint32_t printerNo, YvPrPrintData* data)
{
    if (!data || !checkedPort(printerNo)) return 0;
    *data = plugInTraits().printData;
    data->printerNo = static_cast<std::uint8_t>(printerNo);
    return 1;
}

WMS_EXPORT std::uintptr_t YvPrIoControl(std::uint32_t printerNo, std::uint32_t code, void* buffer,
                                        std::uint32_t* length)
{
    const auto port = checkedPort(printerNo);
    return port ? ioControl(*port, code, buffer, length) : 0;
}

WMS_EXPORT std::int32_t YvPrInitPrinter(std::uint32_t printerNo, YvPrJobInfo* job)
{
    const int port = foldedPort(printerNo);
    bool historyControl = false;
    const LinkResult r = printerLink().open(port, historyControl);
    keep(port, r);
    if (!r.ok()) {
        showError(port);
        return -1;
    }
    if (job && job->typeFlags) *job->typeFlags = historyControl ? (*job->typeFlags | 1u) : (*job->typeFlags & ~1u);
    g_ports[static_cast<std::size_t>(port)].peel = job && job->condition && (job->condition->option & 0x10);
    return 0;
}

WMS_EXPORT std::int32_t YvPrClosePrinter(std::uint32_t index)
{
    const auto port = checkedIndex(index);
    if (!port) return 0;
    g_ports[static_cast<std::size_t>(*port)].keptBitmap = nullptr;
    printerLink().close(*port);
    return 1;
}

WMS_EXPORT std::int32_t YvPrIsPrintReady(std::uint32_t index, std::uint32_t peelCheck)
{
    const auto port = checkedIndex(index);
    if (!port) return 0;
    const LinkResult r = printerLink().ready(*port, peelCheck == 1 && g_ports[static_cast<std::size_t>(*port)].peel);
    keep(*port, r);
    return r.ok() ? 1 : 0;
}

WMS_EXPORT std::uint32_t YvPrGetPrintError(std::uint32_t printerNo, char* text, std::uint32_t size)
{
    const auto port = checkedPort(printerNo);
    if (!port) return 0;
    PortState& s = g_ports[static_cast<std::size_t>(*port)];
    if (text && size > 0) {
        const std::string t = errorText(s.error, s.detail);
        const std::size_t n = std::min<std::size_t>(t.size(), size - 1);
        std::memcpy(text, t.data(), n);
        text[n] = '\0';
    }
    // After an error the next label goes whole.
    if (s.error != 0 && s.error != kNoError) s.keptBitmap = nullptr;
    return s.error == kNoError ? 0 : s.error;
}

WMS_EXPORT std::int32_t YvPrPrintOneLabel(std::uint32_t printerNo, std::uint32_t copies, void* bitmap, YvPrJobInfo* job)
{
    static const YvPrJobInfo none{};
    const int port = foldedPort(printerNo);
    const LinkResult r = printerLink().send(port, copies, bitmap, job ? *job : none);
    keep(port, r);
    if (!r.ok()) {
        if (job && job->errorBoxFlag == 1) showError(port);
        return -1;
    }
    if (job && job->errorBoxFlag) g_ports[static_cast<std::size_t>(port)].keptBitmap = bitmap;
    return 0;
}

WMS_EXPORT std::int32_t YvPrRePrintOneLabel(std::uint32_t printerNo, std::uint32_t copies, void* bitmap,
                                            YvPrJobInfo* job)
{
    return YvPrPrintOneLabel(printerNo, copies, bitmap, job);
}

WMS_EXPORT std::int32_t YvPrStartPrint(std::uint32_t printerNo, std::uint32_t copies, void* bitmap, YvPrJobInfo* job)
{
    return YvPrPrintOneLabel(printerNo, copies, bitmap, job);
}

WMS_EXPORT std::int32_t YvPrStopPrint(std::uint32_t printerNo)
{
    const int port = foldedPort(printerNo);
    g_ports[static_cast<std::size_t>(port)].keptBitmap = nullptr;
    return printerLink().stop(port) ? 1 : 0;
}

WMS_EXPORT std::int32_t YvPrIsPrintFinished(std::uint32_t printerNo, std::int32_t* remaining, std::uint32_t mode,
                                            std::uint32_t)
{
    const int port = foldedPort(printerNo);
    std::int32_t count = remaining ? *remaining : 0;
    LinkResult r;
    const int result = printerLink().finished(port, mode, count, r);
    keep(port, r);
    if (remaining) *remaining = count;
    return result;
}

WMS_EXPORT std::int32_t YvPrWaitPrintFinished(std::uint32_t printerNo, std::uint32_t mode)
{
    const auto end = std::chrono::steady_clock::now() + kWaitLimit;
    for (;;) {
        std::int32_t remaining = 0;
        const int result = YvPrIsPrintFinished(printerNo, &remaining, mode, 0);
        if (result == 1) return 1;
        if (result == -1 || result == -3 || result == -4 || std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(kWaitStep);
    }
    // Stopping keeps the error that ended the wait.
    const int port = foldedPort(printerNo);
    const PortState kept = g_ports[static_cast<std::size_t>(port)];
    YvPrStopPrint(printerNo);
    keep(port, {kept.error, kept.detail});
    return 0;
}

WMS_EXPORT std::int32_t YvPrFeedLabel(std::uint32_t printerNo, YvPrJobInfo* job)
{
    static const YvPrJobInfo none{};
    const int port = foldedPort(printerNo);
    const LinkResult r = printerLink().feed(port, job ? *job : none);
    keep(port, r);
    if (!r.ok()) return 0;
    return YvPrWaitPrintFinished(printerNo, 1);
}

WMS_EXPORT std::int32_t YvPrCondDlgCB(void* dialog, std::uint32_t message, std::uint32_t command, std::uint32_t,
                                      void* record)
{
    return printerLink().conditionDialog(dialog, message, command, record);
}

WMS_EXPORT std::int32_t YvPrPrinterSetup(void* owner, std::uint32_t printerNo, YvPrJobInfo* job)
{
    return printerLink().printerSetup(owner, foldedPort(printerNo), job);
}

}  // extern "C"

// The entries keep the one signature that host and plug-ins share.
static_assert(std::is_same_v<decltype(YvPrGetDriverSpec), YvPrGetDriverSpecFn>);
static_assert(std::is_same_v<decltype(YvPrGetPrinterSpec), YvPrGetPrinterSpecFn>);
static_assert(std::is_same_v<decltype(YvPrGetPrintData), YvPrGetPrintDataFn>);
static_assert(std::is_same_v<decltype(YvPrIoControl), YvPrIoControlFn>);
static_assert(std::is_same_v<decltype(YvPrInitPrinter), YvPrInitPrinterFn>);
static_assert(std::is_same_v<decltype(YvPrClosePrinter), YvPrClosePrinterFn>);
static_assert(std::is_same_v<decltype(YvPrIsPrintReady), YvPrIsPrintReadyFn>);
static_assert(std::is_same_v<decltype(YvPrGetPrintError), YvPrGetPrintErrorFn>);
static_assert(std::is_same_v<decltype(YvPrPrintOneLabel), YvPrPrintOneLabelFn>);
static_assert(std::is_same_v<decltype(YvPrRePrintOneLabel), YvPrRePrintOneLabelFn>);
static_assert(std::is_same_v<decltype(YvPrStartPrint), YvPrStartPrintFn>);
static_assert(std::is_same_v<decltype(YvPrStopPrint), YvPrStopPrintFn>);
static_assert(std::is_same_v<decltype(YvPrIsPrintFinished), YvPrIsPrintFinishedFn>);
static_assert(std::is_same_v<decltype(YvPrWaitPrintFinished), YvPrWaitPrintFinishedFn>);
static_assert(std::is_same_v<decltype(YvPrFeedLabel), YvPrFeedLabelFn>);
static_assert(std::is_same_v<decltype(YvPrCondDlgCB), YvPrCondDlgCBFn>);
static_assert(std::is_same_v<decltype(YvPrPrinterSetup), YvPrPrinterSetupFn>);
