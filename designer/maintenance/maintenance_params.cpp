#include "designer/maintenance_params.h"

#include "common/yvlib.h"
#include "printengine/builtin.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace designer {

namespace {

const char* iniOf(const std::string& ini)
{
    return ini.empty() ? MQLGetIniFileName() : ini.c_str();
}

constexpr std::size_t kSignedPositions[] = {95, 98, 99, 105};

using F = ParamField;
constexpr std::uint32_t kMaintenanceFlag = 0x1;

// clang-format off
constexpr ParamRow kMaintenanceRows[] = {
    {20101, 1}, {20102, 2}, {20118, 3}, {20117, 4}, {20103, 5}, {20104, 6}, {20105, 7}, {20106, 8}, {20107, 9},
    {21013, 10}, {20114, 11}, {20115, 12},
    {20109, 13}, {20110, 14}, {20111, 15}, {20112, 16}, {20113, 17},
    {20108, kMaintenanceFlagsPosition, F::Flag, kMaintenanceFlag},
    {20408, 52},
    {20156, 103}, {20157, 104},
    {21014, 105, F::Signed},
};
constexpr ParamRow kRz53RsRows[] = {
    {20201, 18}, {21008, 52}, {20244, 94},
    {21003, 96}, {21004, 97}, {21002, 98, F::Signed}, {21001, 99, F::Signed}, {21006, 100}, {21005, 101},
    {21007, 102}, {20245, 106}, {20246, 107},
};
constexpr ParamRow kHighLevelRows[] = {
    {20401, 51},
    {20402, 55}, {20404, 56}, {20405, 57}, {20410, 58}, {20403, 59}, {20409, 60}, {20411, 61}, {20417, 62},
    {20412, 63}, {20407, 64}, {20414, 65}, {20413, 66}, {20415, 67}, {20416, 68},
    {20421, 76}, {20422, 77}, {20423, 78}, {20419, 79}, {20420, 80}, {20426, 81}, {20427, 82}, {20433, 83},
    {20432, 84},
    {20428, 86}, {20429, 88, F::Flag, 0x1}, {20430, 89}, {20120, 92},
    {20431, kMaintenanceFlagsPosition, F::Flag, 0x2}, {20424, kMaintenanceFlagsPosition, F::Flag, 0x4},
    {20425, kMaintenanceFlagsPosition, F::Flag, 0x8}, {20406, kMaintenanceFlagsPosition, F::Flag, 0x10},
    {20434, kMaintenanceFlagsPosition, F::Flag, 0x20},
};
constexpr ParamRow kTorqueRows[] = {
    {20201, 18}, {20247, 19}, {20249, 19}, {20203, 20}, {20202, 21},
    {20204, 23}, {20205, 24}, {20206, 25}, {20207, 26}, {20208, 27}, {20209, 28}, {20210, 29}, {20211, 30},
    {20212, 31}, {20213, 32}, {20214, 33}, {20215, 34}, {20216, 35}, {20217, 36}, {20218, 37}, {20219, 38},
    {20220, 39}, {20221, 40}, {20222, 41}, {20223, 42}, {20224, 43}, {20225, 44}, {20226, 45}, {20227, 46},
    {20228, 47}, {20229, 48}, {20230, 49}, {20231, 50},
    {20238, 53}, {20239, 54},
    {20232, 69}, {20233, 70}, {20234, 71}, {20235, 72},
    {20241, 73}, {20240, 74}, {20242, 75},
    {20243, 87}, {20236, 90}, {20237, 91}, {20244, 94}, {20245, 106}, {20246, 107}, {20248, 109},
};
// clang-format on

// A whole number of the row's kind, nothing else around it.
std::optional<std::uint32_t> numberOf(const ParamRow& row, const std::string& text)
{
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    if (row.field == F::Signed) {
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (errno || *end || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    }
    if (text.front() == '-' || text.front() == '+') return std::nullopt;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno || *end || v > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

}  // namespace

std::string maintenanceKey(int printerType, int printerNumber)
{
    // The engine's table of printer types names the key it reads them by.
    if (printerType < 3 || printerType > 15) return {};
    const printengine::PrinterType* row = printengine::findPrinterType(static_cast<std::uint16_t>(printerType));
    if (!row || !row->maintenanceKey) return {};
    char key[32];
    std::snprintf(key, sizeof key, row->maintenanceKey, printerNumber);
    return key;
}

std::string maintenanceText(const MaintenanceParams& p)
{
    std::string text;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::size_t position = i + 1;
        const bool isSigned = std::find(std::begin(kSignedPositions), std::end(kSignedPositions), position) !=
                              std::end(kSignedPositions);
        if (i) text += ' ';
        text += isSigned ? std::to_string(static_cast<std::int32_t>(p[i])) : std::to_string(p[i]);
    }
    return text;
}

std::span<const ParamRow> maintenanceRows()
{
    return kMaintenanceRows;
}

std::span<const ParamRow> rz53RsRows()
{
    return kRz53RsRows;
}

std::span<const ParamRow> highLevelRows()
{
    return kHighLevelRows;
}

std::span<const ParamRow> torqueRows()
{
    return kTorqueRows;
}

ParamTexts shownParams(std::span<const ParamRow> rows, const MaintenanceParams& p)
{
    ParamTexts shown;
    for (const ParamRow& row : rows) {
        const std::uint32_t v = p.at(row.position - 1);
        switch (row.field) {
            case F::Number:
                shown[row.id] = std::to_string(v);
                break;
            case F::Signed:
                shown[row.id] = std::to_string(static_cast<std::int32_t>(v));
                break;
            case F::Flag:
                shown[row.id] = v & row.bit ? "1" : "0";
                break;
        }
    }
    return shown;
}

int storeParams(std::span<const ParamRow> rows, const ParamTexts& typed, MaintenanceParams& p)
{
    MaintenanceParams next = p;
    for (const ParamRow& row : rows) {
        const auto it = typed.find(row.id);
        if (it == typed.end()) continue;
        std::uint32_t& v = next.at(row.position - 1);
        if (row.field == F::Flag) {
            v = it->second == "1" ? v | row.bit : v & ~row.bit;
            continue;
        }
        const std::optional<std::uint32_t> n = numberOf(row, it->second);
        if (!n) return row.id;
        v = *n;
    }
    p = next;
    return 0;
}

bool SaveMaintenanceParamFnV(const MaintenanceParams& p, int printerType, int printerNumber, const std::string& ini)
{
    const std::string key = maintenanceKey(printerType, printerNumber);
    if (key.empty()) return false;
    const std::string paraEx = "ParaEx" + std::to_string(printerType);
    char old[256] = {};
    GetPrivateProfileString("Printer Data", paraEx.c_str(), "", old, sizeof old, iniOf(ini));
    // The number goes; what stands behind its blank stays.
    const std::string before(old);
    const std::size_t blank = before.find(' ');
    const std::string rest = blank == std::string::npos ? std::string() : before.substr(blank + 1);
    const std::string value =
        std::to_string(static_cast<std::int32_t>(p[kHeadResistancePosition - 1])) + ' ' + rest;
    if (WritePrivateProfileString("Printer Data", paraEx.c_str(), value.c_str(), iniOf(ini)) == 0) return false;
    return WritePrivateProfileString("Maintenance", key.c_str(), maintenanceText(p).c_str(), iniOf(ini)) != 0;
}

}  // namespace designer
