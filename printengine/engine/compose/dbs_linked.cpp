#include "dbs_linked.h"

#include "common/yvlib.h"
#include "compose_state.h"
#include "dbbridge/YvDrODBC.h"
#include "platform/text.h"
#include "side_files.h"

#include <unistd.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace printengine {
namespace {

namespace dbs = dbbridge::dbs;

constexpr std::uint16_t kTextConnecting = 30053;
constexpr std::size_t kNameBuffer = 2 * dbs::kNameField + 4;  // a quoted name with doubled quotes
constexpr std::size_t kTableBuffer = 2 * dbs::kTableNameMax + 8;
constexpr int kFixedWidthRows = 1;

std::string_view withoutTrailingBlanks(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A name prepared by the common library's check, then quoted for the
// slot's database; nothing when either refuses it.
std::optional<std::string> sqlName(std::int32_t slot, const std::string& name, std::size_t size)
{
    std::string checked(name);
    checked.resize(std::max(size, name.size() + 1), '\0');
    CheckSqlNameFnV(checked.data(), static_cast<int>(checked.size()));
    checked.resize(std::strlen(checked.c_str()));
    if (checked.empty()) return std::nullopt;
    std::string quoted(2 * checked.size() + 3, '\0');
    if (YvQuoteSqlName(slot, checked.c_str(), quoted.data(), static_cast<std::int32_t>(quoted.size())) != 1)
        return std::nullopt;
    quoted.resize(std::strlen(quoted.c_str()));
    return quoted;
}

// An owner-qualified table name ("public.item") is quoted part by part.
std::optional<std::string> tableName(std::int32_t slot, const std::string& name)
{
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t dot = name.find('.', start);
        const auto part = sqlName(slot, name.substr(start, dot - start), kTableBuffer);
        if (!part) return std::nullopt;
        out += *part;
        if (dot == std::string::npos) return out;
        out += '.';
        start = dot + 1;
    }
}

struct Statement {
    std::string sql;
    std::vector<std::string> texts;
    std::vector<YvSqlValue> values;
};

// "select a , b from T where k = ? and l = ?", or nothing when a name or
// a key cannot go into a query.
std::optional<Statement> buildQuery(std::int32_t slot, const DbsFile& file, const std::vector<LinkedKey>& keys)
{
    Statement st;
    st.sql = "select ";
    for (std::size_t i = 0; i < file.columns().size(); ++i) {
        const auto name = sqlName(slot, file.columns()[i].databaseName(), kNameBuffer);
        if (!name) return std::nullopt;
        st.sql += (i ? " , " : "") + *name;
    }
    const auto table = tableName(slot, file.header().tableName());
    if (!table) return std::nullopt;
    st.sql += " from " + *table;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto name = sqlName(slot, file.columns()[keys[k].column].databaseName(), kNameBuffer);
        if (!name) return std::nullopt;
        st.sql += (k ? " and " : " where ") + *name + " = ?";
    }
    st.texts.reserve(keys.size());
    for (const LinkedKey& k : keys) st.texts.emplace_back(withoutTrailingBlanks(k.value));
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const bool numeric = file.columns()[keys[k].column].flags & dbs::kColumnNumeric;
        st.values.push_back(YvSqlValue{st.texts[k].c_str(), numeric ? 1 : 0, 0});
    }
    return st;
}

bool keysCanBeSent(const DbsFile& file, const std::vector<LinkedKey>& keys)
{
    if (keys.empty()) return false;
    for (const LinkedKey& k : keys) {
        if (k.column >= file.columns().size()) return false;
        const std::string_view value = withoutTrailingBlanks(k.value);
        if (value.empty()) return false;
        if ((file.columns()[k.column].flags & dbs::kColumnNumeric) && !platform::text::isPlainNumber(value))
            return false;
    }
    return true;
}

std::int32_t connect(const dbs::DbsHeader& h, bool withWait)
{
    // The log-in goes to the bridge and nowhere else.
    const std::string source = dbs::fieldText(h.dataSource, dbs::kDataSourceField);
    const std::string user = dbs::fieldText(h.user, dbs::kUserField);
    const std::string password = dbs::fieldText(h.password, dbs::kPasswordField);
    void* wait = nullptr;
    if (withWait) {
        char text[256] = {};
        LoadStringFnI(kTextConnecting, text, sizeof text);
        wait = ShowWaitMessageFnH(composeState().hParentWnd, text);
    }
    SetWaitCursorFnV(1);
    const std::int32_t slot = YvConnectOdbc(source.c_str(), user.c_str(), password.c_str());
    if (wait) ShowWaitMessageFnH(composeState().hParentWnd, nullptr);
    SetWaitCursorFnV(0);
    return slot;
}

// A file of the private temporary folder that goes when this object goes.
struct TempFile {
    TempFile()
    {
        char buffer[kPathSize] = {};
        if (GetTempFileNameFnPUB(buffer)) path = buffer;
    }
    ~TempFile()
    {
        if (!path.empty()) ::unlink(platform::text::utf8(path).c_str());
    }
    std::string path;
};

// The result file of fixed-width rows: a u32 count, then each row's fields
// at their widths in column order.
std::optional<std::string> runQuery(std::int32_t slot, const DbsFile& file, Statement& st, std::uint32_t* rows)
{
    TempFile result;
    if (result.path.empty()) return std::nullopt;
    const std::string local = platform::text::utf8(result.path);
    {
        std::string widths;
        for (const DbsColumn& c : file.columns()) {
            const auto w = static_cast<std::uint16_t>(c.width);
            widths += static_cast<char>(w & 0xFF);
            widths += static_cast<char>(w >> 8);
        }
        std::ofstream out(local, std::ios::binary | std::ios::trunc);
        if (!(out << widths)) return std::nullopt;
    }
    const YvSqlStatement statement{st.sql.c_str(), static_cast<std::int32_t>(st.values.size()), st.values.data()};
    const std::int32_t found = YvExecSqlBound(slot, &statement, 1, result.path.c_str(), kFixedWidthRows);
    if (found < 0) {
        ShowODBCErrorFnBL();
        return std::nullopt;
    }
    std::ifstream in(local, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 4) return std::nullopt;
    *rows = static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8 |
            static_cast<std::uint8_t>(bytes[2]) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[3])) << 24;
    return bytes.substr(4);
}

// The private copy: the table's layout without its log-in and its link,
// then the rows found, each field put at its place in the row.
DbsHandle privateCopy(const DbsFile& file, std::string_view found, std::uint32_t rows)
{
    dbs::DbsHeader h = file.header();
    std::memset(h.user, 0, sizeof h.user);
    std::memset(h.password, 0, sizeof h.password);
    std::memset(h.filePassword, 0, sizeof h.filePassword);
    h.linkFlags &= ~(dbs::kLinkLookup | dbs::kLinkRefresh);
    TempFile name;
    if (name.path.empty()) return nullptr;
    DbsHandle copy = DbsFile::create(platform::text::utf8(name.path), h, file.columns(), true);
    if (!copy) return nullptr;
    std::size_t at = 0;
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::string row(h.rowLength, '\0');
        for (const DbsColumn& c : file.columns()) {
            if (at + c.width > found.size()) return nullptr;
            row.replace(c.offset, c.width, found.substr(at, c.width));
            at += c.width;
        }
        if (!copy->appendRow(row)) return nullptr;
    }
    // The copy's name goes with the TempFile: it lives on open until the
    // caller lets it go, and no other program can reach it.
    return copy;
}

}  // namespace

std::int32_t LinkedLookupFnSL(DbsHandle& file, const std::vector<LinkedKey>& keys, bool withWait)
{
    if (!file || file->columns().empty() || !keysCanBeSent(*file, keys)) return -1;
    const std::int32_t slot = connect(file->header(), withWait);
    if (slot < 0) return -1;
    std::optional<Statement> st = buildQuery(slot, *file, keys);
    if (!st) return -1;
    std::uint32_t rows = 0;
    const std::optional<std::string> found = runQuery(slot, *file, *st, &rows);
    if (!found || rows == 0) return -1;
    DbsHandle copy = privateCopy(*file, *found, rows);
    if (!copy) return -1;
    file = std::move(copy);
    return static_cast<std::int32_t>(rows);
}

}  // namespace printengine
