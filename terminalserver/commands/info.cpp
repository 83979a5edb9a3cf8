// The terminals' set-up and inquiries: the settings of one kind of work
// with the names and widths of the fields sent for it (0050), the captions
// of the configurable fields (0053), the time (0091), the item search by
// keypad pattern (0009), a slip's progress (0052) and a destination's
// (0054). None of them changes anything.
#include "commands.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"
#include "terminalserver/send_fields.h"

#include "../statement_run.h"
#include "platform/ini.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <string_view>
#include <vector>

namespace terminalserver {

namespace {

// 0050's request: the list kind at 14, one digit (anything else reads 0).
constexpr RequestField kListKind{14, 1};

// Which side's switches a list kind shows, and which of them.
enum class Side { None, GoodsIn, GoodsOut };
struct ListKind {
    int kind;  // and the number of its send-field list
    Side side;
    bool stockDisplay, restLabel;
};
// 1 SENDOIN, 2 SENDEIN, 3 SENDOOUT, 4 SENDEOUT, 5 SENDOCHK, 6 SENDECHK;
// any other kind shows none of the switches and no field names.
constexpr std::array<ListKind, 6> kListKinds{{
    {1, Side::GoodsIn, true, false},
    {2, Side::GoodsIn, false, false},
    {3, Side::GoodsOut, true, true},
    {4, Side::GoodsOut, false, true},
    {5, Side::None, false, false},
    {6, Side::None, false, false},
}};
constexpr ListKind kOtherKind{0, Side::None, false, false};

const ListKind& listKindOf(int kind)
{
    for (const ListKind& k : kListKinds)
        if (k.kind == kind) return k;
    return kOtherKind;
}

// The KSB.ini keys of a side's switches, read at every request: the
// office's settings screen changes them while the server runs.
struct SideKeys {
    const char *section, *check, *label, *stockDisplay;
};
constexpr SideKeys kInKeys{"INSHOWSET", "RUHE", "INLABEL", "INSTOCKDIS"};
constexpr SideKeys kOutKeys{"OUTSHOWSET", "CHUHE", "OUTLABEL", "OUTSTOCKDIS"};

std::int64_t setting(const CommandContext& c, const char* section, const char* key)
{
    return c.data.settingsFile.empty() ? 0 : platform::ini::readInt(c.data.settingsFile, section, key, 0);
}

TerminalSettings settingsFor(CommandContext& c, const ListKind& k)
{
    TerminalSettings s;
    ReadTerminalSysConfig(c, s);
    s.omg = c.data.omg;
    if (!c.data.settingsFile.empty())
        s.verflag = platform::ini::readString(c.data.settingsFile, "SYSTEM", "VERFLAG", "STD", 5);
    if (k.side == Side::None) return s;
    const SideKeys& keys = k.side == Side::GoodsIn ? kInKeys : kOutKeys;
    s.ruhe = setting(c, keys.section, keys.check);
    // 2 prints the labels through trigger files, not on the terminal.
    s.label = setting(c, keys.section, keys.label) == 1 ? 1 : 0;
    if (k.stockDisplay) s.stockDisplay = setting(c, keys.section, keys.stockDisplay);
    if (k.restLabel) s.restLabel = setting(c, "OUTSHOWSET", "RESTLABEL");
    return s;
}

// ---- The item search (0009) -------------------------------------------------

constexpr RequestField kPattern{14, 16};

// What a digit of the pattern stands for on the terminal's keypad.
constexpr std::array<std::string_view, 10> kKeypadGroups{
    "0 ", "1./@-_", "2ABCabc", "3DEFdef", "4GHIghi", "5JKLjkl", "6MNOmno", "7PQRSpqrs", "8TUVtuv", "9WXYZwxyz",
};

// The pattern's characters, each as the database counts a code's
// positions (UTF-8 characters, not bytes).
std::vector<std::string_view> characters(std::string_view pattern)
{
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < pattern.size();) {
        const unsigned char lead = static_cast<unsigned char>(pattern[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        out.push_back(pattern.substr(i, bytes));
        i += bytes;
    }
    return out;
}

// What a pattern character matches: its key's characters for a digit,
// else itself.
std::vector<std::string> matchesOf(std::string_view ch)
{
    std::vector<std::string> group;
    if (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')
        for (char member : kKeypadGroups[std::size_t(ch[0] - '0')]) group.emplace_back(1, member);
    else
        group.emplace_back(ch);
    return group;
}

// A range of codes in byte order, the order of both databases (a
// PostgreSQL database of this system has the "C" collation): from, and
// below above.
struct CodeRange {
    std::string from, above;
};

// The prefixes' ranges, those that meet made one ("2A" to "2C" is one
// range up to "2D"). Each prefix ends in plain ASCII below 0x7f, so the
// character after its last one is a character still.
std::vector<CodeRange> rangesOf(std::vector<std::string> prefixes)
{
    std::sort(prefixes.begin(), prefixes.end());
    std::vector<CodeRange> ranges;
    for (const std::string& p : prefixes) {
        std::string above = p;
        ++above.back();
        if (!ranges.empty() && ranges.back().above == p)
            ranges.back().above = std::move(above);
        else
            ranges.push_back({p, std::move(above)});
    }
    return ranges;
}

// The code ranges the pattern's first characters allow, as long as they
// are plain ASCII and make no more than kMostRanges ranges: each range is
// a seek in the code index, and past a few dozen the seeks cost more than
// the codes they leave out.
constexpr std::size_t kMostRanges = 64;
std::vector<CodeRange> prefixRanges(const std::vector<std::string_view>& chars)
{
    std::vector<std::string> prefixes{""};
    std::vector<CodeRange> ranges;
    for (std::string_view ch : chars) {
        const std::vector<std::string> group = matchesOf(ch);
        bool ascii = true;
        for (const std::string& g : group) ascii = ascii && static_cast<unsigned char>(g[0]) < 0x7f;
        if (!ascii || group.front().size() != 1) break;
        std::vector<std::string> longer;
        for (const std::string& p : prefixes)
            for (const std::string& g : group) longer.push_back(p + g);
        std::vector<CodeRange> narrower = rangesOf(longer);
        if (narrower.size() > kMostRanges) break;
        prefixes = std::move(longer);
        ranges = std::move(narrower);
    }
    return ranges;
}

// The statement's text falls into a few shapes that do not depend on the
// pattern, so that a connection prepares and plans each shape once (the
// warm-up does it before the worker serves) rather than each pattern's
// text: planning a search costs several times its run. The ranges are
// padded to the next of kRangeShapes with ranges without bounds (NULL),
// which both databases skip without a seek, the positions with
// repeats of the first to the next of kPositionShapes, each position's
// characters with repeats of its last to the widest key, and the
// warehouses with repeats of the last to the next power of two. A repeat
// changes nothing that matches. Each padding costs the file database a
// little on every run: the steps are a compromise between the texts a
// connection keeps and that cost.
constexpr std::array<std::size_t, 4> kRangeShapes{4, 16, 32, kMostRanges};
constexpr std::array<std::size_t, 3> kPositionShapes{4, 8, 16};  // 16: the pattern field's width
constexpr std::size_t kShapeMatches = 9;                         // the widest key, "7PQRSpqrs"

template <std::size_t N>
std::size_t shapeOf(const std::array<std::size_t, N>& shapes, std::size_t n)
{
    for (std::size_t shape : shapes)
        if (n <= shape) return shape;
    return n;
}

void appendPaddedList(Sql& sql, std::vector<std::string> values, std::size_t size)
{
    if (values.empty()) return AppendInList(sql, values);
    values.resize(std::max(size, values.size()), values.back());
    AppendInList(sql, values);
}

// A character position's test: the position a value too, so that the
// text is the same at every position.
struct PositionTest {
    std::int64_t position;
    std::vector<std::string> matches;
};

// The codes that begin as the pattern does, position by position: a digit
// matches any character of its key, any other character itself (an inner
// blank included). substr and IN read alike on both databases. The codes
// are read range by range of the code index, one branch of a UNION ALL a
// range, so that a search reads the codes its first characters allow
// rather than every code: asked as one OR of ranges beside the ORDER BY,
// the file database walks the whole code index instead. The branches sit
// below a limit no table reaches, so that neither database copies the
// per-position test into each of them: copied, it costs the server's
// planner and the file database's run as many times over as there are
// ranges. The per-position test decides; the ranges only narrow.
Sql searchSql(const std::vector<std::string_view>& chars, const std::vector<CodeRange>& ranges,
              const std::vector<std::string>& warehouses)
{
    Sql sql{"SELECT code FROM ", {}};
    if (!ranges.empty()) {
        sql.text += "(";
        for (std::size_t i = 0; i < shapeOf(kRangeShapes, ranges.size()); ++i) {
            sql.text += std::string(i ? " UNION ALL " : "") +
                        "SELECT code, stock_no FROM t_item WHERE code >= ? AND code < ?";
            if (i < ranges.size()) {
                sql.params.emplace_back(ranges[i].from);
                sql.params.emplace_back(ranges[i].above);
            } else {
                sql.params.insert(sql.params.end(), 2, std::nullopt);
            }
        }
        sql.text += " LIMIT 2147483647) AS candidates";
    } else {
        sql.text += "t_item";
    }
    sql.text += " WHERE ";
    std::vector<PositionTest> tests;
    for (std::size_t p = 0; p < chars.size(); ++p) tests.push_back({std::int64_t(p + 1), matchesOf(chars[p])});
    if (!tests.empty()) tests.resize(shapeOf(kPositionShapes, tests.size()), tests.front());
    for (const PositionTest& t : tests) {
        // A bound number reaches the server as a 64-bit integer, and its
        // substr takes a 32-bit position only.
        sql.text += "substr(code, CAST(? AS INTEGER), 1) IN ";
        sql.params.push_back(dbbridge::odbc::Parameter::integer(t.position));
        appendPaddedList(sql, t.matches, kShapeMatches);
        sql.text += " AND ";
    }
    sql.text += "stock_no IN ";
    appendPaddedList(sql, warehouses, std::bit_ceil(warehouses.size()));
    sql.text += " ORDER BY code";
    return sql;
}

}  // namespace

Sql KeypadQuery(std::string_view pattern, const std::vector<std::string>& warehouses)
{
    const std::vector<std::string_view> chars = characters(pattern);
    return searchSql(chars, prefixRanges(chars), warehouses);
}

// The shapes' empty ranges read nothing.
std::vector<Sql> KeypadQueryShapes(const std::vector<std::string>& warehouses)
{
    std::vector<Sql> shapes;
    for (std::size_t positions : kPositionShapes) {
        const std::vector<std::string_view> zeros(positions, "0");
        for (std::size_t ranges : kRangeShapes)
            shapes.push_back(searchSql(zeros, std::vector<CodeRange>(ranges), warehouses));
    }
    return shapes;
}

namespace {

// ---- Slip progress (0052) and destination progress (0054) -----------------

// The codes lose their trailing blanks, as every code the terminal pads:
// a padded code would never meet the code it stands for.
struct SlipFields {
    RequestField orderNo{14, 16}, destCode{30, 8}, kind{38, 1, false};
};
constexpr SlipFields kSlip{};
constexpr RequestField kProgressDest{14, 8};

// What kinds '1' and '2' look at.
struct SlipSide {
    char kind;
    const char* lines;
    void (*noLine)(ReplyFrame&);
};
constexpr std::array<SlipSide, 2> kSlipSides{{
    {'1', "t_input", &BuildNoInLineReply},
    {'2', "t_output", &BuildNoOutLineReply},
}};

constexpr const char* kDone = "CASE WHEN status IN ('3', '4', '5') THEN 1 ELSE 0 END";

// The slip in total, then each loaded warehouse in number order (those
// outside the terminal's list 0 and 0). False when a count failed.
bool slipPairs(CommandContext& c, const SlipSide& side, const std::string& order,
               const std::vector<std::string>& warehouses, std::vector<CountPair>& pairs)
{
    Sql total{std::string("SELECT count(*), coalesce(sum(") + kDone + "), 0) FROM " + side.lines +
                  " WHERE orderno = ? AND stock_no IN ",
              {order}};
    AppendInList(total, warehouses);
    pairs.emplace_back();
    if (QueryLongPair(c, total, pairs.back()) == kReadFailed) return false;
    Sql each{std::string("SELECT stock_no, count(*), coalesce(sum(") + kDone + "), 0) FROM " + side.lines +
                 " WHERE orderno = ? AND stock_no IN ",
             {order}};
    AppendInList(each, warehouses);
    each.text += " GROUP BY stock_no";
    std::vector<CountPair> byNumber(c.data.warehouses.size());
    const bool ran = detail::RunQuery(c, each, 3, [&](const dbbridge::odbc::Statement& s) {
        const std::int64_t n = LeadingNumber(detail::ReadText(s, 1, 2));
        if (n > 0 && std::size_t(n) < byNumber.size())
            byNumber[std::size_t(n)] = {detail::ReadInteger(s, 2), detail::ReadInteger(s, 3)};
        return true;
    });
    if (!ran) return false;
    for (std::size_t n = 1; n < c.data.warehouses.size(); ++n)
        if (c.data.warehouses[n].present) pairs.push_back(byNumber[n]);
    return true;
}

void slipInfo(CommandContext& c)
{
    if (!c.slot) return LogCommandError(c, "伝票情報要求受信、HT機械号設定エラー");
    const std::string order = FieldText(c.request, kSlip.orderNo);
    const std::string kind = FieldText(c.request, kSlip.kind);
    const std::vector<std::string> warehouses = TerminalWarehouses(c.slot->warehouseList);
    std::vector<CountPair> pairs;
    for (const SlipSide& side : kSlipSides) {
        if (kind != std::string(1, side.kind)) continue;
        Sql untouched{std::string("SELECT stock_no FROM ") + side.lines +
                          " WHERE orderno = ? AND status = '0' AND procflag = '1' AND stock_no IN ",
                      {order}};
        AppendInList(untouched, warehouses);
        untouched.text += " ORDER BY status DESC, stock_no LIMIT 1";
        std::string stockNo;
        if (QueryShortText(c, untouched, stockNo) == kReadNoRow) {
            LogCommandError(c, "指示なし");
            return side.noLine(c.reply);
        }
        if (!slipPairs(c, side, order, warehouses, pairs)) {
            LogCommandError(c, "指示個数不明");
            return side.noLine(c.reply);
        }
        BuildSlipInfoReply(c.reply, pairs);
        return;
    }
    if (kind == "4") {
        const std::string dest = FieldText(c.request, kSlip.destCode);
        Sql shipped{"SELECT stock_no FROM t_output WHERE orderno = ? AND dest_code = ? AND status = '3' AND "
                    "procflag = '1' AND stock_no IN ",
                    {order, dest}};
        AppendInList(shipped, warehouses);
        shipped.text += " ORDER BY stock_no LIMIT 1";
        std::string stockNo;
        if (QueryShortText(c, shipped, stockNo) == kReadNoRow) {
            LogCommandError(c, "指示なし");
            return BuildNoOutLineReply(c.reply);
        }
        Sql counts{"SELECT count(*), coalesce(sum(CASE WHEN status = '5' THEN 1 ELSE 0 END), 0) FROM t_output "
                   "WHERE orderno = ? AND dest_code = ? AND stock_no IN ",
                   {order, dest}};
        AppendInList(counts, warehouses);
        pairs.emplace_back();
        if (QueryLongPair(c, counts, pairs.back()) == kReadFailed) {
            LogCommandError(c, "指示個数不明");
            return BuildNoOutLineReply(c.reply);
        }
    }
    BuildSlipInfoReply(c.reply, pairs);
}

// The destination's planned slips, and of them those with a line still
// to work ('0', '1', '3', '4').
constexpr const char* kDestinationSlips =
    "SELECT count(DISTINCT orderno) FROM t_output WHERE dest_code = ? AND procflag = '1' AND typeflag = '0'";

void destinationProgress(CommandContext& c)
{
    if (!c.slot) return LogCommandError(c, "出庫先情報要求受信、HT機械号設定エラー");
    const std::string dest = FieldText(c.request, kProgressDest);
    const std::vector<std::string> warehouses = TerminalWarehouses(c.slot->warehouseList);
    auto count = [&](const char* more, const char* failed) {
        Sql sql{std::string(kDestinationSlips) + more + " AND stock_no IN ", {dest}};
        AppendInList(sql, warehouses);
        std::int64_t n = 0;
        if (QueryLong(c, sql, n) == kReadFailed) {
            LogCommandError(c, failed);
            return std::int64_t{0};
        }
        return n;
    };
    const std::int64_t total = count("", "総伝票個数不明");
    const std::int64_t open = count(" AND status IN ('0', '1', '3', '4')", "完了伝票個数不明");
    BuildDestinationProgressReply(c.reply, {total, total - open});
}

}  // namespace

void HandleItemSearchRequest(CommandContext& c)
{
    std::vector<std::string> codes;
    if (!c.slot) {
        LogCommandError(c, "検索要求受信、HT機械号設定エラー");
        return BuildItemSearchReply(c.reply, codes, 0);
    }
    const std::string pattern = FieldText(c.request, kPattern);
    if (pattern.empty()) {
        LogCommandError(c, "検索要求受信、入力データなし");
        return BuildItemSearchReply(c.reply, codes, 0);
    }
    const int count = ReadCodeList(c, KeypadQuery(pattern, TerminalWarehouses(c.slot->warehouseList)), codes);
    BuildItemSearchReply(c.reply, codes, c.outcome.ok ? count : 0);
}

// A terminal that is not configured gets the dispatcher's NoDataReply 120.
void HandleSlipInfoRequest(CommandContext& c)
{
    slipInfo(c);
}

void HandleDestinationProgressRequest(CommandContext& c)
{
    destinationProgress(c);
}

void HandleTimeRequest(CommandContext& c)
{
    BuildTimeReply(c.reply, c.now);
}

// A terminal that is not configured gets the dispatcher's NoDataReply 120.
void HandleSettingsRequest(CommandContext& c)
{
    if (!c.slot) return LogCommandError(c, "システム設定受信、HT機械号設定エラー");
    const int kind = int(FieldNumber(c.request, kListKind));
    BuildSettingsReply(c.reply, settingsFor(c, listKindOf(kind)), kind);
    AppendSendFieldNames(c.reply, kind, c.data.sendLists);
}

void HandleSettingNamesRequest(CommandContext& c)
{
    if (!c.slot) return LogCommandError(c, "設定名称要求受信、HT機械号設定エラー");
    BuildSettingNamesReply(c.reply, c.data.captions);
}

}  // namespace terminalserver
