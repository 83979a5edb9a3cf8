/*
 * Derives the installation's folders and fixed file names from the folder that holds the programs,
 * hands out the one shared Program object, and renders a local time as text in database order.
 */
#include "warehouse/frame/program.h"

#include <cstdio>

namespace frame {

RootPaths RootPaths::fromProgramFolder(const std::filesystem::path& programFolder)
{
    std::filesystem::path folder = programFolder.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "…/Exe/" names Exe
    std::filesystem::path root = folder.parent_path();
    RootPaths p;
    p.root = root.string();
    // A programs folder of "/Exe" has the parent "/", which already ends in the separator and must
    // not get a second.
    if (p.root.empty() || p.root.back() != '/') p.root += '/';
    p.ini = p.root + "Ini/";
    p.dat = p.root + "Dat/";
    p.tmp = p.root + "Tmp/";
    p.exe = p.root + "Exe/";
    p.rft = p.root + "Rft/";
    p.settingsFile = p.ini + "KSB.ini";
    p.queryResultFile = p.tmp + "SQLTemp.txt";
    return p;
}

Program& program()
{
    static Program p;
    return p;
}

std::string DateTimeText(const platform::LocalTime& t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

}  // namespace frame
