#include "designer/maintenance_params.h"

#include "common/yvlib.h"
#include "printer_types.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace designer {

namespace {

const char* iniOf(const std::string& ini)
{
    return ini.empty() ? MQLGetIniFileName() : ini.c_str();
}

constexpr std::size_t kSignedPositions[] = {95, 98, 99, 105};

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
