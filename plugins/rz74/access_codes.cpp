#include "access_codes.h"

#include "settings_file.h"
#include "texts.h"

#include "common/yvlib.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace rz74 {
namespace {

designer::AccessCode designerCode(AccessCode which)
{
    return which == AccessCode::Maintenance ? designer::AccessCode::Maintenance : designer::AccessCode::HighLevel;
}

// The name YvAccessCode knows the code by.
const char* commandName(AccessCode which)
{
    return which == AccessCode::Maintenance ? "maintenance" : "highlevel";
}

// Kept for the plug-in's life, so that closing and opening a dialog does
// not end a wait; by settings file, since each installation has its own,
// and by the code stored there: a code set anew starts without a wait.
designer::AccessGate& gateFor(AccessCode which)
{
    static std::map<std::tuple<std::string, AccessCode, std::string>, designer::AccessGate> gates;
    const std::string ini = iniFile();
    char stored[256] = "";
    GetPrivateProfileString(designer::kAccessSection, designer::accessKey(designerCode(which)), "", stored,
                            sizeof stored, ini.c_str());
    const auto key = std::make_tuple(ini, which, std::string(stored));
    auto it = gates.find(key);
    if (it == gates.end()) it = gates.emplace(key, designer::AccessGate(designerCode(which), ini)).first;
    return it->second;
}

std::string replaced(std::string text, const std::string& mark, const std::string& by)
{
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), by);
    return text;
}

}  // namespace

bool accessCodeSet(AccessCode which)
{
    return designer::accessCodeSet(designerCode(which), iniFile());
}

designer::AccessAnswer tryAccessCode(AccessCode which, const std::string& typed)
{
    return gateFor(which).tryCode(typed, designer::AccessGate::Clock::now());
}

std::chrono::seconds accessWaitLeft(AccessCode which)
{
    return gateFor(which).waitLeft(designer::AccessGate::Clock::now());
}

bool setAccessCode(AccessCode which, const std::string& code)
{
    return designer::setAccessCode(designerCode(which), code, iniFile());
}

std::string codeNotSetText(AccessCode which)
{
    std::string t = replaced(text(kTextCodeNotSet), "%s", commandName(which));
    t = replaced(t, "%s", designer::kAccessSection);
    return replaced(t, "%s", designer::accessKey(designerCode(which)));
}

std::string codeWaitText(AccessCode which, bool justWrong)
{
    return replaced(text(justWrong ? kTextCodeWrong : kTextCodeWait), "%d",
                    std::to_string(std::max<long long>(accessWaitLeft(which).count(), 1)));
}

}  // namespace rz74
