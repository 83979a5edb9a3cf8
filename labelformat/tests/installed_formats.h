// What the tests of a fresh installation share: an installation laid out
// by scripts/make-install with the formats make-formats writes (for label
// pictures, printer type 170, as on a machine without a CUPS default
// queue); the input objects of a format as the print engine hands the
// records to them (the head record's, the repeated row's and the foot's);
// and the size of a label picture of a format's sheet.
#pragma once

#include "labelformat/fmt.h"
#include "platform/ini.h"
#include "platform/testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace labelformat::testing {

// make-install into site, with the build's make-formats in its Exe folder
// and no default print queue; the exit status of make-install.
inline int MakeInstallWithFormats(const std::filesystem::path& site)
{
    namespace fs = std::filesystem;
    const fs::path bin = site.parent_path() / (site.filename().string() + "-bin");
    fs::create_directories(site / "Exe");
    fs::create_directories(bin);
    fs::copy_file(platform::testing::buildExeDir() / "make-formats", site / "Exe" / "make-formats",
                  fs::copy_options::overwrite_existing);
    // Its libraries beside it while it runs; the root's Exe is the test's
    // to fill afterwards.
    const std::vector<fs::path> links = platform::testing::linkBuildLibraries(site / "Exe");
    platform::testing::writeFile(bin / "lpstat", "#!/bin/sh\necho 'no system default destination'\n");
    fs::permissions(bin / "lpstat", fs::perms::owner_all);
    const std::string cmd = "PATH='" + bin.string() + "':\"$PATH\" '" +
                            (platform::testing::sourceDir() / "scripts" / "make-install").string() + "' '" +
                            site.string() + "' --admin-password a1 > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    for (const fs::path& link : links) fs::remove(link);
    return status;
}

// A test root set up as a new installation: make-install lays one out
// beside it, and its KSB.ini (with the test database's [DataSource]) and
// its Rft formats are copied in; false when make-install failed.
inline bool TakeNewInstallation(const platform::testing::TempRoot& root, const std::string& dsn, int dbType)
{
    namespace fs = std::filesystem;
    platform::testing::TempDir site;
    const fs::path installation = site.path() / "root";
    if (MakeInstallWithFormats(installation) != 0) return false;
    const std::string ksb = (root.ini() / "KSB.ini").string();
    fs::copy_file(installation / "Ini" / "KSB.ini", ksb, fs::copy_options::overwrite_existing);
    fs::copy(installation / "Rft", root.rft(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return platform::ini::writeString(ksb, "DataSource", "DSN", dsn) &&
           platform::ini::writeString(ksb, "DataSource", "DBTYPE", std::to_string(dbType));
}

// The input objects of a format: those before its repeated part take the
// head record, each slot's the data records, those behind the repeated
// part the foot record. A format without a repeat gives every input to the
// data record (slot); repeats is false then.
struct Inputs {
    std::size_t head = 0, slot = 0, foot = 0;
    bool repeats = false;
    bool read = false;  // the format read clean
};

inline Inputs InputsOf(const std::string& bytes)
{
    Inputs in;
    const ReadResult r = readFormat(bytes);
    if (r.fault != Fault::None) return in;
    in.read = true;
    std::size_t first = 0, last = 0;  // the repeat's objects, from 1
    for (const FmtObjectEntry& e : r.file.entries)
        if (e.kind() == kKindRepeat) {
            const RecordView rep(r.file.data, e.recordOffset, e.recordSize);
            first = rep.u16(2);
            last = rep.u16(4);
            in.repeats = true;
            break;
        }
    for (std::size_t i = 0; i < r.file.entries.size(); ++i) {
        if (r.file.entries[i].source() != kSourceInput) continue;
        const std::size_t n = i + 1;
        if (!in.repeats || (n >= first && n <= last))
            ++in.slot;
        else
            ++(n < first ? in.head : in.foot);
    }
    return in;
}

// What ImageMagick's identify says of a picture of the format's sheet at
// the 12 dots a millimetre of the head make-formats writes for: "PBM" and
// the size in dots (the sheet is given in 0.1 mm); empty when the format
// does not read.
inline std::string SheetPicture(const std::string& bytes)
{
    const ReadResult r = readFormat(bytes);
    if (r.fault != Fault::None) return "";
    const FmtHeader& h = r.file.header;
    return "PBM " + std::to_string(h.sheetWidth * 12 / 10) + "x" + std::to_string(h.sheetHeight * 12 / 10);
}

}  // namespace labelformat::testing
