/*
 * Decides whether one line of a received goods-in or goods-out plan may be written, and fills in
 * the location it leaves out. GuideStep::take stores the fields in the shared record, then runs
 * the item code correction, a location step where one applies, the table of field rules, the file
 * name test and the master check. Each check hands back a refusal text, empty when the line
 * passes. The location steps come before CheckGuideRecord, which tests the warehouse and cell they
 * may have filled. Answers of the lookups are remembered for a run, so that lines can be checked
 * without asking again.
 */
#include "warehouse/import/guide_checks.h"

#include "platform/vb.h"
#include "warehouse/exchange/get_data.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"
#include "wmscore/triggers/trigger_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace hostimport {
namespace {

using Record = exchange::Cls_GetData;

// Which lines a rule applies to. CheckGuideRecord skips a rule outside its scope, while FieldLabel
// names a field whatever its rule's scope.
enum class Scope { Always, InOnly, OutOnly, YqOnly };
// Quantity, CaseQuantity (when given) and LineNumber are numbers without
// a minus that their column holds exactly; Numeric any number (the
// edition YQ's memos keep it as text).
enum class Test {
    MaxBytes,
    PresentMaxBytes,
    TwoBytes,
    SingleByte,
    Date,
    Numeric,
    Quantity,
    CaseQuantity,
    LineNumber,
    // The test depends on the type of the record's warehouse, so it may need a lookup; see its
    // case in CheckGuideRecord.
    Cell,
    // The limit changes with edition and direction, which the limit column of one rule can't
    // express.
    Memo4
};
// What stands before "[value]": a caption, a fixed word, or a fixed word
// after the kind word.
enum class Label { OrderNo, ItemCode, ItemType, Lot, Supplier, Destination, Period, Memo, YqMemo, Fixed, KindWordThen };
enum class Tail { Over, Wrong, Error, LengthError, NotSingleByte };

// One test of one record field, together with the parts of its refusal text, which reads label,
// "[value]", tail. The member pointer lets a single loop read and rewrite any field.
struct GuideRule {
    std::string Record::*field;
    Scope scope;
    Test test;
    std::int32_t limit;  // bytes
    Label label;
    const char* word;  // the fixed word, or the memo's number
    Tail tail;
};

// The order here is the order of the texts in a refusal, and a field with two rules can earn two
// of them. The array size must follow the number of rows: with fewer rows than the size, the rest
// would be filled with null field pointers, which the loops would then use. A limit of 0 stands
// where the test uses no width.
constexpr std::array<GuideRule, 23> kGuideRules{{
    {&Record::OrderNo, Scope::Always, Test::MaxBytes, 16, Label::OrderNo, "", Tail::Over},
    // The order lists open only orders of single-byte characters: a line
    // of any other order would be written and then never opened.
    {&Record::OrderNo, Scope::Always, Test::SingleByte, 0, Label::OrderNo, "", Tail::NotSingleByte},
    {&Record::OrderDate, Scope::Always, Test::Date, 0, Label::KindWordThen, "予定日", Tail::Error},
    {&Record::GroupNo, Scope::Always, Test::MaxBytes, 16, Label::Fixed, "グルプNo.", Tail::Over},
    {&Record::LotNo, Scope::Always, Test::MaxBytes, 16, Label::Lot, "", Tail::Over},
    {&Record::Item_Code, Scope::Always, Test::PresentMaxBytes, 32, Label::ItemCode, "", Tail::Wrong},
    {&Record::Item_Type, Scope::Always, Test::MaxBytes, 32, Label::ItemType, "", Tail::Over},
    {&Record::Stock_No, Scope::Always, Test::TwoBytes, 2, Label::Fixed, "倉庫番号", Tail::Error},
    {&Record::Cell_No, Scope::Always, Test::Cell, 10, Label::Fixed, "棚番", Tail::LengthError},
    {&Record::Reason_Code, Scope::Always, Test::MaxBytes, 4, Label::Fixed, "作業理由コード", Tail::Over},
    {&Record::memo1, Scope::Always, Test::MaxBytes, 32, Label::Memo, "1", Tail::Over},
    {&Record::Memo2, Scope::Always, Test::MaxBytes, 16, Label::Memo, "2", Tail::Over},
    {&Record::Memo3, Scope::Always, Test::MaxBytes, 16, Label::Memo, "3", Tail::Over},
    {&Record::Memo4, Scope::Always, Test::Memo4, 16, Label::Memo, "4", Tail::Over},
    {&Record::Supply_Code, Scope::InOnly, Test::MaxBytes, 8, Label::Supplier, "", Tail::Over},
    {&Record::Dest_Code, Scope::OutOnly, Test::MaxBytes, 8, Label::Destination, "", Tail::Over},
    {&Record::Memo5, Scope::YqOnly, Test::MaxBytes, 64, Label::YqMemo, "5", Tail::Over},
    {&Record::Memo6, Scope::YqOnly, Test::MaxBytes, 64, Label::YqMemo, "6", Tail::Over},
    {&Record::Memo7, Scope::YqOnly, Test::Numeric, 0, Label::KindWordThen, "備考7", Tail::Error},
    {&Record::Memo8, Scope::YqOnly, Test::Numeric, 0, Label::KindWordThen, "備考8", Tail::Error},
    {&Record::Number, Scope::Always, Test::Quantity, 0, Label::KindWordThen, "指示数", Tail::Error},
    {&Record::Index, Scope::Always, Test::LineNumber, 0, Label::Fixed, "明細番号", Tail::Error},
    // A goods-out line writes its case quantity into the parts master.
    {&Record::Content, Scope::OutOnly, Test::CaseQuantity, 0, Label::Fixed, "ケース入数", Tail::Error},
}};

// Words of the fields no rule tests, for the texts that name any field.
struct FieldWord {
    // A field that has a label but no test. FieldLabel looks here after the rules, so a field that
    // gains a rule needs no row here.
    std::string Record::*field;
    Label label;
    const char* word;
};
constexpr std::array<FieldWord, 2> kUntestedFields{{
    {&Record::Period, Label::Period, ""},
    {&Record::Mix_No, Label::Fixed, "混載番号"},
}};

// Used both for the test and for the width of the value shown in the refusal, so the two agree.
constexpr std::int32_t kYqMemo4OutLimit = 680;
// denotenum is numeric(12,3) in t_input and t_output: nine whole digits
// and three decimals, which a longer quantity would lose or overflow.
constexpr int kQuantityWholeDigits = 9;
// So 999999999.999 passes, while 1000000000 and 0.0005 are refused.
constexpr int kQuantityDecimals = 3;
// t_item.content is numeric(6,2).
constexpr int kCaseQuantityWholeDigits = 4;
// So 9999.99 passes, while 10000 and 0.125 are refused.
constexpr int kCaseQuantityDecimals = 2;
// Brings its own closing "；", which CheckGuideRecord adds to the other texts itself, so that the
// results of both checks can simply be joined.
constexpr const char* kNotAFileName = "にファイル名に使えない文字があります！；";

const char* tailText(Tail t)
{
    switch (t) {
        case Tail::Over:
            return "の長さはオーバーしました！";
        case Tail::Wrong:
            return "の長さが間違いでいます。";
        case Tail::Error:
            return "エラー";
        case Tail::LengthError:
            return "長さエラー";
        case Tail::NotSingleByte:
            return "に半角文字以外の文字があります！";
    }
    return "";
}

// Empty for a kind that is neither goods in nor goods out; a label built from it is then the bare
// field word.
const char* kindWord(std::int16_t kind)
{
    return kind == kGuideIn ? "入庫" : kind == kGuideOut ? "出庫" : "";
}

// "yyyy/m/d" or "yyyy-m-d" (one kind of separator), a day of the calendar.
bool validDate(const std::string& text)
{
    const std::string t = platform::vb::Trim(text);
    const std::size_t a = t.find_first_of("/-");
    if (a == std::string::npos) return false;
    // Looks for the same separator again: in "2024/3-1" no second "/" follows, so the date is
    // refused. A third separator, as in "2024/3/1/2", is refused by the next line.
    const std::size_t b = t.find(t[a], a + 1);
    if (b == std::string::npos || t.find_first_of("/-", b + 1) != std::string::npos) return false;
    // Reads a part of one to four characters, which from_chars must use up whole: an empty part, a
    // blank inside or "1x" fails.
    auto number = [&](std::size_t from, std::size_t to, int& out) {
        if (from >= to || to - from > 4) return false;
        const auto [p, ec] = std::from_chars(t.data() + from, t.data() + to, out);
        return ec == std::errc{} && p == t.data() + to;
    };
    int y = 0, m = 0, d = 0;
    // The first separator must stand at position 4, so the year has four characters: "24/3/1" is
    // refused. The calendar is asked last, once all three numbers are known.
    return a == 4 && number(0, a, y) && number(a + 1, b, m) && number(b + 1, t.size(), d) &&
           platform::vb::isValidDate(y, m, d);
}

// The plain decimal text ("-12.5", "150") of a number written with an
// optional sign, digits with at most one point and an optional exponent,
// blanks around; nothing when it is none, or when it needs more whole
// digits or decimals than given. Worked on the digits, never through a
// float, so that what passes is exactly what the column stores.
std::optional<std::string> plainDecimal(std::string_view text, int wholeDigits, int decimals)
{
    // Kept in a local of its own because t is only a view into it.
    const std::string trimmed = platform::vb::Trim(std::string(text));
    std::string_view t = trimmed;
    const bool negative = !t.empty() && t.front() == '-';
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
    // The digits without their point: "12.50" gives "1250" with scale -2.
    std::string digits;
    std::int64_t scale = 0;  // the value is digits x 10^scale
    bool point = false;
    std::size_t at = 0;
    for (; at < t.size(); ++at) {
        if (t[at] >= '0' && t[at] <= '9') {
            digits += t[at];
            if (point) --scale;
        } else if (t[at] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Catches a blank text, a lone sign and a lone point.
    if (digits.empty()) return std::nullopt;
    // Whatever stopped the digit loop must begin an exponent: "12a" or "1.2.3" is refused here,
    // and "1e" or "1e+" below for having no digits after it.
    if (at < t.size()) {
        if (t[at] != 'e' && t[at] != 'E') return std::nullopt;
        ++at;
        const bool down = at < t.size() && t[at] == '-';
        if (at < t.size() && (t[at] == '-' || t[at] == '+')) ++at;
        if (at == t.size()) return std::nullopt;
        // Far beyond any column: the value is refused, or zero, either way.
        constexpr std::int64_t kFar = 1'000'000;
        std::int64_t exponent = 0;
        for (; at < t.size(); ++at) {
            if (t[at] < '0' || t[at] > '9') return std::nullopt;
            // Capped at each digit, so that an exponent of any length can't overflow the 64 bits.
            exponent = std::min(exponent * 10 + (t[at] - '0'), kFar);
        }
        scale += down ? -exponent : exponent;
    }
    // When all digits are zeros, find_first_not_of gives npos and everything is erased. The zero
    // returned next has no sign, so "-0.00" becomes "0" and doesn't count as negative.
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty()) return std::string("0");
    // Trailing zeros move into the scale so that they don't count as decimals: "12.500" is "125"
    // with scale -1 and needs one decimal, not three. The loop stops at the latest at the first
    // digit, which is not zero any more.
    while (digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    // The number of digits before the point: "1.5e3" is "15" with scale 2, so 4; "0.05" is "5"
    // with scale -2, so -1, meaning one zero follows the point before the digits.
    const std::int64_t whole = static_cast<std::int64_t>(digits.size()) + scale;
    // Must stand before the text is built: it also bounds the zeros appended below, which a large
    // exponent would otherwise make very many.
    if (-scale > decimals || whole > wholeDigits) return std::nullopt;
    std::string plain = negative ? "-" : "";
    // The three shapes: "15" with scale 2 becomes "1500", "125" with scale -1 becomes "12.5", and
    // "5" with scale -2 becomes "0.05".
    if (scale >= 0)
        plain += digits + std::string(static_cast<std::size_t>(scale), '0');
    else if (whole > 0)
        plain +=
            digits.substr(0, static_cast<std::size_t>(whole)) + "." + digits.substr(static_cast<std::size_t>(whole));
    else
        plain += "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
    return plain;
}

// Expects the text plainDecimal made, where a minus stands first and a zero has none.
bool negative(const std::string& plain)
{
    return !plain.empty() && plain.front() == '-';
}

// A line number as the screens and terminals hold it (16 bits).
std::optional<std::string> lineNumber(std::string_view text)
{
    // Five whole digits at most, so stoi below can't overflow; the 16-bit range is tested after
    // it. "3.0" comes out as "3", and 40000 is refused.
    std::optional<std::string> plain = plainDecimal(text, 5, 0);
    if (!plain) return std::nullopt;
    const int n = std::stoi(*plain);
    if (n < INT16_MIN || n > INT16_MAX) return std::nullopt;
    return plain;
}

// The word before "[value]" in a text about a field.
std::string labelText(const GuideCaptions& captions, Label label, const char* word, std::int16_t kind)
{
    switch (label) {
        case Label::OrderNo:
            return captions.orderNo;
        case Label::ItemCode:
            return captions.itemCode;
        case Label::ItemType:
            return captions.itemType;
        case Label::Lot:
            return captions.lot;
        case Label::Supplier:
            return captions.supplier;
        case Label::Destination:
            return captions.destination;
        case Label::Period:
            return captions.period;
        case Label::Memo: {
            // The word is the memo's number as one digit, "1" to "4", which gives index 0 to 3 of
            // the caption arrays.
            const int memo = word[0] - '1';
            return kind == kGuideOut ? captions.outMemo[memo] : captions.inMemo[memo];
        }
        case Label::YqMemo:
            return std::string(kind == kGuideOut ? "出庫備考" : "入庫備考") + word;
        case Label::Fixed:
            return word;
        case Label::KindWordThen:
            return std::string(kindWord(kind)) + word;
    }
    return {};
}

}  // namespace

// In this edition memos 5 to 8 are stored and tested, memo 4 has other limits, an order line
// without an item deletes open lines, and GuideStep::hold keeps no line back.
bool yqEdition()
{
    return frame::program().EditionKey == "YQ";
}

// Read when GuideImport builds its objects, which it keeps from run to run, so a changed caption
// shows once a new GuideImport is made.
GuideCaptions GuideCaptions::fromSettings()
{
    GuideCaptions c;
    c.orderNo = values::MemoWord("ORDERNO");
    c.itemCode = values::MemoWord("ITEMCODE");
    c.itemType = values::MemoWord("ITEMTYPE");
    c.lot = values::UserFieldCaption("ロットNo");
    c.supplier = values::UserFieldCaption("仕入先コード");
    c.destination = values::UserFieldCaption("出庫先コード");
    c.period = values::UserFieldCaption("有効期限");
    for (int n = 1; n <= 4; ++n) {
        c.inMemo[n - 1] = values::NumberedMemoWord("INPUTMEMO", n);
        c.outMemo[n - 1] = values::NumberedMemoWord("OUTPUTMEMO", n);
    }
    return c;
}

// Works on the caller's own objects: what GuideStep stores in the record is what is checked here,
// and what is filled in here is what gets written. GuideImport::Objects declares these objects
// ahead of the checks, so they are built first and destroyed last.
GuideChecks::GuideChecks(exchange::Cls_GetData& record, stores::Cls_Stock& stock, goodsin::Cls_Input& input,
                         GuideCaptions captions)
    : r_(record), stock_(stock), input_(input), captions_(std::move(captions))
{
}

bool GuideChecks::zore() const
{
    return frame::program().EditionKey == "ZORE";
}

// Runs each rule in scope and joins the refusals, so one pass names all failing fields of the
// line. It also changes the record: a number that passes is replaced by its plain form. Under
// setRememberedOnly it may throw NotRemembered from the cell test.
std::string GuideChecks::CheckGuideRecord(std::int16_t kind)
{
    const bool yq = yqEdition();
    // freeLocation() asks about the warehouse in stock_, not the one in the record, so the two
    // must agree before the cell test.
    stock_.StockNo = r_.Stock_No;
    std::string result;
    for (const GuideRule& rule : kGuideRules) {
        if ((rule.scope == Scope::InOnly && kind != kGuideIn) || (rule.scope == Scope::OutOnly && kind != kGuideOut) ||
            (rule.scope == Scope::YqOnly && !yq))
            continue;
        const std::string& value = r_.*rule.field;
        const std::int32_t bytes = values::ByteLength(value);
        bool fails = false;
        // Set by the number tests alone; the other tests leave it empty, and their field stays as
        // it was read.
        std::optional<std::string> plain;
        switch (rule.test) {
            case Test::MaxBytes:
                fails = bytes > rule.limit;
                break;
            case Test::PresentMaxBytes:
                fails = bytes > rule.limit || value.empty();
                break;
            case Test::TwoBytes:
                fails = bytes != rule.limit;
                break;
            case Test::SingleByte:
                fails = !values::IsSingleByte(value);
                break;
            case Test::Date:
                fails = !validDate(value);
                break;
            case Test::Numeric:
                fails = !platform::vb::IsNumeric(value);
                break;
            // A quantity or a line number counts up from nothing: a line of
            // -5 would book stock the other way and read as done work.
            case Test::Quantity:
                plain = plainDecimal(value, kQuantityWholeDigits, kQuantityDecimals);
                fails = !plain || negative(*plain);
                break;
            case Test::CaseQuantity:
                // A blank case quantity passes, and without a plain form the field is left alone.
                if (platform::vb::Trim(value).empty()) break;
                plain = plainDecimal(value, kCaseQuantityWholeDigits, kCaseQuantityDecimals);
                fails = !plain || negative(*plain);
                break;
            case Test::LineNumber:
                plain = lineNumber(value);
                fails = !plain || negative(*plain);
                break;
            case Test::Cell: {
                // Type 2 limits the cell's length. Types 0, 1 and 9 need a cell unless
                // freeLocation() gives -1, which is asked only when the cell is empty. With any
                // other type the cell isn't tested.
                const std::string type = platform::vb::Trim(stockType());
                if (type == "2")
                    fails = bytes > rule.limit;
                else if (type == "0" || type == "1" || type == "9")
                    fails = value.empty() && freeLocation() != -1;
                break;
            }
            case Test::Memo4:
                // Outside the edition YQ the rule's own limit holds. Within it, goods out has the
                // wider limit and goods in has none.
                if (!yq)
                    fails = bytes > rule.limit;
                else if (kind == kGuideOut)
                    fails = bytes > kYqMemo4OutLimit;
                break;
        }
        if (!fails) {
            // Writes the form that was tested, so " 1.50e1 " goes on as "15". A refused value
            // stays as read, because the text below shows it.
            if (plain) r_.*rule.field = *plain;
            continue;
        }
        const std::int32_t width = rule.test == Test::Memo4 && yq && kind == kGuideOut ? kYqMemo4OutLimit : rule.limit;
        result += labelText(captions_, rule.label, rule.word, kind) + "[" + values::MessageValue(value, width) + "]" +
                  tailText(rule.tail) + "；";
    }
    return result;
}

// Takes the first rule of the field; the two rules of the order number share a label, so either
// would do. Empty for a field in neither table.
std::string GuideChecks::FieldLabel(std::string Record::*field, std::int16_t kind) const
{
    for (const GuideRule& rule : kGuideRules)
        if (rule.field == field) return labelText(captions_, rule.label, rule.word, kind);
    for (const FieldWord& f : kUntestedFields)
        if (f.field == field) return labelText(captions_, f.label, f.word, kind);
    return {};
}

// Removes one run of five zeros, not all leading zeros: "0000001234" becomes "01234". It has to
// run before the location step, whose lookups use the item code.
void GuideChecks::CorrectItemCode()
{
    if (zore() && r_.Item_Code.rfind("00000", 0) == 0) r_.Item_Code.erase(0, 5);
}

std::string GuideChecks::codeTag() const
{
    return "コード[" + r_.Item_Code + "]、型式[" + r_.Item_Type + "]";
}

// The edition ZORE adds its slip, shop and quantity fields, taken from different record fields for
// each direction.
std::string GuideChecks::noStockText(bool goodsOut) const
{
    std::string text = codeTag() + "部品が倉庫にありません！";
    if (zore())
        text += goodsOut ? "伝票番号[" + r_.memo1 + "]店舗コード[" + r_.Dest_Code + "]注文数[" + r_.Number + "]"
                         : "伝票番号[" + r_.OrderNo + "]入荷数[" + r_.Number + "]";
    return text;
}

namespace {

// The default location "warehouse TAB cell" (the first one), both halves
// trimmed.
std::pair<std::string, std::string> defaultLocation(const std::string& text)
{
    // Without a line break the whole text is the first location; without a tab all of it is the
    // warehouse and the cell is empty.
    const std::string first = text.substr(0, text.find('\n'));
    const std::size_t tab = first.find('\t');
    return {platform::vb::Trim(first.substr(0, tab)),
            tab == std::string::npos ? std::string() : platform::vb::Trim(first.substr(tab + 1))};
}

}  // namespace

// Returns an empty text when the location stands. A missing warehouse is taken from the item's
// default location, a warehouse given alone must be compatible with that default, and a warehouse
// with a cell is put to CheckCellNo. An item without a default is refused even when the line names
// its location.
std::string GuideChecks::InLocationStep()
{
    r_.Supply_Code = supplyOf();
    const auto [stock, cell] = defaultLocation(stockOf(0));
    stock_.StockNo = r_.Stock_No;
    if (stock.empty()) return noStockText(false);
    if (r_.Stock_No.empty() && !r_.Cell_No.empty()) return codeTag() + "の倉庫番号がありません！";
    if (r_.Stock_No.empty()) {
        r_.Stock_No = stock;
        stock_.StockNo = stock;
    } else if (!r_.Cell_No.empty()) {
        input_.StockNo = r_.Stock_No;
        input_.CellNo = r_.Cell_No;
        input_.Item_Code = r_.Item_Code;
        input_.Item_Type = r_.Item_Type;
        input_.LotNo = r_.LotNo;
        // The answer of CheckCellNo isn't remembered, so a line that names both warehouse and cell
        // can't be checked from memory; GuideStep::hold catches this and has the line stored on
        // its own.
        if (rememberedOnly_) throw NotRemembered{};
        if (input_.CheckCellNo() >= 1) return {};
        return codeTag() + "、倉庫[" + r_.Stock_No + "]、棚番[" + r_.Cell_No + "]の倉庫か棚番が違います！";
    } else if (!compatible(r_.Stock_No, stock)) {
        return codeTag() + "の倉庫か棚番が違います！";
    }
    // Reached only with an empty cell, so a cell from the file isn't overwritten.
    if (freeLocation() == 0) r_.Cell_No = cell;
    return {};
}

// Stricter than goods in: when the line names a cell, its warehouse must be the default one
// itself, not merely a compatible one. Afterwards it settles the mix number, which depends on the
// warehouse and cell chosen here.
std::string GuideChecks::OutLocationStep(std::int16_t dataType)
{
    const auto [stock, cell] = defaultLocation(stockOf(dataType));
    if (stock.empty()) return noStockText(true);
    const std::string wrong = codeTag() + "の倉庫か棚番が違います！";
    if (r_.Stock_No.empty()) {
        if (!r_.Cell_No.empty()) return codeTag() + "の倉庫番号がありません！";
        r_.Stock_No = stock;
        // Set before freeLocation(), which would otherwise answer for the warehouse of an earlier
        // line.
        stock_.StockNo = stock;
        if (freeLocation() == 0) r_.Cell_No = cell;
    } else if (!r_.Cell_No.empty()) {
        stock_.StockNo = r_.Stock_No;
        // A cell other than the default passes only where freeLocation() gives -1.
        if (r_.Stock_No != stock || (r_.Cell_No != cell && freeLocation() != -1)) return wrong;
    } else {
        if (!compatible(r_.Stock_No, stock)) return wrong;
        stock_.StockNo = r_.Stock_No;
        if (freeLocation() == 0) r_.Cell_No = cell;
    }
    if (r_.Stock_No.empty()) return {};
    // Asked after the location is final, since warehouse and cell are part of the question. An
    // empty mix number is filled with the answer; a given one is compared with it as text.
    const std::string slot = std::to_string(mixNo(dataType));
    if (r_.Mix_No.empty()) {
        r_.Mix_No = slot;
    } else if (r_.Mix_No != slot) {
        return "混載番号[" + r_.Mix_No + "]エラー";
    }
    return {};
}

std::string GuideChecks::MasterCheck(std::int16_t dataType)
{
    if (itemExists(dataType)) return {};
    return codeTag() + "の部品がマスタに存在していません！";
}

// Tests the order number, and for goods out the destination too, as part of a file name. An empty
// code passes.
std::string GuideChecks::FileNameCheck(std::int16_t kind) const
{
    auto plain = [](const std::string& code) {
        // Trailing blanks are left out of the test. For a code of blanks alone find_last_not_of
        // gives npos, and npos + 1 wraps to 0, so an empty part is tested.
        const std::size_t end = code.find_last_not_of(' ');
        return code.empty() || triggers::isPlainNamePart(std::string_view(code).substr(0, end + 1));
    };
    std::string text;
    if (!plain(r_.OrderNo)) text += captions_.orderNo + "[" + r_.OrderNo + "]" + kNotAFileName;
    if (kind == kGuideOut && !plain(r_.Dest_Code))
        text += captions_.destination + "[" + r_.Dest_Code + "]" + kNotAFileName;
    return text;
}

// GuideImport::run calls this once a run, before the first line it reads, so that changes to the
// masters between runs are seen.
void GuideChecks::StartRun()
{
    memo_ = {};
}

namespace {

// Looks the key up and asks only when it is new. Negative answers are kept too: an item found
// missing stays missing for the rest of the run. If the question throws, nothing is stored.
template <class Map, class Ask>
typename Map::mapped_type remembered(Map& map, const std::string& key, bool rememberedOnly, Ask ask)
{
    const auto it = map.find(key);
    if (it != map.end()) return it->second;
    // Thrown before any question is asked, so a line being held causes no lookup here.
    if (rememberedOnly) throw GuideChecks::NotRemembered{};
    return map.emplace(key, ask()).first->second;
}

// The tabs keep the parts apart: without them item "AB" with type "C" and item "A" with type "BC"
// would share an answer.
std::string itemKey(std::int16_t dataType, const exchange::Cls_GetData& r)
{
    return std::to_string(dataType) + '\t' + r.Item_Code + '\t' + r.Item_Type;
}

}  // namespace

std::string GuideChecks::supplyOf()
{
    return remembered(memo_.supply, itemKey(0, r_), rememberedOnly_, [&] { return r_.GetSupply(); });
}

std::string GuideChecks::stockOf(std::int16_t dataType)
{
    return remembered(memo_.location, itemKey(dataType, r_), rememberedOnly_, [&] { return r_.GetStock(dataType); });
}

std::string GuideChecks::stockType()
{
    return remembered(memo_.stockType, r_.Stock_No, rememberedOnly_, [&] { return r_.GetStockType(); });
}

// Keyed by the warehouse in stock_, which callers must set first. They read 0 as "fill in the
// default cell" and -1 as "the cell is not required or compared".
std::int32_t GuideChecks::freeLocation()
{
    return remembered(memo_.freeLocation, stock_.StockNo, rememberedOnly_, [&] { return stock_.IsFreeLocation(); });
}

// The pair is remembered in the order given; the same two warehouses swapped are asked anew.
bool GuideChecks::compatible(const std::string& a, const std::string& b)
{
    return remembered(memo_.compatible, a + '\t' + b, rememberedOnly_, [&] { return stock_.IsStocksCompatible(a, b); });
}

// The key holds all that varies the answer here, so warehouse and cell must be settled before the
// call.
std::int32_t GuideChecks::mixNo(std::int16_t dataType)
{
    return remembered(memo_.mixNo, itemKey(dataType, r_) + '\t' + r_.Stock_No + '\t' + r_.Cell_No, rememberedOnly_,
                      [&] { return r_.GetMixNo(dataType); });
}

bool GuideChecks::itemExists(std::int16_t dataType)
{
    return remembered(memo_.item, itemKey(dataType, r_), rememberedOnly_, [&] { return r_.ChkItem(dataType); });
}

// Called when GuideStep::take ends, however it ends. Without it an item type or partner code of
// one line would pass to the next, since storeField leaves those fields untouched when the file
// gives a blank.
void GuideChecks::ClearGuideRecord()
{
    for (std::string Record::*field : std::initializer_list<std::string Record::*>{
             &Record::OrderNo, &Record::GroupNo, &Record::Index, &Record::OrderDate, &Record::Supply_Code,
             &Record::LotNo, &Record::Period, &Record::Item_Code, &Record::Item_Type, &Record::Stock_No,
             &Record::Cell_No, &Record::Mix_No, &Record::Number, &Record::Reason_Code, &Record::memo1, &Record::Memo2,
             &Record::Memo3, &Record::Memo4, &Record::Dest_Code})
        (r_.*field).clear();
}

}  // namespace hostimport
