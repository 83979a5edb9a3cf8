// Statements with bound values for the print engine's look-ups and history
// rows: every value goes to a ? marker, typed so that PostgreSQL takes a
// number, a NULL and a text in any column the server can convert them to,
// and a group of statements commits together or not at all.
#include "bridge.h"

#include "platform/text.h"

#include <sqlext.h>

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace yvdrodbc {
namespace {

// PostgreSQL keeps the first 63 bytes of a longer name (NAMEDATALEN - 1),
// so such a name would quietly mean another one.
constexpr std::size_t kNameMaxUtf8 = 63;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view withoutTrailingBlanks(std::string_view s)
{
    // 0x20 is never the second byte of a CP932 pair, so cutting blanks from
    // the end never splits a character.
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// One value as it goes to the driver: UTF-8 text, its ODBC type and size.
struct BoundValue {
    std::optional<std::string> utf8;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT decimals = 0;
    SQLLEN length = SQL_NULL_DATA;
};

BoundValue prepareValue(const YvSqlValue& v, int statement, int index)
{
    BoundValue out;
    out.sqlType = v.isNumber ? SQL_DECIMAL : SQL_VARCHAR;
    if (v.isNull) return out;
    std::string_view text = withoutTrailingBlanks(v.text ? v.text : "");
    if (v.isNumber) {
        // A number field may stand right-aligned in its width.
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (!platform::text::isPlainNumber(text))
            throw BridgeError("Value " + std::to_string(index + 1) + " of statement " + std::to_string(statement + 1) +
                              " is not a plain number!");
        const std::size_t point = text.find('.');
        out.decimals = point == std::string_view::npos ? 0 : static_cast<SQLSMALLINT>(text.size() - point - 1);
        out.utf8 = std::string(text);
    } else {
        // A value of blanks only stays one blank: the tables that take
        // history rows have always received an empty text so.
        if (text.empty() && v.text && *v.text == ' ') text = " ";
        out.utf8 = toUtf8(text);
    }
    out.length = static_cast<SQLLEN>(out.utf8->size());
    out.columnSize = std::max<SQLULEN>(1, out.utf8->size());
    return out;
}

struct PreparedStatement {
    std::string sql;
    std::vector<BoundValue> values;
};

// Everything converted and checked before the first statement is sent.
std::vector<PreparedStatement> prepareAll(const YvSqlStatement* statements, std::int32_t count)
{
    if (!statements || count <= 0) throw BridgeError("No statement was given!");
    std::vector<PreparedStatement> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const YvSqlStatement& s = statements[i];
        if (!s.sql || !*s.sql) throw BridgeError("Statement " + std::to_string(i + 1) + " is empty!");
        if (s.valueCount < 0 || (s.valueCount > 0 && !s.values))
            throw BridgeError("Statement " + std::to_string(i + 1) + " has no values!");
        out[i].sql = toUtf8(s.sql);
        for (int v = 0; v < s.valueCount; ++v) out[i].values.push_back(prepareValue(s.values[v], i, v));
    }
    return out;
}

bool runBound(const Statement& st, PreparedStatement& p)
{
    for (std::size_t i = 0; i < p.values.size(); ++i) {
        BoundValue& v = p.values[i];
        SQLPOINTER data = v.utf8 ? const_cast<char*>(v.utf8->c_str()) : nullptr;
        SQLRETURN rc = SQLBindParameter(st.handle(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                        v.sqlType, v.columnSize, v.decimals, data, 0, &v.length);
        if (!SQL_SUCCEEDED(rc)) return false;
    }
    SQLRETURN rc = SQLExecDirect(st.handle(), (SQLCHAR*)p.sql.c_str(), static_cast<SQLINTEGER>(p.sql.size()));
    return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

// Autocommit off for the group; whatever is still open when the group
// ends without commit() is rolled back, and the connection commits each
// statement again afterwards, as its other callers expect.
class Transaction {
public:
    explicit Transaction(HDBC dbc) : dbc_(dbc)
    {
        if (!SQL_SUCCEEDED(SQLSetConnectOption(dbc_, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF)))
            throw BridgeError("Cannot begin a transaction!");
    }
    ~Transaction()
    {
        if (open_) endTransaction(dbc_, false);
        SQLSetConnectOption(dbc_, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        open_ = false;
        if (!SQL_SUCCEEDED(SQLTransact(environment(), dbc_, SQL_COMMIT))) {
            std::string message = dbbridge::odbc::diagnostic(environment(), dbc_, SQL_NULL_HSTMT, kNoDetailText);
            endTransaction(dbc_, false);
            throw BridgeError(message);
        }
    }

private:
    HDBC dbc_;
    bool open_ = true;
};

std::int32_t executeBound(std::int32_t connection, const YvSqlStatement* statements, std::int32_t count,
                          const char* path, std::int32_t mode)
{
    const SlotUse use = useSlot(connection);
    std::vector<PreparedStatement> prepared = prepareAll(statements, count);
    const bool withRows = path && *path;
    File f;
    if (withRows) f = openResultFile(path, mode);
    Transaction transaction(use.dbc());
    std::int32_t result = 0;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        Statement st(use.dbc());
        if (!runBound(st, prepared[i])) throw BridgeError(st.error());
        if (withRows && i + 1 == prepared.size()) result = writeResult(st, f.get(), path, mode);
    }
    transaction.commit();
    return result;
}

bool plainIdentifier(std::string_view name)
{
    if (name.empty() || isDigit(name.front())) return false;
    for (char c : name)
        if (!(isDigit(c) || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// Whether a name can stand between the database's identifier quotes:
// valid CP932, no control character and no quote of its own (a name that
// needed its quote doubled is a name no format of ours makes).
bool quotableName(std::string_view cp932, char quote)
{
    if (cp932.empty() || !platform::text::fromCp932(cp932).ok()) return false;
    const std::string utf8 = toUtf8(cp932);
    if (utf8.size() > kNameMaxUtf8) return false;
    for (unsigned char c : utf8)
        if (c < 0x20 || c == 0x7F || c == '"' || c == '`' || c == static_cast<unsigned char>(quote)) return false;
    return true;
}

char identifierQuote(HDBC dbc)
{
    char quote[8] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length))) return '"';
    return quote[0];
}

std::int32_t quoteName(std::int32_t connection, const char* name, char* out, std::int32_t size)
{
    const SlotUse use = useSlot(connection);
    const std::string_view text = name ? name : "";
    if (!out || size <= 0) throw BridgeError("No buffer for the quoted name!");
    out[0] = '\0';
    const char quote = identifierQuote(use.dbc());
    if (!quotableName(text, quote)) throw BridgeError("The name <" + toUtf8(text) + "> cannot be used in a statement!");
    // A plain name goes as it always went, so that the database folds its
    // case as before (PostgreSQL to lower case); any other is quoted, when
    // the driver has quotes at all.
    std::string quoted(text);
    if (!plainIdentifier(text)) {
        if (quote == ' ' || quote == '\0')
            throw BridgeError("The name <" + toUtf8(text) + "> cannot be used in a statement!");
        quoted = quote + quoted + quote;
    }
    if (quoted.size() + 1 > static_cast<std::size_t>(size)) throw BridgeError("Buffer overflow!");
    std::memcpy(out, quoted.c_str(), quoted.size() + 1);
    return 1;
}

}  // namespace
}  // namespace yvdrodbc

using namespace yvdrodbc;

extern "C" {

std::int32_t YvExecSqlBound(std::int32_t connection, const YvSqlStatement* statements, std::int32_t count,
                            const char* path, std::int32_t mode)
{
    return guarded([&] { return executeBound(connection, statements, count, path, mode); });
}

std::int32_t YvQuoteSqlName(std::int32_t connection, const char* name, char* out, std::int32_t size)
{
    return guarded([&] { return quoteName(connection, name, out, size); }) == 1 ? 1 : 0;
}

}  // extern "C"
