#include "external_data.h"

#include "format_load.h"

#include "common/yvlib.h"
#include "compose_state.h"
#include "dbbridge/YvDrODBC.h"
#include "dbbridge/dbs_file.h"
#include "labelformat/kinds.h"
#include "platform/text.h"
#include "side_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace printengine {
namespace {

namespace dbs = dbbridge::dbs;
namespace fs = std::filesystem;
using namespace labelformat;

constexpr std::size_t kCalloutPathAt = 41, kCalloutPathArea = 260;
constexpr std::size_t kWaitTextMost = 100;
constexpr std::size_t kColumnNameArea = 32;

YvHwnd owner()
{
    return static_cast<YvHwnd>(composeState().hParentWnd);
}

void showNamed(std::uint16_t number, const std::string& cp932)
{
    ErrorMessageBFnV(owner(), number, YvText(cp932.c_str()));
}

// The header as the file holds it, without any check: the tests below look
// at single fields. Nothing when the file cannot be read that far.
std::optional<dbs::DbsHeader> readHeader(const char* path)
{
    if (!path || !*path) return std::nullopt;
    const int fd = ::open(enginePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes(dbs::kHeaderBytes, '\0');
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (n < 2) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n));
    return dbs::decodeHeader(bytes);
}

// A path as this machine names it, in the code page the bridge takes.
std::string localPath(const std::string& path)
{
    return platform::text::cp932(enginePath(path).string());
}

bool oldVersion(const dbs::DbsHeader& h)
{
    return h.signature == 'D' && (h.version == '1' || h.version == '2');
}

bool whole(const dbs::DbsHeader& h)
{
    return h.signature == 'D' && h.version == '3' && h.fileSize == h.expectedSize();
}

bool tied(const dbs::DbsHeader& h)
{
    return h.dataSource[0] != '\0';
}

bool refreshMode(const dbs::DbsHeader& h)
{
    return (h.linkFlags & dbs::kLinkRefresh) != 0;
}

bool listMode(const dbs::DbsHeader& h)
{
    return (h.linkFlags & (dbs::kLinkRefresh | dbs::kLinkLookup)) == dbs::kLinkLookup;
}

// The bridge runs a command under the wait message and the wait cursor.
std::int32_t runBridge(const std::string& command)
{
    char wait[kWaitTextMost + 1] = {};
    LoadStringFnI(kTextImportWait, wait, sizeof wait);
    ShowWaitMessageFnH(owner(), wait);
    SetWaitCursorFnV(1);
    const std::int32_t result = ODBCMain(command.c_str(), nullptr);
    SetWaitCursorFnV(0);
    ShowWaitMessageFnH(owner(), nullptr);
    return result;
}

std::string quotedArgument(const std::string& cp932)
{
    return " \"" + cp932 + "\"";
}

// A name the common library's preparation leaves as it is.
bool identifier(const std::string& name)
{
    std::string prepared = name;
    prepared.resize(std::max<std::size_t>(name.size(), kColumnNameArea) + 1, '\0');
    CheckSqlNameFnV(prepared.data(), static_cast<int>(prepared.size()));
    return !name.empty() && std::string(prepared.c_str()) == name;
}

bool holdsQuote(const std::string& s)
{
    return s.find('"') != std::string::npos;
}

// The columns of link i's input objects, in table order.
std::vector<std::string> linkColumns(const FormatFile& f, std::size_t link)
{
    std::vector<std::string> out;
    for (const FmtObjectEntry& e : f.entries) {
        if (e.source() != kSourceInput || (e.flags & 0xF) != link + 1) continue;
        out.push_back(
            RecordView(f.data, e.recordOffset, e.recordSize).text(GetFixedPartSizeFnUW(e.kind()), kColumnNameArea));
    }
    return out;
}

void refuseLink(std::size_t link, const char* why)
{
    const std::string text = "Database link " + std::to_string(link + 1) + ": " + why;
    ErrorMessageBFnV(owner(), 0, YvText(text.c_str()));
}

// The credentials stay with the bridge: the import keeps no user and no
// password, whatever the bridge's own settings write there.
void forgetCredentials(const std::string& importPath)
{
    auto f = dbs::DbsFile::open(enginePath(importPath), {.write = true, .noFollow = true});
    if (!f) return;
    dbs::DbsHeader h = f->header();
    std::memset(h.user, 0, sizeof h.user);
    std::memset(h.password, 0, sizeof h.password);
    f->writeHeader(h);
}

bool importOdbcLink(std::size_t link, const DatabaseLink& l)
{
    FormatFile& f = composeState().format.file;
    const std::size_t close = l.text.find(']');
    OdbcImport import;
    import.dataSource = l.text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    import.table = close == std::string::npos || close + 2 > l.text.size() ? "" : l.text.substr(close + 2);
    import.user = l.user;
    import.password = l.password;
    import.columns = linkColumns(f, link);
    import.importPath = (privateTempFolder() / ("ExtData" + std::to_string(link + 1) + ".DBS")).string();
    const std::string command = importCommand(import);
    if (command.empty()) {
        refuseLink(link, "its table, a column name or an argument cannot go to the database bridge.");
        return false;
    }
    // The loaded format names the import from now on, and no longer holds
    // the credentials.
    encodeLink(DatabaseLink{import.importPath, "", ""}, f.header.links[link]);
    ::unlink(import.importPath.c_str());
    if (runBridge(command) == -1) {
        ShowODBCErrorFnBL();
        return false;
    }
    forgetCredentials(import.importPath);
    return true;
}

void prepareDbsLink(std::size_t link, const std::string& path)
{
    ComposeState& s = composeState();
    if (!IsDbsLinkedFnB(path.c_str())) return;
    if (IsDbsListLinkFnB(path.c_str())) {
        char side[kPathSize] = {};
        GetLinkBpNameFnV(link, path.c_str(), side);
        if (side[0] && CopyDbsLayoutFnSW(path.c_str(), side) == 0)
            encodeLink(DatabaseLink{side, "", ""}, s.format.file.header.links[link]);
    } else if (IsDbsRefreshLinkFnB(path.c_str()) && s.format.loading) {
        RefreshDbsFnSW(path.c_str(), 0);
    }
}

bool prepareLinks()
{
    ComposeState& s = composeState();
    for (std::size_t link = 0; link < kLinkCount; ++link) {
        // In database mode the first link is the caller's DBS, prepared
        // once per selection: each format of its records only names it.
        if (link == 0 && (s.CondFlagDW & kDatabaseModeBit) && !s.format.databaseLink) continue;
        const DatabaseLink l = decodeLink(s.format.file.header.links[link]);
        if (l.text.empty()) continue;
        if (l.text.front() == '[') {
            if (!importOdbcLink(link, l)) return false;
        } else {
            prepareDbsLink(link, l.text);
        }
    }
    return true;
}

void prepareCallout(std::size_t row)
{
    ComposeState& s = composeState();
    FormatFile& f = s.format.file;
    const FmtObjectEntry& e = f.entries[row];
    Record r(f.data, e.recordOffset, e.recordSize);
    const std::size_t at = GetFixedPartSizeFnUW(kKindCallout) + kCalloutPathAt;
    const std::string path = r.text(at, kCalloutPathArea);
    if (path.empty()) {
        showNamed(kMsgCalloutNoPath, "No." + std::to_string(row + 1));
        return;
    }
    // A callout's table comes from the format: only where data may lie.
    const std::optional<fs::path> found = dataPath(path);
    if (!found) return;
    const std::string local = platform::text::cp932(found->string());
    const std::optional<dbs::DbsHeader> h = readHeader(local.c_str());
    if (!h || !tied(*h)) return;
    if (listMode(*h)) {
        char side[kPathSize] = {};
        if (GetCalloutBpNameFnB(row, side) == 1 && CopyDbsLayoutFnSW(local.c_str(), side) != 0) return;
        if (!side[0]) return;
        // The record keeps the stored form "\name", which the look-up reads
        // as a file of the temporary folder.
        const char* name = GetFileNameOfTempFileFnPCH(side);
        if (*name == '/' || *name == '\\') ++name;
        const std::string shortName = std::string("\\") + name;
        if (shortName.size() < path.size())
            r.setText(at, kCalloutPathArea, shortName);
        else
            showNamed(kMsgCalloutNameLong, path);
    } else if (refreshMode(*h) && s.format.loading) {
        RefreshDbsFnSW(local.c_str(), 0);
    }
}

}  // namespace

std::string importCommand(const OdbcImport& import)
{
    for (const std::string* s : {&import.importPath, &import.dataSource, &import.user, &import.password, &import.table})
        if (holdsQuote(*s)) return {};
    if (!identifier(import.table)) return {};
    std::string columns;
    for (const std::string& c : import.columns) {
        if (!identifier(c)) return {};
        columns += (columns.empty() ? "" : ",") + c;
    }
    return "3" + quotedArgument(import.importPath) + quotedArgument(import.dataSource) + quotedArgument(import.user) +
           quotedArgument(import.password) + quotedArgument(import.table) +
           quotedArgument(columns.empty() ? "*" : columns);
}

std::int16_t prepareExternalData()
{
    const bool prepared = prepareLinks();
    composeState().format.databaseLink = false;
    // The plug-ins' copy of the header names the prepared files too, and no
    // longer any link's credentials.
    PublishFmtHeaderFnV();
    return prepared ? 0 : -1;
}

std::int16_t CopyDbsLayoutFnSW(const char* source, const char* target)
{
    if (!source || !target) return -1;
    if (std::strcmp(source, target) == 0) return 0;
    const auto from = dbs::DbsFile::open(enginePath(source), {});
    if (!from) return -1;
    // The side copies live in this process's own folder: a link planted
    // there is refused.
    return dbs::DbsFile::copyLayout(*from, enginePath(target), true) == dbs::CopyResult::Failed ? -1 : 0;
}

int IsDbsLinkedFnB(const char* path)
{
    const std::optional<dbs::DbsHeader> h = readHeader(path);
    if (!h) return 0;
    if (oldVersion(*h)) {
        showNamed(kMsgDbsOldVersion, path);
        return 0;
    }
    return whole(*h) && tied(*h) ? 1 : 0;
}

int IsDbsRefreshLinkFnB(const char* path)
{
    const std::optional<dbs::DbsHeader> h = readHeader(path);
    return h && tied(*h) && refreshMode(*h) ? 1 : 0;
}

int IsDbsListLinkFnB(const char* path)
{
    const std::optional<dbs::DbsHeader> h = readHeader(path);
    return h && tied(*h) && listMode(*h) ? 1 : 0;
}

std::int16_t RefreshDbsFnSW(const char* path, int mode)
{
    if (!path || !*path) {
        ErrorMessageBFnV(owner(), kMsgNoDbsPath, 0);
        return -1;
    }
    const std::optional<dbs::DbsHeader> h = readHeader(path);
    if (!h) return -1;
    if (oldVersion(*h) || !whole(*h)) {
        showNamed(oldVersion(*h) ? kMsgDbsOldVersion : kMsgDbsNotWhole, path);
        return -1;
    }
    if (!tied(*h) || h->columnCount == 0) return -1;
    if ((mode == 0 && !refreshMode(*h)) || (mode == 1 && !listMode(*h)) || mode < 0 || mode > 1) return -1;
    if (holdsQuote(path)) {
        const std::string text =
            "The DBS path holds a double quote and cannot go to the database bridge:\n" + std::string(path);
        ErrorMessageBFnV(owner(), 0, YvText(text.c_str()));
        return -1;
    }
    // The bridge writes the rebuilt table beside the file and renames it
    // over it when complete: a failure leaves the file as it was.
    const std::string local = localPath(path);
    if (runBridge("4" + quotedArgument(local) + quotedArgument(local)) == -1) {
        ShowODBCErrorFnBL();
        return -1;
    }
    return 0;
}

int IsDbsUtf8FnB(const dbs::DbsHeader* header)
{
    if (!header) return 0;
    const std::uint8_t system = GetSystemTypeFnUB();
    if (system != 5 && system != 7) return 0;
    return (header->linkFlags & dbs::kLinkUtf8) ? 1 : 0;
}

void PrepareCalloutDbsFnV()
{
    const auto& entries = composeState().format.file.entries;
    for (std::size_t row = 0; row < entries.size(); ++row)
        if (entries[row].kind() == kKindCallout) prepareCallout(row);
}

}  // namespace printengine
