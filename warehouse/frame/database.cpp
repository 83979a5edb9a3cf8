#include "warehouse/frame/database.h"

#include "dbbridge/odbc_connection.h"
#include "dbbridge/yvodbc.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <utility>

namespace frame {
namespace {

using platform::text::cp932;
using platform::text::utf8;

std::string takeBridgeError()
{
    char buffer[yvodbc::kErrorBuffer] = {0};
    YvGetOdbcError(buffer);
    return utf8(buffer);
}

bool isBufferType(std::int32_t type)
{
    return type == kFixedBuffer || type == kPlainBuffer;
}

std::string trimBlanks(std::string_view s)
{
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

bool isIdentifier(std::string_view name)
{
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// The open transaction scopes, by connection: how deep they nest and
// whether a statement inside has failed.
struct OpenScope {
    int depth = 0;
    bool failed = false;
    bool writeClaimed = false;
    // The first failure was the database's refusal for concurrent work.
    bool conflict = false;
};

// What the tries of work on a connection (ConflictTries) learn of the
// current try: its transaction was refused for concurrent work, or
// something of it stood.
struct TryMarks {
    bool conflict = false;
    bool stood = false;
};

std::map<std::int32_t, TryMarks>& tryMarks()
{
    thread_local std::map<std::int32_t, TryMarks> marks;
    return marks;
}

TryMarks* tryMarksOf(std::int32_t connection)
{
    auto it = tryMarks().find(connection);
    return it == tryMarks().end() ? nullptr : &it->second;
}

// The SQLSTATE of the bridge call that just failed says the database met
// concurrent work (a serialisation failure or a deadlock it broke).
bool refusedForConflict()
{
    char state[yvodbc::kStateBuffer] = {0};
    YvGetOdbcState(state);
    return dbbridge::odbc::IsConcurrencyFailure(state);
}

// An outermost transaction ended: rolled back after a refusal for
// concurrent work, or committed.
void outermostEnded(std::int32_t connection, bool committed, bool conflict)
{
    TryMarks* marks = tryMarksOf(connection);
    if (!marks) return;
    if (committed) marks->stood = true;
    if (!committed && conflict) marks->conflict = true;
}

// A scope belongs to the thread that opened it: a second thread working on
// a connection of its own (an import beside the office) keeps its own.
std::map<std::int32_t, OpenScope>& openScopes()
{
    thread_local std::map<std::int32_t, OpenScope> scopes;
    return scopes;
}

OpenScope* openScopeOf(std::int32_t connection)
{
    auto it = openScopes().find(connection);
    return it == openScopes().end() ? nullptr : &it->second;
}

// The values as the bridge takes them: texts in CP932, bytes as they are
// with their lengths.
struct BridgeValues {
    std::vector<std::string> values;
    std::vector<const char*> pointers;
    std::vector<std::int32_t> kinds, lengths;
    bool binary = false;

    explicit BridgeValues(const SqlParams& params)
    {
        values.reserve(params.size());
        for (const SqlValue& p : params) {
            const bool bytes = p.kind == SqlValue::Kind::Bytes;
            binary = binary || bytes;
            values.push_back(!p.value ? std::string() : bytes ? *p.value : cp932(*p.value));
            pointers.push_back(p.value ? values.back().c_str() : nullptr);
            kinds.push_back(static_cast<std::int32_t>(p.kind));
            lengths.push_back(static_cast<std::int32_t>(values.back().size()));
        }
    }
    std::int32_t count() const { return static_cast<std::int32_t>(pointers.size()); }
};

static_assert(static_cast<std::int32_t>(SqlValue::Kind::Text) == yvodbc::kTextValue &&
              static_cast<std::int32_t>(SqlValue::Kind::Decimal) == yvodbc::kDecimalValue &&
              static_cast<std::int32_t>(SqlValue::Kind::Integer) == yvodbc::kIntegerValue &&
              static_cast<std::int32_t>(SqlValue::Kind::Timestamp) == yvodbc::kTimestampValue &&
              static_cast<std::int32_t>(SqlValue::Kind::Bytes) == yvodbc::kBytesValue);

std::int32_t callBridge(std::int32_t connection, std::string_view statement, const SqlParams& params, char* output,
                        std::int32_t type)
{
    OpenScope* scope = openScopeOf(connection);
    if (scope && scope->failed) return -1;  // the transaction is already lost
    const std::string sql = cp932(statement);
    const BridgeValues v(params);
    std::int32_t rc = v.binary ? YvExecSqlBinary(connection, sql.c_str(), v.count(), v.pointers.data(), v.kinds.data(),
                                                 v.lengths.data(), output, type, kResultBufferBytes)
                               : YvExecSqlTyped(connection, sql.c_str(), v.count(), v.pointers.data(), v.kinds.data(),
                                                output, type, kResultBufferBytes);
    if (rc == -1) {
        const bool conflict = refusedForConflict();
        LogLine(kLogError, takeBridgeError() + "SQL=[" + std::string(statement) + "]");
        if (scope) {
            scope->failed = true;
            scope->conflict = conflict;
        } else if (TryMarks* marks = tryMarksOf(connection); marks && conflict) {
            marks->conflict = true;  // rolled back by itself
        }
    } else if (TryMarks* marks = tryMarksOf(connection); marks && !scope && (!output || output[0] == '0')) {
        // A change committed by itself: a try that made it cannot run
        // again.
        marks->stood = true;
    } else if (const std::int32_t blanked = YvGetBlankedBreaks(connection); blanked > 0) {
        // Rows stored before writes refused them: the screens read the
        // values as blanks, and the log tells where they came from.
        LogLine(kLogWarning, "値の中のタブ・改行" + std::to_string(blanked) +
                                 "文字を空白にして結果に書きました。SQL=[" + std::string(statement) + "]");
    }
    return rc;
}

}  // namespace

dbbridge::odbc::Dialect dialect()
{
    return program().serverDialect() ? dbbridge::odbc::Dialect::Server : dbbridge::odbc::Dialect::File;
}

const char* sqlText(const DialectSql& sql)
{
    return sql.text(dialect());
}

dbbridge::odbc::SqlForms forms()
{
    return dbbridge::odbc::SqlForms(dialect());
}

std::int32_t OpenDb(const std::string& dataSource, const std::string& user, const std::string& password)
{
    // How long the connection waits for a database that does not answer:
    // [DataSource] LOGINTIMEOUT and QUERYTIMEOUT in seconds (missing or 0:
    // the bridge's defaults).
    const std::string& file = program().paths.settingsFile;
    YvSetOdbcTimeouts(ReadSetting("DataSource", "LOGINTIMEOUT", kNumberMode, file, true).asNumber(),
                      ReadSetting("DataSource", "QUERYTIMEOUT", kNumberMode, file, true).asNumber());
    std::int32_t rc = YvConnectOdbc(cp932(dataSource).c_str(), cp932(user).c_str(), cp932(password).c_str());
    if (rc == -1) LogLine(kLogError, takeBridgeError());
    return rc;
}

void CloseDb()
{
    if (program().DbConnection >= 0) YvDisconnectOdbc(program().DbConnection);
}

std::int32_t RunSql(std::int32_t connection, std::string_view statement, const SqlParams& params, std::string& output,
                    std::int32_t type)
{
    // Without a connection the bridge refuses the handle: the caller gets
    // its -1, the box and the "ER" line like any failed statement, never a
    // 0 that reads as "no rows" or "done".
    if (isBufferType(type)) {
        std::string buffer(kResultBufferBytes, '\0');
        std::int32_t rc = callBridge(connection, statement, params, buffer.data(), type);
        output = utf8(std::string_view(buffer.c_str()));
        return rc;
    }
    std::string target = cp932(output);
    return callBridge(connection, statement, params, target.data(), type);
}

std::int32_t RunSql(std::int32_t connection, std::string_view statement, const SqlParams& params,
                    const std::string& output, std::int32_t type)
{
    std::string copy = output;
    return RunSql(connection, statement, params, copy, type);
}

std::int32_t ReadBytes(std::int32_t connection, std::string_view statement, const SqlParams& params, int column,
                       std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    OpenScope* scope = openScopeOf(connection);
    if (scope && scope->failed) return -1;
    const std::string sql = cp932(statement);
    const BridgeValues v(params);
    bytes.resize(maxBytes);
    const std::int32_t rc = YvGetBinary(connection, sql.c_str(), v.count(), v.pointers.data(), v.kinds.data(), column,
                                        bytes.data(), static_cast<std::int32_t>(maxBytes));
    if (rc == -1) {
        bytes.clear();
        const bool conflict = refusedForConflict();
        LogLine(kLogError, takeBridgeError() + "SQL=[" + std::string(statement) + "]");
        if (scope) {
            scope->failed = true;
            scope->conflict = conflict;
        }
        return -1;
    }
    if (static_cast<std::size_t>(rc) > maxBytes) {
        bytes.clear();
        LogLine(kLogError,
                "データが" + std::to_string(maxBytes) + "バイトを超えています。SQL=[" + std::string(statement) + "]");
        return -1;
    }
    bytes.resize(static_cast<std::size_t>(rc));
    return rc;
}

bool SqlHasRows(std::int32_t connection, std::string_view statement, const SqlParams& params)
{
    // Plain values: padded ones of a wide column could overflow the buffer
    // and read as "no rows".
    std::string result;
    return RunSql(connection, statement, params, result, kPlainBuffer) > 0;
}

std::string SqlQuote(std::string_view text)
{
    std::string doubled;
    for (char c : text) {
        doubled += c;
        if (c == '\'') doubled += '\'';
    }
    return trimBlanks(doubled);
}

std::int32_t RunSqlCounted(std::int32_t connection, std::string_view statement, const SqlParams& params)
{
    if (RunSql(connection, statement, params, kExecuteOnly, kFixedResult) != 0) return -1;
    return YvGetChangedRows(connection);
}

TransactionScope::TransactionScope(std::int32_t connection, Claim claim) : connection_(connection)
{
    OpenScope& scope = openScopes()[connection];
    outermost_ = scope.depth++ == 0;
    if (outermost_) scope.failed = connection < 0 || YvBeginTransaction(connection) != 0;
    if (claim == Claim::Write && !scope.writeClaimed && !scope.failed && !program().serverDialect()) {
        // A write that changes nothing takes SQLite's write lock as BEGIN
        // IMMEDIATE would; the stock table is in every warehouse database.
        scope.writeClaimed = true;
        callBridge(connection, "UPDATE t_detail SET realnum = realnum WHERE 0 = 1", {}, nullptr, kFixedResult);
    }
}

TransactionScope::~TransactionScope()
{
    if (ended_) return;
    OpenScope& scope = openScopes()[connection_];
    scope.failed = true;  // left without Commit: nothing of it may stand
    if (--scope.depth > 0) return;
    if (connection_ >= 0) YvEndTransaction(connection_, 0);
    outermostEnded(connection_, false, scope.conflict);
    openScopes().erase(connection_);
}

bool TransactionScope::ok() const
{
    const OpenScope* scope = openScopeOf(connection_);
    return scope && !scope->failed;
}

bool TransactionScope::Commit()
{
    if (ended_) return false;
    ended_ = true;
    OpenScope& scope = openScopes()[connection_];
    const bool failed = scope.failed;
    if (--scope.depth > 0) return !failed;
    bool conflict = scope.conflict;
    openScopes().erase(connection_);
    if (connection_ < 0) return false;
    const bool committed = YvEndTransaction(connection_, failed ? 0 : 1) == 0 && !failed;
    // A commit the server refused (a serialisation failure or a deferred
    // check found at the end) is a refusal like a statement's, and the log
    // says why as it does for a statement.
    if (!failed && !committed) {
        conflict = refusedForConflict();
        LogLine(kLogError, takeBridgeError() + "SQL=[COMMIT]");
    }
    outermostEnded(connection_, committed, conflict);
    return committed;
}

Savepoint::Savepoint(std::int32_t connection) : connection_(connection)
{
    OpenScope* scope = openScopeOf(connection);
    if (!scope || scope->failed) return;
    if (YvBeginSavepoint(connection) != 0) {
        LogLine(kLogError, takeBridgeError());
        scope->failed = true;
        return;
    }
    open_ = true;
}

Savepoint::~Savepoint()
{
    if (open_) end(false);
}

bool Savepoint::Release()
{
    if (!open_) {
        const OpenScope* scope = openScopeOf(connection_);
        return scope && !scope->failed;
    }
    return end(true);
}

bool Savepoint::end(bool keep)
{
    open_ = false;
    OpenScope* scope = openScopeOf(connection_);
    if (!scope) return false;
    const std::int32_t rc = YvEndSavepoint(connection_, keep && !scope->failed ? 1 : 0);
    if (rc == -1) {
        // The bridge rolled the whole transaction back.
        LogLine(kLogError, takeBridgeError());
        scope->failed = true;
        return false;
    }
    if (rc == 1) {
        // Undone: the failure inside was the part's alone.
        scope->failed = false;
        scope->conflict = false;
        return false;
    }
    return true;
}

bool TransactionOpen(std::int32_t connection)
{
    return openScopeOf(connection) != nullptr;
}

ConflictTries::ConflictTries(std::int32_t connection)
    : connection_(connection), own_(!TransactionOpen(connection) && !tryMarksOf(connection))
{
    if (own_) tryMarks()[connection_] = {};
}

ConflictTries::~ConflictTries()
{
    if (own_) tryMarks().erase(connection_);
}

void RunTries(std::int32_t connection, const std::function<void()>& once)
{
    ConflictTries tries(connection);
    do {
        once();
    } while (tries.again());
}

bool ConflictTries::again()
{
    if (!own_) return false;
    const TryMarks marks = std::exchange(tryMarks()[connection_], {});
    if (!marks.conflict || marks.stood || hold_.Asked() || tries_ >= kTries) return false;
    hold_.Drop();
    LogLine(kLogInfo, "同時に処理中のデータと競合したため、やり直します（" + std::to_string(tries_) + "回目の失敗）。");
    // A pause of random length, longer with each try, so that two
    // workstations refused together do not meet again at once.
    thread_local std::minstd_rand random{std::random_device{}()};
    const int most = 10 << std::min(tries_, 4);  // 20, 40, 80, then 160 ms
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(most / 4, most)(random)));
    ++tries_;
    return true;
}

void StripLineBreaks(std::string_view table, std::string_view column)
{
    if (!isIdentifier(table) || !isIdentifier(column)) {
        ReportFailure(-1, kProgramName, "StripLineBreaks: 不正な名前 " + std::string(table) + "." + std::string(column),
                      true);
        return;
    }
    const std::string t(table), c(column);
    // PostgreSQL has chr() where SQLite has char().
    const char* code = program().serverDialect() ? "chr" : "char";
    for (const char* n : {"13", "10"})
        RunSql(program().DbConnection,
               "UPDATE " + t + " SET " + c + " = replace(" + c + ", " + code + "(" + n + "), '')", {}, kExecuteOnly,
               kFixedResult);
}

namespace {

// Characters, not bytes: a line of Japanese text holds three UTF-8 bytes
// per character and must reach the same limit as one of letters.
std::size_t characters(std::string_view utf8)
{
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A result is ASCII but for its names, which repeat down the rows (a
// warehouse's or a destination's on every row of it): the ASCII is taken
// over as it is, and each run of other characters is converted once, the
// converter being many times slower than a copy. The code page keeps no
// state between characters and a run ends only on a character's end, so
// each converts as it would within the whole text.
std::string utf8ByRuns(std::string_view cp932)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(cp932[i]); };
    std::string out;
    out.reserve(cp932.size() + cp932.size() / 4);
    std::unordered_map<std::string_view, std::string> converted;
    for (std::size_t i = 0; i < cp932.size();) {
        std::size_t ascii = i;
        while (ascii < cp932.size() && byte(ascii) < 0x80) ++ascii;
        out.append(cp932, i, ascii - i);
        std::size_t end = ascii;
        while (end < cp932.size() && byte(end) >= 0x80) end += platform::text::charBytes(cp932, end);
        if (end > ascii) {
            const std::string_view run = cp932.substr(ascii, end - ascii);
            auto [at, added] = converted.try_emplace(run);
            if (added) at->second = utf8(run);
            out += at->second;
        }
        i = end;
    }
    return out;
}

}  // namespace

int SplitFields(std::string_view line, std::vector<std::string>& fields, bool tabOnly)
{
    constexpr std::size_t kLongestLine = 32767;
    if (fields.size() < 2 || (line.size() > kLongestLine && characters(line) > kLongestLine)) return -1;
    const std::size_t upper = fields.size() - 1;
    std::size_t stored = 0, start = 0, i = 0;
    for (; i < line.size() && line[i] != '\r' && line[i] != '\n'; ++i) {
        const bool separator = line[i] == '\t' || (!tabOnly && line[i] == ',');
        if (!separator) continue;
        fields[++stored] = std::string(line.substr(start, i - start));
        start = i + 1;
        if (stored == upper) return static_cast<int>(stored);
    }
    fields[++stored] = std::string(line.substr(start, i - start));
    return static_cast<int>(stored);
}

namespace {

// The bytes of a UTF-8 text's first character: its lead byte says how many
// follow; a stray byte counts alone.
std::size_t firstCharacterBytes(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(bytes, text.size());
}

}  // namespace

std::string NthField(std::string_view text, int n, std::string_view separator)
{
    if (n < 1 || separator.empty()) return {};
    // The separator's first character, all of its bytes: "：" must not
    // split a text at the first byte of "＿".
    const std::string_view mark = separator.substr(0, firstCharacterBytes(separator));
    std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    int field = 1;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = std::min(line.find(mark, start), line.size());
        if (field == n) return trimBlanks(line.substr(start, at - start));
        if (at == line.size()) return {};
        ++field;
        start = at + mark.size();
    }
}

std::string NthCsvField(std::string_view text, int n)
{
    if (n < 1) return {};
    int field = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',') continue;
        if (field == n) {
            std::string_view f = text.substr(start, i - start);
            std::size_t e = f.find_last_not_of(' ');
            return e == std::string_view::npos ? std::string() : std::string(f.substr(0, e + 1));
        }
        ++field;
        start = i + 1;
    }
    return {};
}

std::vector<std::string> QueryResultLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return lines;
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const std::size_t header = bytes.find('\n');
    if (header == std::string::npos) return lines;
    // No CP932 character holds a line feed or a carriage return (a second
    // byte is 0x40 or above), so the data lines convert as one text.
    const std::string text = utf8ByRuns(std::string_view(bytes).substr(header + 1));
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        std::string_view line = std::string_view(text).substr(from, to - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        from = to + 1;
    }
    return lines;
}

void InstallBridgeMessages()
{
    YvSetWarningHandler(
        [](const char* title, const char* text, void*) {
            platform::ui::MessageRequest r;
            r.title = title;
            r.text = text;
            r.icon = platform::ui::Icon::Exclamation;
            r.buttons = platform::ui::Buttons::Ok;
            r.defaultButton = platform::ui::Button::Ok;
            r.closeButton = platform::ui::Button::Ok;
            ShowBox(r);
        },
        nullptr);
}

}  // namespace frame
