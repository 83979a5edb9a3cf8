#include "file_names.h"

#include "common/yvlib.h"
#include "settings.h"
#include "shared_state.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace printengine {
namespace {

enum class Kind { Dbs, Fmt, Other };

Kind kindOf(std::string_view path)
{
    auto endsWith = [&](const char* ext) {
        if (path.size() < 3) return false;
        for (std::size_t i = 0; i < 3; ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - 3 + i])) != ext[i]) return false;
        return true;
    };
    if (endsWith("dbs")) return Kind::Dbs;
    if (endsWith("fmt")) return Kind::Fmt;
    return Kind::Other;
}

bool databaseMode()
{
    return (sharedState().CondFlagDW & kDatabaseModeBit) != 0;
}

void setDatabaseMode(bool on)
{
    if (on)
        sharedState().CondFlagDW |= kDatabaseModeBit;
    else
        sharedState().CondFlagDW &= ~kDatabaseModeBit;
}

// The name of the path's kind (the current mode's for any other ending) and
// the other one.
char* ownName(Kind kind)
{
    const bool dbs = kind == Kind::Dbs || (kind == Kind::Other && databaseMode());
    return dbs ? sharedState().DbsNamePUB : sharedState().FmtNamePUB;
}
char* otherName(Kind kind)
{
    return ownName(kind) == sharedState().DbsNamePUB ? sharedState().FmtNamePUB : sharedState().DbsNamePUB;
}

void followMode(Kind kind)
{
    if (kind != Kind::Other) setDatabaseMode(kind == Kind::Dbs);
}

}  // namespace

int SkipSameFmtDbsFnBL(const char* path)
{
    if (!path || settings::integer("BackPrinting", "SkipSameFmtDbs", 0) == 0 || std::strlen(path) <= 2) return 0;
    const Kind kind = kindOf(path);
    if (std::strcmp(path, ownName(kind)) != 0) return 0;
    followMode(kind);
    otherName(kind)[0] = '\0';
    return 1;
}

int SetFmtDbsPathFnSW(const char* path)
{
    const std::size_t length = path ? std::strlen(path) : 0;
    if (length < 3 || length >= kPathSize) {
        if (length < 3) sharedState().FmtNamePUB[0] = sharedState().DbsNamePUB[0] = '\0';
        ErrorMessageBFnV(sharedState().hParentWnd, kMsgBadPath, YvText(path ? path : ""));
        return -1;
    }
    const Kind kind = kindOf(path);
    followMode(kind);
    std::memcpy(ownName(kind), path, length + 1);
    otherName(kind)[0] = '\0';
    return 0;
}

}  // namespace printengine
