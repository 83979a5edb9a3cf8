#include "designer/column_list.h"

#include "common/yvlib.h"
#include "dbbridge/YvDrODBC.h"
#include "dbbridge/dbs_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace designer {

namespace {

namespace dbs = dbbridge::dbs;

constexpr std::uint16_t kTextRecordNumber = 30111, kTextTypeBase = 30090, kTextLinkMissing = 30110;
constexpr std::uint16_t kMsgOldTable = 40294, kMsgNoTable = 40018;
constexpr std::size_t kLineMost = 60;
constexpr std::uint16_t kMostKind = 14;

std::string catalogueText(std::uint16_t number)
{
    char text[256] = {};
    LoadStringFnI(number, text, sizeof text);
    return text;
}

char typeLetter(std::uint16_t flags)
{
    if (flags & dbs::kColumnNumeric) return 'D';
    if (flags & dbs::kColumnDoubleByte) return 'K';
    return 'R';
}

std::string dbsLine(const std::string& name, std::uint32_t width, char letter, const std::string& type)
{
    return name + " [" + std::to_string(width) + "B," + letter + "," + type + "]";
}

// The linked table's column of a linked column, when it can be found.
const dbs::DbsColumn* linkedColumn(const dbs::DbsColumn& c, std::unique_ptr<dbs::DbsFile>& linked)
{
    linked = dbs::DbsFile::open(dbs::fieldText(c.linkPath, sizeof c.linkPath), {});
    if (!linked) return nullptr;
    const std::string wanted = dbs::fieldText(c.linkColumn, sizeof c.linkColumn);
    for (const dbs::DbsColumn& l : linked->columns())
        if (dbs::fieldText(l.fieldName, sizeof l.fieldName) == wanted) return &l;
    return nullptr;
}

void listTableFile(const std::string& path, bool followLinks, ColumnListing& out)
{
    dbs::Fault fault = dbs::Fault::None;
    const auto file = dbs::DbsFile::open(path, {.acceptOld = false}, &fault);
    if (!file) {
        out.failed = true;
        out.message = fault == dbs::Fault::OldVersion ? kMsgOldTable : kMsgNoTable;
        if (out.message == kMsgNoTable) out.messageExtra = path;
        return;
    }
    for (const dbs::DbsColumn& c : file->columns()) {
        const std::string name = dbs::fieldText(c.fieldName, sizeof c.fieldName);
        const dbs::DbsColumn* shown = &c;
        std::unique_ptr<dbs::DbsFile> linked;
        if (followLinks && (c.flags & dbs::kColumnLinked)) {
            shown = linkedColumn(c, linked);
            if (!shown) {
                out.lines.push_back(dbsLine(name, 0, typeLetter(c.flags), catalogueText(kTextLinkMissing)));
                continue;
            }
        }
        const std::uint16_t kind = shown->kind > kMostKind ? 1 : shown->kind;
        out.lines.push_back(dbsLine(name, shown->width, typeLetter(shown->flags), catalogueText(kTextTypeBase + kind)));
    }
}

// The bridge takes its arguments between double quotes and knows no
// escape: a quote inside one would shift every argument after it.
bool quotable(const labelformat::DatabaseLink& link, const std::string& source, const std::string& table)
{
    for (const std::string* s : {&source, &table, &link.user, &link.password})
        if (s->find('"') != std::string::npos) return false;
    return true;
}

void listOdbcTable(const labelformat::DatabaseLink& link, ColumnListing& out)
{
    // "[data source] table"
    const std::size_t close = link.text.find(']');
    const std::string source = close == std::string::npos ? std::string() : link.text.substr(1, close - 1);
    std::string table = close == std::string::npos ? std::string() : link.text.substr(close + 1);
    while (!table.empty() && table.front() == ' ') table.erase(0, 1);
    out.failed = true;
    if (!quotable(link, source, table)) {
        out.bridgeError =
            "The data source, table, user or password of the link holds a double quote, "
            "which the database bridge cannot take; change the link.";
        return;
    }
    char answer[4096] = {};
    if (!GetTempFileNameFnPUB(answer)) {
        out.bridgeError = "No temporary answer file could be made in the program's temporary folder.";
        return;
    }
    const std::string command = "2 \"" + std::string(answer) + "\" \"" + source + "\" \"" + link.user + "\" \"" +
                                link.password + "\" \"" + table + "\"";
    const bool ok = ODBCMain(command.c_str(), nullptr) != -1;
    if (ok) {
        std::ifstream in(answer, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            if (line.size() > kLineMost) line.resize(kLineMost);
            if (!line.empty()) out.lines.push_back(line);
        }
        out.failed = false;
    } else {
        char error[256] = {};
        YvGetOdbcError(error);
        out.bridgeError = error;
    }
    std::error_code ec;
    std::filesystem::remove(answer, ec);
}

}  // namespace

std::string recordNumberLine()
{
    return dbsLine(catalogueText(kTextRecordNumber), 6, 'D', catalogueText(kTextTypeBase + 1));
}

ColumnListing GetColumnListFnSW(const labelformat::DatabaseLink& link, bool followLinks)
{
    ColumnListing out;
    out.lines.push_back(recordNumberLine());
    if (!link.text.empty() && link.text[0] == '[')
        listOdbcTable(link, out);
    else
        listTableFile(link.text, followLinks, out);
    return out;
}

ColumnLine parseColumnLine(const std::string& line)
{
    ColumnLine c;
    const std::size_t open = line.rfind(" [");
    c.name = open == std::string::npos ? line : line.substr(0, open);
    if (open == std::string::npos) return c;
    const std::size_t b = line.find('B', open + 2);
    if (b == std::string::npos) return c;
    unsigned width = 0;
    for (std::size_t i = open + 2; i < b && line[i] >= '0' && line[i] <= '9'; ++i) width = width * 10 + (line[i] - '0');
    c.width = static_cast<std::uint16_t>(std::min(width, 0xFFFFu));
    const char letter = b + 2 < line.size() ? line[b + 2] : '\0';
    c.charType = letter == 'D' ? 0x40 : (letter == 'K' ? 0x20 : 0);
    const std::string missing = catalogueText(kTextLinkMissing);
    c.unknownLink = !missing.empty() && line.find(missing, b) != std::string::npos;
    return c;
}

}  // namespace designer
