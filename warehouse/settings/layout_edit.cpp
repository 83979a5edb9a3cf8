/*
 * Keeps a working copy of one exchange kind's layout between the settings file and the screen.
 * load() reads the format first, then fillAvailable() builds the field list and loadChosen() the
 * chosen rows, in that order because the stored column numbers index into the field list. The
 * editing calls change chosen_ and current_, while stored_ holds what was last read or saved, and
 * IsLayoutChanged() compares the two sides. save() checks the rows, hands its keys to one
 * WriteSettings call and then brings stored_ up to date.
 */
#include "warehouse/settings/layout_edit.h"

#include "warehouse/frame/program.h"
#include "warehouse/values/captions.h"

#include <algorithm>

namespace settings {
namespace {

using exchange::kExchangeKinds;

// The placeholder caption that add() leaves out of its duplicate test.
constexpr const char* kSkip = "【スキップ】";
constexpr const char* kNoField = "データ項目を設定してください。";
constexpr const char* kRequiredTail = "データ項目は削除できません！";

const exchange::ExchangeKind* kindOf(int mode)
{
    return exchange::ExchangeKindOfMode(mode);
}

// Strips blanks at both ends but no tabs or line breaks; a text of blanks alone gives an empty
// string.
std::string trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Empty parts keep their place, so widths stay aligned with columns: "10", "" and "5" give
// "10,,5".
std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

// Goes to the settings file by its path instead of through program().settings, which yqEdition()
// uses.
std::string readText(const std::string& section, const std::string& key)
{
    return frame::ReadSetting(section, key, frame::kTextMode, frame::program().paths.settingsFile).text();
}

bool yqEdition()
{
    return frame::program().settings.text("SYSTEM", "VERFLAG") == "YQ";
}

// Empty text fails too. The callers that convert with stoi test this and the length first, since
// stoi throws on text without a number and on overflow.
bool digitsOnly(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The rows are built once, at the first call, and stay where they are, so the pointer that
// LayoutEdit::load() keeps remains valid. LayoutModeOf() dereferences kind without a test, so a
// number entered here must exist among the exchange kinds.
const std::vector<LayoutMode>& LayoutModes()
{
    static const std::vector<LayoutMode> modes = {
        {kindOf(1), "入庫指示受信設定", true, "部品コード|入庫指示数", true},
        {kindOf(2), "出庫指示受信設定", true, "部品コード|出庫指示数", true},
        {kindOf(3), "入庫実績送信設定", true, "", true},
        {kindOf(4), "出庫実績送信設定", true, "", true},
        {kindOf(5), "在庫データ受信設定", false, "部品コード", true},
        {kindOf(6), "在庫データ送信設定", false, "部品コード", true},
        {kindOf(7), "部品データ受信設定", false, "部品コード|倉庫番号", false},
        {kindOf(14), "", false, "出庫先コード|仕入先コード", false},
        {kindOf(15), "", false, "出庫先コード|仕入先コード", false},
        {kindOf(16), "", false, "伝票番号|製品コード", false},
        {kindOf(17), "", false, "製品コード", false},
        {kindOf(18), "", false, "原材料コード|製品コード", false},
        {kindOf(19), "", false, "原料コード|製品コード|数量", false},
        {kindOf(21), "製品入庫指示受信設定", false, "部品コード|入庫指示数", true},
        {kindOf(22), "製品出庫指示受信設定", false, "部品コード|出庫指示数", true},
        {kindOf(23), "製品入庫実績送信設定", false, "", true},
        {kindOf(24), "製品出庫実績送信設定", false, "", true},
        {kindOf(25), "", false, "|", false},  // the empty caption
    };
    return modes;
}

const LayoutMode* LayoutModeOf(int mode)
{
    for (const LayoutMode& m : LayoutModes())
        if (m.kind->mode == mode) return &m;
    return nullptr;
}

bool LayoutModeBuilt(std::int16_t mode)
{
    return LayoutModeOf(mode) != nullptr;
}

bool IsLayoutChanged(const LayoutState& stored, const LayoutState& current)
{
    // Blanks at the ends of the lists do not count as a change, but blanks inside do: "1, 2"
    // differs from "1,2".
    return trim(stored.widths) != trim(current.widths) || trim(stored.columns) != trim(current.columns) ||
           trim(stored.catalogue) != trim(current.catalogue) || stored.format != current.format;
}

std::string AvailableField::text(bool annotated) const
{
    return annotated && !width.empty() ? caption + "[" + width + "B]" : caption;
}

LayoutEdit LayoutEdit::load(const LayoutMode& mode)
{
    LayoutEdit e;
    e.mode_ = &mode;
    const exchange::ExchangeKind& kind = *mode.kind;
    std::string format = readText("SET", exchange::FormatKey(kind));
    // A missing format key counts as CSV. The default goes into both states, so it does not raise
    // the change mark by itself.
    if (format.empty()) format = "0";
    e.stored_.format = e.current_.format = format;
    e.stored_.catalogue = e.current_.catalogue = readText("SET", exchange::WidthsKey(kind));
    // The format has to be set by now, because fixed() decides whether the width catalogue is
    // read.
    e.fillAvailable();
    e.loadChosen();
    return e;
}

// Rebuilds the field list for the current format. It runs again on a format change, since the
// width annotations exist in the fixed formats alone.
void LayoutEdit::fillAvailable()
{
    const exchange::ExchangeKind& kind = *mode_->kind;
    available_.clear();
    typeFieldIndex_ = -1;
    catalogue_.clear();
    // In CSV the catalogue stays empty, so the entries below come out empty and no field gets a
    // width.
    if (fixed()) catalogue_ = exchange::WidthCatalogue(kind);
    const std::vector<std::string>& catalogue = catalogue_;
    const std::vector<std::string> captions = exchange::SplitList(exchange::CaptionListOf(kind.mode));
    // k is the field number counted from 1. The list ends at the first empty caption, even if more
    // captions follow it.
    for (std::size_t k = 1; k <= captions.size() && !captions[k - 1].empty(); ++k) {
        const std::string& caption = captions[k - 1];
        AvailableField f{.caption = values::UserFieldCaption(caption), .width = {}, .index = static_cast<int>(k - 1)};
        const std::string entry = k <= catalogue.size() ? trim(catalogue[k - 1]) : std::string();
        // The first field takes its entry as it stands, without the digit and range tests that the
        // later fields go through.
        if (k == 1 && !catalogue.empty()) {
            f.width = entry;
        } else if (!entry.empty()) {
            // In this edition field 19 of kind 2 shows 680 whatever its non-empty entry says; the
            // limit of 100 below would otherwise leave it without a width.
            if (yqEdition() && kind.mode == 2 && k == 19)
                f.width = "680";
            else if (digitsOnly(entry) && entry.size() <= 4 && std::stoi(entry) <= 100)
                f.width = entry;
        }
        // Tests the standard caption, not the plant's wording in f.caption, so renaming the field
        // does not hide it from add().
        if (caption.find("部品型式") != std::string::npos) typeFieldIndex_ = static_cast<int>(k - 1);
        available_.push_back(std::move(f));
    }
}

// Rereads the chosen fields from the file and replaces chosen_, so unsaved changes to the rows are
// lost.
void LayoutEdit::loadChosen()
{
    const exchange::ExchangeKind& kind = *mode_->kind;
    chosen_.clear();
    // Both stored texts are taken before the early return, so the change mark has something to
    // compare even when the kind has no fields.
    stored_.columns = readText("CSV_COL", kind.columnKey);
    stored_.widths = readText("CSV_COL", exchange::WidthsKey(kind));
    if (available_.empty()) return;
    const std::vector<std::string> columns = exchange::SplitList(stored_.columns);
    const std::vector<std::string> widths = exchange::SplitList(stored_.widths);
    // An empty entry ends the list: "3,,5" gives field 3 alone. A skipped entry still advances c,
    // so the widths do not shift: with 20 fields, columns "1,99,3" and widths "10,5,8" give field
    // 1 width 10 and field 3 width 8.
    for (std::size_t c = 0; c < columns.size() && !columns[c].empty(); ++c) {
        const std::string b = trim(columns[c]);
        // An entry that names no field of the kind is left out; the mark
        // then shows that the saved list would differ.
        if (!digitsOnly(b) || b.size() > 4 || std::stoi(b) < 1 || std::stoul(b) > available_.size()) continue;
        const AvailableField& f = available_[std::stoul(b) - 1];
        chosen_.push_back({.caption = f.caption,
                           .width = c < widths.size() ? trim(widths[c]) : std::string(),
                           .index = f.index});
    }
}

// The number comes from the row's position and is not kept in the caption, so it follows a move,
// and remove() can compare the plain caption.
std::string LayoutEdit::shownCaption(std::size_t row) const
{
    const std::string& caption = chosen_[row].caption;
    return std::string(mode_->kind->columnKey) == "ITEM_COL" ? std::to_string(row + 1) + "," + caption : caption;
}

// The lists are derived from chosen_ at each call, so the editing methods need not keep them in
// step. Indexes 0 and 4 become the columns "1,5".
LayoutState LayoutEdit::current() const
{
    LayoutState s = current_;
    std::vector<std::string> columns, widths;
    for (const ChosenField& c : chosen_) {
        columns.push_back(std::to_string(c.index + 1));
        widths.push_back(c.width);
    }
    s.columns = join(columns);
    s.widths = join(widths);
    return s;
}

void LayoutEdit::add(const std::vector<int>& availableIndexes)
{
    for (int i : availableIndexes) {
        // A typeFieldIndex_ of -1 means the kind has no such field; it matches nothing here
        // because negative numbers are already refused.
        if (i < 0 || i >= static_cast<int>(available_.size()) || i == typeFieldIndex_) continue;
        const AvailableField& f = available_[static_cast<std::size_t>(i)];
        const std::string text = f.text(fixed());
        const bool held = std::any_of(chosen_.begin(), chosen_.end(), [&](const ChosenField& c) {
            if (c.caption == kSkip) return false;
            return (fixed() && !c.width.empty() ? c.caption + "[" + c.width + "B]" : c.caption) == text;
        });
        if (held) continue;
        chosen_.push_back({.caption = f.caption, .width = fixed() ? f.width : std::string(), .index = f.index});
    }
}

std::string LayoutEdit::remove(const std::set<std::size_t>& rows)
{
    std::vector<std::string> required;
    const std::string list = mode_->required;
    // Splits the required captions at the bars. When no bar is left, the length runs to the end of
    // the text. "|" yields two empty captions, which protects a row with an empty caption, while
    // an empty list protects nothing.
    for (std::size_t b = 0;;) {
        const std::size_t bar = list.find('|', b);
        if (!list.empty()) required.push_back(values::UserFieldCaption(list.substr(b, bar - b)));
        if (bar == std::string::npos) break;
        b = bar + 1;
    }
    std::string kept;
    // Works from the highest row down, because an erase shifts the rows after it: with rows 1 and
    // 3, erasing 3 first leaves 1 in place. The warning therefore names the kept fields from the
    // bottom up.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it >= chosen_.size()) continue;
        const std::string& caption = chosen_[*it].caption;
        if (std::find(required.begin(), required.end(), caption) != required.end()) {
            kept += caption + "\r\n";
            continue;
        }
        chosen_.erase(chosen_.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    return kept.empty() ? std::string() : kept + kRequiredTail;
}

// Going from the top down lets neighbours travel as a block: rows 1 and 2 become 0 and 1. If row 0
// is selected, the loop stops at once and nothing moves.
std::set<std::size_t> LayoutEdit::moveUp(const std::set<std::size_t>& rows)
{
    std::set<std::size_t> selected = rows;
    for (std::size_t r = 0; r < chosen_.size(); ++r) {
        if (!selected.count(r)) continue;
        if (r == 0) break;
        if (selected.count(r - 1)) continue;
        std::swap(chosen_[r - 1], chosen_[r]);
        selected.erase(r);
        selected.insert(r - 1);
    }
    return selected;
}

// The mirror of moveUp(), from the bottom up: of five rows, 1 and 2 become 2 and 3. A selected
// last row stops the whole move.
std::set<std::size_t> LayoutEdit::moveDown(const std::set<std::size_t>& rows)
{
    std::set<std::size_t> selected = rows;
    for (std::size_t r = chosen_.size(); r-- > 0;) {
        if (!selected.count(r)) continue;
        if (r + 1 == chosen_.size()) break;
        if (selected.count(r + 1)) continue;
        std::swap(chosen_[r], chosen_[r + 1]);
        selected.erase(r);
        selected.insert(r + 1);
    }
    return selected;
}

// Takes text without checking for digits; save() does that. A row beyond the list is ignored.
void LayoutEdit::setWidth(std::size_t row, const std::string& text)
{
    if (row < chosen_.size()) chosen_[row].width = trim(text);
}

std::string LayoutEdit::catalogueOfAnnotations() const
{
    // A field the window shows without a width keeps its stored entry.
    std::vector<std::string> widths;
    for (const AvailableField& f : available_) {
        const std::size_t k = static_cast<std::size_t>(f.index);
        // An entry of 250 is over the display limit and has no width, so "250" itself goes back
        // into the list instead of being blanked.
        widths.push_back(!f.width.empty() || k >= catalogue_.size() ? f.width : catalogue_[k]);
    }
    return join(widths);
}

void LayoutEdit::setFormat(const std::string& format)
{
    current_.format = format;
    // Must come before the widths are handed out below, since they are looked up in the new
    // available_.
    fillAvailable();
    if (format == "1") {
        loadChosen();
    } else {
        for (ChosenField& c : chosen_) {
            // Matched by field index, because chosen rows can stand in another order than the
            // available ones.
            const auto it = std::find_if(available_.begin(), available_.end(),
                                         [&](const AvailableField& f) { return f.index == c.index; });
            c.width = fixed() && it != available_.end() ? it->width : std::string();
        }
    }
    if (fixed()) current_.catalogue = catalogueOfAnnotations();
}

std::optional<std::string> LayoutEdit::save()
{
    if (chosen_.empty()) return std::string(kNoField);
    if (fixed()) {
        // The fixed-width import and export need a whole number of bytes
        // for every field.
        for (const ChosenField& c : chosen_)
            if (!digitsOnly(c.width))
                return "「" + c.caption + "」の桁数がありません。\n桁数を入力してから設定してください。";
    }
    const exchange::ExchangeKind& kind = *mode_->kind;
    const LayoutState now = current();
    const std::string file = frame::program().paths.settingsFile;
    std::vector<frame::SettingWrite> writes = {{.section = "SET", .key = exchange::FormatKey(kind), .value = now.format}};
    if (fixed()) {
        // The YQ edition leaves the catalogue unwritten for kinds 1 to 4 and 21 to 24; its kind 5,
        // for example, still writes it.
        if (mode_->writesCatalogue && !(yqEdition() && kind.mode <= 4) &&
            !(yqEdition() && kind.mode >= 21 && kind.mode <= 24))
            writes.push_back({.section = "SET", .key = exchange::WidthsKey(kind), .value = now.catalogue});
        writes.push_back({.section = "CSV_COL", .key = exchange::WidthsKey(kind), .value = now.widths});
    }
    writes.push_back({.section = "CSV_COL", .key = kind.columnKey, .value = now.columns});
    // A failed write returns before stored_ is touched, so changed() still reports the edits.
    if (!frame::WriteSettings(writes, file))
        return std::string("レイアウトを保存できませんでした。\nKSB.ini に書き込めるか確かめて、もう一度設定してください。");
    std::string format = readText("SET", exchange::FormatKey(kind));
    stored_.format = current_.format = format.empty() ? "0" : format;
    if (fixed()) stored_.catalogue = now.catalogue;
    // Taken from memory, not from the file: a CSV save leaves the file's width key alone, and
    // reading that back would make the layout look changed.
    stored_.widths = now.widths;
    stored_.columns = readText("CSV_COL", kind.columnKey);
    return std::nullopt;
}

}  // namespace settings
