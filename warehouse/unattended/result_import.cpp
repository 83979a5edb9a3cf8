// Result files into the goods-in and goods-out lines: one routine over the
// side table, each line read, completed, checked and applied on its own,
// the refused ones reported to the task log by their line number.
#include "warehouse/unattended/result_import.h"

#include "platform/text.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stores/cell.h"
#include "warehouse/unattended/scheduler.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/files.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace unattended {
namespace {

namespace fs = std::filesystem;
using exchange::Cls_FactGet;
using exchange::ReceivedLineFields;

// Strips plain blanks at both ends; tabs and full-width blanks stay. A text of nothing but blanks
// comes back empty, and so takes its field's default in SetResultField.
std::string trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string setting(const char* section, const std::string& key)
{
    return frame::ReadSetting(section, key, frame::kTextMode, frame::program().paths.settingsFile).text();
}

// Characters of a UTF-8 text.
std::size_t characters(const std::string& s)
{
    std::size_t n = 0;
    // The second and later bytes of a UTF-8 character have the form 10xxxxxx, so counting the
    // other bytes counts characters: "棚番" has 6 bytes and gives 2.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string firstCharacters(const std::string& s, std::size_t count)
{
    // Cuts in front of the first byte of the character after the last one wanted, so that no
    // character is split. For "ABC" and count 2, taken is 0, 1 and then 2 at "C", which gives
    // "AB"; a shorter text comes back whole.
    std::size_t at = 0;
    for (std::size_t taken = 0; at < s.size(); ++at) {
        if ((static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) continue;
        if (taken++ == count) break;
    }
    return s.substr(0, at);
}

std::string twoDigits(int n)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

std::string todayDigits()
{
    const platform::LocalTime t = frame::program().clock->now();
    return std::to_string(t.year) + twoDigits(t.month) + twoDigits(t.day);
}

std::string todayWithHyphens()
{
    const platform::LocalTime t = frame::program().clock->now();
    return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day);
}

// "[#0012]": the line number with at least four digits.
std::string lineTag(std::int32_t number)
{
    char b[24];
    std::snprintf(b, sizeof b, "[#%04d]", number);
    return b;
}

std::string itemTag(const Cls_FactGet& r)
{
    return "コード[" + r.Item_Code + "]、型式[" + r.Item_Type + "]";
}

void refuse(std::int32_t number, const std::string& text)
{
    frame::LogLine(frame::kLogError, lineTag(number) + text);
}

// The column list: the field codes of the entries up to the first empty one.
std::vector<int> columnList(const std::string& text)
{
    // An entry that is no whole number is kept as code 0, since the list's length is also the
    // number of fields a line must have. "8,x,13" gives 8, 0, 13: three fields expected, the
    // second ignored.
    std::vector<int> codes;
    for (int n = 1;; ++n) {
        const std::string entry = trimmed(frame::NthField(text, n, ","));
        // An empty entry in the middle ends the list as well: "8,9,,13" gives only 8 and 9.
        if (entry.empty()) break;
        // An entry that is no whole number fills nothing.
        codes.push_back(platform::text::isPlainNumber(entry) && entry.find('.') == std::string::npos
                            ? std::atoi(entry.c_str())
                            : 0);
    }
    return codes;
}

// The field a code stores into: 1 to 18, code 5 the side's partner.
std::string ReceivedLineFields::* fieldOfCode(int code, const ResultSide& side)
{
    // Indexed by code - 1, so the order of the entries is the numbering of the codes. The null
    // entries are code 5, answered by side.partner, and code 13, which SetResultField stores
    // itself; the caller has to keep the code within 1 to 18.
    static constexpr std::string ReceivedLineFields::* kFields[] = {
        &ReceivedLineFields::OrderNo,  &ReceivedLineFields::GroupNo,     &ReceivedLineFields::Index,
        &ReceivedLineFields::OrderDate, nullptr,                         &ReceivedLineFields::LotNo,
        &ReceivedLineFields::Period,   &ReceivedLineFields::Item_Code,   &ReceivedLineFields::Item_Type,
        &ReceivedLineFields::Stock_No, &ReceivedLineFields::Cell_No,     &ReceivedLineFields::Mix_No,
        nullptr,                       &ReceivedLineFields::Reason_Code, &ReceivedLineFields::memo1,
        &ReceivedLineFields::Memo2,    &ReceivedLineFields::Memo3,       &ReceivedLineFields::Memo4,
    };
    return code == 5 ? side.partner : kFields[code - 1];
}

// What the field check asks of one field, and where its caption comes
// from: a fixed text, one passed through the user's captions, the window's
// captions of order number, item code and item type (0 to 2), the side's
// memo captions (1 to 4) or the side's kind word.
enum class Rule { AtMost, Exactly, Numeric, CellOfWarehouse };
enum class Caption { Fixed, User, Window, Memo, Word };
// One row of the check table. limit counts for AtMost and Exactly only; n is the index into the
// window captions or the number of the memo caption, depending on from.
struct FieldCheck {
    std::string Cls_FactGet::* value;
    Rule rule;
    std::size_t limit;
    Caption from;
    const char* text = "";
    int n = 0;
    std::int16_t onlyKind = 0;  // checked for this kind only (0: both)
};

// CheckResultField reports problems in the order of these rows. Limits count characters, not
// bytes. AtMost lets an empty value pass, while Exactly refuses it, so a warehouse number and a
// mixing number must be there by the time of the check.
const FieldCheck kFieldChecks[] = {
    {&Cls_FactGet::OrderNo, Rule::AtMost, 16, Caption::Window, "", 0},
    {&Cls_FactGet::GroupNo, Rule::AtMost, 16, Caption::Fixed, "グルプNo"},
    {&Cls_FactGet::LotNo, Rule::AtMost, 16, Caption::User, "ロットNo"},
    {&Cls_FactGet::Item_Code, Rule::AtMost, 32, Caption::Window, "", 1},
    {&Cls_FactGet::Item_Type, Rule::AtMost, 32, Caption::Window, "", 2},
    {&Cls_FactGet::Stock_No, Rule::Exactly, 2, Caption::Fixed, "倉庫番号"},
    // A cell is one the warehouse has, whatever its width (A02 as well as
    // 010101).
    {&Cls_FactGet::Cell_No, Rule::CellOfWarehouse, 0, Caption::Fixed, "棚番"},
    {&Cls_FactGet::Mix_No, Rule::Exactly, 1, Caption::Fixed, "混載番号"},
    {&Cls_FactGet::Reason_Code, Rule::AtMost, 4, Caption::Fixed, "作業理由コード"},
    {&Cls_FactGet::memo1, Rule::AtMost, 32, Caption::Memo, "", 1},
    {&Cls_FactGet::Memo2, Rule::AtMost, 16, Caption::Memo, "", 2},
    {&Cls_FactGet::Memo3, Rule::AtMost, 16, Caption::Memo, "", 3},
    {&Cls_FactGet::Memo4, Rule::AtMost, 16, Caption::Memo, "", 4},
    {&Cls_FactGet::Supply_Code, Rule::AtMost, 4, Caption::User, "仕入先コード", 0, 1},
    {&Cls_FactGet::Dest_Code, Rule::AtMost, 4, Caption::User, "出庫先コード", 0, 2},
    {&Cls_FactGet::RealNum, Rule::Numeric, 0, Caption::Word, "指示数"},
    {&Cls_FactGet::Index, Rule::Numeric, 0, Caption::Fixed, "明細番号"},
};

std::string captionOf(const FieldCheck& c, const std::array<std::string, 3>& window, const ResultSide& side)
{
    switch (c.from) {
    case Caption::Fixed: return c.text;
    case Caption::User: return values::UserFieldCaption(c.text);
    // The caller's array must hold order number, item code and item type in this order, as the
    // rows' n values 0 to 2 index it.
    case Caption::Window: return window[c.n];
    // The key is made from the side's memoKey and the row's n, so one row serves the memo captions
    // of both sides.
    case Caption::Memo:
        return frame::program().settings.text("MEMOSET", frame::StartupKeyName("MEMOSET", side.memoKey, c.n));
    case Caption::Word: return std::string(side.word) + c.text;
    }
    return {};
}

}  // namespace

// The checkKind values here and below have to agree with sideOfKind and with onlyKind in
// kFieldChecks: 1 is goods-in, 2 is goods-out.
const ResultSide kInResults{.goodsOut = false,
                            .pathKey = "GIOPERATE",
                            .columnsKey = "INFACT_GET_COL",
                            .prefixKey = "RKSTR1",
                            .supplierFromMaster = true,
                            .checkKind = 1,
                            .word = "入庫実績",
                            .memoKey = "INPUTMEMO",
                            .partner = &ReceivedLineFields::Supply_Code,
                            .refused = "が既に存在しています！",
                            .emptiesErrorFile = false};
const ResultSide kOutResults{.goodsOut = true,
                             .pathKey = "GOOPERATE",
                             .columnsKey = "OUTFACT_GET_COL",
                             .prefixKey = "CKSTR1",
                             .supplierFromMaster = false,
                             .checkKind = 2,
                             .word = "出庫実績",
                             .memoKey = "OUTPUTMEMO",
                             .partner = &ReceivedLineFields::Dest_Code,
                             .refused = "データが既に存在しています！",
                             .emptiesErrorFile = true};

hostimport::FieldArray SplitResultLine(std::string_view line, bool zeroBased, std::vector<std::size_t>* badFields)
{
    if (line.empty()) return {};
    return hostimport::ReadALineFromCSV(line, zeroBased, badFields, ",");
}

// For "D:/in/result.csv" and day 7 the backup is "D:/in/07result.csv". Both kinds of slash are
// known, and a name without a folder just gets the digits in front. The name comes round again on
// the same day of another month, so backUp has to clear the older backup away.
std::string ResultBackupPath(const std::string& file, int dayOfMonth)
{
    const std::size_t slash = file.find_last_of("/\\");
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return file.substr(0, name) + twoDigits(dayOfMonth) + file.substr(name);
}

ResultImport::ResultImport()
    : record_(std::make_unique<Cls_FactGet>()),
      input_(std::make_unique<goodsin::Cls_Input>()),
      output_(std::make_unique<goodsout::Cls_Output>())
{
    // Read once, here: CheckResultField uses these three captions for the object's whole life,
    // whereas the paths and column lists are looked up again by each import.
    const frame::StartupSettings& s = frame::program().settings;
    orderNoCaption_ = s.text("MEMOSET", "ORDERNO");
    itemCodeCaption_ = s.text("MEMOSET", "ITEMCODE");
    itemTypeCaption_ = s.text("MEMOSET", "ITEMTYPE");
}

ResultImport::~ResultImport() = default;

bool ResultImport::tick(std::string_view timerSetting)
{
    // Counted before TIMER is looked at, so minutes spent under an unusable value still count
    // towards the first usable one.
    ++ticks_;
    const std::optional<double> minutes = IntervalMinutes(timerSetting);
    if (!minutes) {
        if (badTimer_ != timerSetting) {
            badTimer_ = std::string(timerSetting);
            frame::LogLine(frame::kLogError, "実績数据取込：[SYSTEM] TIMER[" + badTimer_ +
                                                 "]が数値ではないため、実績ファイルを取り込みません。"
                                                 "システムパラメータで分数を設定してください。");
        }
        return false;
    }
    // Forgotten as soon as a number is there, so that a bad value which returns later is logged
    // again.
    badTimer_.clear();
    // With 5 minutes the ticks 1 to 4 pass and the fifth is due, as 5 <= 5; the count then starts
    // again from zero. A value of 0 makes each tick due.
    const bool due = *minutes <= ticks_;
    if (due) ticks_ = 0;
    // Both files are looked at on ticks that are not due as well, because still() needs a look
    // from the tick before. A file found changing on a due tick waits a full interval, since the
    // count has already been reset.
    for (const ResultSide* side : {&kInResults, &kOutResults}) {
        const std::string path = setting("PATH", side->pathKey);
        hostimport::StillWatch& seen = seen_[side->goodsOut];
        // A file read only when it stood still since the previous look.
        if (due && seen.still(path)) importResults(*side);
        // The look comes after the import, so that what is remembered is the state the import left
        // behind.
        seen.look(path);
    }
    return due;
}

void ResultImport::ClearResultRecord()
{
    Cls_FactGet& r = *record_;
    // The cast limits the reset to the ReceivedLineFields part; what Cls_FactGet adds to it keeps
    // its value.
    static_cast<ReceivedLineFields&>(r) = ReceivedLineFields{};
    r.Index = "0";
    r.RealNum = "0";
}

void ResultImport::SetResultField(const ResultSide& side, int code, std::string& value)
{
    // Trimmed before the code is looked at, so the caller's text changes even for a code that
    // stores nothing.
    value = trimmed(value);
    if (code < 1 || code > 18) return;
    Cls_FactGet& r = *record_;
    switch (code) {
    case 1:
        // An order number made here is the prefix's first two characters and today's digits, so
        // all such lines of one side and day share one order and are told apart by their line
        // number. A setting "AB1" on 5 March gives "AB", the year and "0305".
        r.OrderNo = !value.empty() ? value : firstCharacters(setting("FACTGETSET", side.prefixKey), 2) + todayDigits();
        r.TypeFlag = "0";
        return;
    case 4: {
        // Worked on as a copy, so the caller's value stays as trimmed. A date that is empty after
        // the normalizing becomes today's, just as a missing one does.
        std::string date = value;
        if (!date.empty()) values::NormalizeDateText(date, false);
        r.OrderDate = date.empty() ? todayWithHyphens() : date;
        return;
    }
    case 13:
        r.RealNum = value;
        return;
    default:
        r.*fieldOfCode(code, side) = value;
    }
}

const ResultSide& ResultImport::sideOfKind(std::int16_t kind) const
{
    // Every kind but 2 is treated as goods-in.
    return kind == 2 ? kOutResults : kInResults;
}

std::string ResultImport::CheckResultField(std::int16_t kind)
{
    const ResultSide& side = sideOfKind(kind);
    const std::array<std::string, 3> captions = {orderNoCaption_, itemCodeCaption_, itemTypeCaption_};
    std::string problems;
    for (const FieldCheck& c : kFieldChecks) {
        // The supplier code is checked for goods-in only and the destination code for goods-out
        // only; the other rows hold for both.
        if (c.onlyKind != 0 && c.onlyKind != side.checkKind) continue;
        const std::string& value = (*record_).*c.value;
        const std::size_t n = characters(value);
        // The other rules get 1 here, which spares them the look-up and keeps them out of the
        // branch for a failed look-up below.
        const std::int32_t cell = c.rule == Rule::CellOfWarehouse ? cellOfWarehouse() : 1;
        const bool bad = c.rule == Rule::AtMost            ? n > c.limit
                         : c.rule == Rule::Exactly         ? n != c.limit
                         : c.rule == Rule::CellOfWarehouse ? cell != 1
                                                           : !platform::text::isPlainNumber(value);
        if (!bad) continue;
        problems += problems.empty() ? "" : "；";
        if (cell < 0) {
            // A look-up that failed says nothing about the cell.
            problems += captionOf(c, captions, side) + "[" + value + "]を倉庫[" + record_->Stock_No +
                        "]の棚と照合できませんでした。データベースへの接続を確かめてください";
            continue;
        }
        problems += captionOf(c, captions, side) + "[" + value + "]" +
                    (c.rule == Rule::AtMost ? "の長さはオーバーしました！" : "エラー");
    }
    return problems;
}

std::int32_t ResultImport::cellOfWarehouse()
{
    const Cls_FactGet& r = *record_;
    // An empty warehouse or cell is answered without the database and counts as a cell that does
    // not exist.
    if (r.Stock_No.empty() || r.Cell_No.empty()) return 0;
    const std::string known = remembered("cell", r.Stock_No + '\x1f' + r.Cell_No, [&] {
        stores::Cls_Cell cell;
        cell.StockNo = r.Stock_No;
        cell.CellNo = r.Cell_No;
        return std::to_string(cell.Exists());
    });
    // A failed look-up is asked again by the next line.
    if (known == "-1") memo_.erase(std::string("cell") + '\x1e' + r.Stock_No + '\x1f' + r.Cell_No);
    return std::atoi(known.c_str());
}

std::int16_t ResultImport::GetInMaxIndex(const std::string& orderNo)
{
    // GetMaxIndex takes the order from the object, so it has to be set first; it stays set after
    // the call.
    input_->OrderNo = orderNo;
    return input_->GetMaxIndex();
}

std::int16_t ResultImport::GetOutMaxIndex(const std::string& orderNo)
{
    output_->OrderNo = orderNo;
    return output_->GetMaxIndex();
}

bool ResultImport::importResults(const ResultSide& side)
{
    // Objects made on a connection that has since been opened again would
    // work on the old one.
    if (record_->connection() != frame::program().DbConnection) {
        record_ = std::make_unique<Cls_FactGet>();
        input_ = std::make_unique<goodsin::Cls_Input>();
        output_ = std::make_unique<goodsout::Cls_Output>();
    }
    // The column list and the path are read anew for each import, so a changed setting counts from
    // the next file on.
    const std::vector<int> columns = columnList(setting("CSV_COL", side.columnsKey));
    const std::string path = setting("PATH", side.pathKey);
    // A missing file is the normal case between two deliveries, so nothing is logged.
    if (path.empty() || !values::PathExists(path)) return false;
    // The masters as this run found them: a file's lines name the same
    // parts again and again, and nothing of the run changes the masters.
    memo_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Kept for the next run: nothing of it was read.
        frame::LogLine(frame::kLogError, "実績ファイル[" + path + "]を開けません。次の取込で読み直します。");
        return false;
    }
    // Emptied only once the result file is open: a run that finds no file, or cannot open it,
    // leaves the previous error file as it was.
    if (side.emptiesErrorFile) std::ofstream(frame::program().paths.tmp + "ErrFactOut.Log", std::ios::trunc);
    // Read whole and in binary, so that the line ends arrive unchanged for the loop below. The
    // views handed to processLine point into this text, which therefore has to outlive the loop.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before backUp, as Windows may refuse to move or delete a file that is still open.
    in.close();
    std::int32_t number = 0;
    // A line ends at CR LF, and also at a lone LF or a lone CR, as other
    // systems end their lines (no second byte of a CP932 character is
    // either).
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        // The number rises for blank lines too, so a tag such as "[#0012]" names the line as an
        // editor counts it. At a lone CR or LF, or at the end of the text, at moves one on; at CR
        // LF two, or each pair would count as two lines.
        processLine(side, std::string_view(text.data() + at, end - at), ++number, columns);
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // Done whatever became of the lines: refused ones are not tried again, and remain in the task
    // log and the backup. An empty file is backed up too and counts as read.
    backUp(path);
    return true;
}

template <class LookUp>
std::string ResultImport::remembered(const char* what, const std::string& key, LookUp lookUp)
{
    // The control characters keep the parts of a key apart: without them warehouse "01" with cell
    // "0101" and warehouse "010" with cell "101" would share one answer. cellOfWarehouse builds
    // the same key by hand to erase an entry, so both must change together.
    const std::string at = std::string(what) + '\x1e' + key;
    // An empty answer is remembered like any other, so a part the master lacks is asked for once,
    // not for each of its lines.
    if (const auto found = memo_.find(at); found != memo_.end()) return found->second;
    return memo_.emplace(at, lookUp()).first->second;
}

void ResultImport::processLine(const ResultSide& side, std::string_view line, std::int32_t number,
                               const std::vector<int>& columns)
{
    // The record is shared by all lines, so it is cleared first; otherwise a line would inherit
    // values from the one before.
    ClearResultRecord();
    std::vector<std::size_t> bad;
    hostimport::FieldArray fields = SplitResultLine(line, false, &bad);
    const std::size_t count = hostimport::FieldCount(fields, false);
    // A blank line is passed over without a message.
    if (count == 0) return;
    if (!columns.empty() && count != columns.size()) return refuse(number, "データ項目の数は一致していません！");
    if (!bad.empty()) {
        // Such a value would reach the lines garbled.
        return refuse(number, "項目" + std::to_string(bad.front()) + "の文字がShift_JISの文字ではありません！");
    }
    Cls_FactGet& r = *record_;
    std::vector<bool> named(19, false);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // fields is 1-based, so column k belongs to element k + 1. When a code stands twice in the
        // list, the later column wins.
        SetResultField(side, columns[k], fields[k + 1]);
        if (columns[k] >= 1 && columns[k] <= 18) named[columns[k]] = true;
    }
    // Codes missing from the column list are set with an empty text to get their defaults. This
    // also replaces the "0" of ClearResultRecord: the line number becomes empty, which is what
    // makes it be assigned further down.
    for (int code = 1; code <= 18; ++code) {
        if (named[code]) continue;
        std::string empty;
        SetResultField(side, code, empty);
    }

    if (!r.Item_Code.empty()) {
        const std::string part = r.Item_Code + '\x1f' + r.Item_Type;
        // Replaces a supplier code the line brought itself; for goods-in the master decides
        // whenever there is an item code.
        if (side.supplierFromMaster) r.Supply_Code = remembered("supply", part, [&] { return r.GetSupply(); });
        // Only the first line of GetStock's answer counts; its first two tab-separated fields are
        // taken as warehouse and cell.
        const std::string stock =
            remembered("stock", part, [&] { return frame::NthField(r.GetStock(), 1, "\n"); });
        const std::string stockNo = trimmed(frame::NthField(stock, 1, "\t"));
        const std::string cellNo = trimmed(frame::NthField(stock, 2, "\t"));
        if (stockNo.empty()) return refuse(number, itemTag(r) + "の部品がマスタに存在していない");
        // A cell without its warehouse is refused rather than completed. With neither, both come
        // from the master; with the warehouse alone, the cell does; whatever the line names must
        // equal the master's.
        if (r.Stock_No.empty() && !r.Cell_No.empty()) return refuse(number, itemTag(r) + "の倉庫番号がありません");
        if (r.Stock_No.empty()) {
            r.Stock_No = stockNo;
            r.Cell_No = cellNo;
        } else if (r.Stock_No != stockNo || (!r.Cell_No.empty() && r.Cell_No != cellNo)) {
            return refuse(number, itemTag(r) + "の倉庫か棚番が違います！");
        } else if (r.Cell_No.empty()) {
            r.Cell_No = cellNo;
        }
        // Asked only after warehouse and cell are filled in, since both are part of the key. The
        // mixing number is compared as text, so "01" does not match "1".
        const std::string slot = remembered("slot", part + '\x1f' + r.Stock_No + '\x1f' + r.Cell_No,
                                            [&] { return std::to_string(r.GetMixNo()); });
        if (r.Mix_No.empty())
            r.Mix_No = slot;
        else if (r.Mix_No != slot)
            return refuse(number, "混載番号[" + r.Mix_No + "]エラー");
    }
    r.ProcFlag = remembered("type", r.Stock_No, [&] { return r.GetStockType(); }) == "9" ? "0" : "1";

    // The order stays held from reading its next free number to the write.
    frame::TransactionScope scope(r.connection(), frame::Claim::Write);
    // Only an empty line number is replaced; a "0" from the file stays. This has to come before
    // CheckResultField, which wants a number in Index.
    if (r.Index.empty() && !r.OrderNo.empty()) {
        const std::int16_t next = side.goodsOut ? GetOutMaxIndex(r.OrderNo) : GetInMaxIndex(r.OrderNo);
        if (next <= 0) return refuse(number, side.refused);
        r.Index = std::to_string(next);
    }
    // By now the defaults and the master's values are in place, so the check judges the record as
    // it would be written, not the bare line.
    if (const std::string problems = CheckResultField(side.checkKind); !problems.empty())
        return refuse(number, problems);
    // The answer is kept as "1" or an empty text because the memo holds only strings; empty means
    // the part was not found.
    if (remembered("part", r.Item_Code + '\x1f' + r.Item_Type, [&] { return std::string(r.ChkItem() ? "1" : ""); })
            .empty())
        return refuse(number, itemTag(r) + "の部品がマスタに存在していない");
    // A failed commit is reported with the same message as a refused AddNew. Each line has a
    // transaction of its own, so a refusal here leaves the lines already committed as they are.
    if (r.AddNew(side.goodsOut) < 0 || !scope.Commit()) return refuse(number, side.refused);
}

void ResultImport::backUp(const std::string& file)
{
    const std::size_t slash = file.find_last_of("/\\");
    // A path ending in a slash names no file. Without any slash, npos + 1 wraps to 0, so a bare
    // file name passes.
    if (!values::PathExists(file) || slash + 1 >= file.size()) return;
    const std::string backup = ResultBackupPath(file, frame::program().clock->now().day);
    bool cleared = !values::PathExists(backup);
    // At most 20 tries with 50 ms after each failed one, so a locked backup holds the import up
    // for about a second.
    for (int tries = 0; !cleared && tries < kBackupDeleteTries; ++tries) {
        cleared = values::TryDeleteFile(backup);
        if (!cleared) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Skipped while the old backup is still there; the file then goes on to the rename below.
    if (cleared) values::BackupDataFile(file, backup, false, true);
    // The file's absence is the proof that the backup worked; the result of BackupDataFile is not
    // looked at.
    if (!values::PathExists(file)) return;
    // The file was read: it must never be read again, and nothing of it
    // is lost.
    const std::string kept = backup + "." + todayDigits() + ".imported";
    // With the error code the rename does not throw, and the message can name the place where the
    // file really is: the new name, or the old one when the rename failed.
    std::error_code e;
    fs::rename(file, kept, e);
    frame::LogLine(frame::kLogError, "実績ファイル[" + file + "]をバックアップ[" + backup +
                                         "]にできませんでした。取込済みのファイルは[" +
                                         (e ? file : kept) + "]に残しました。バックアップ先を確認してください。");
}

}  // namespace unattended
