/*
 * Runs the dialogs for a date object, for a period object and for the format text both share.
 * DateDialog loads the working record into its controls and writes them back on OK; PeriodDialog
 * builds on it with a larger layout and adds its own fields through the hooks storeMore,
 * changedField and ownCommand. The format button opens TimeDialog, which edits a copy of the
 * format and gives it back on OK. The format is kept behind the fixed part of the record, so a new
 * one replaces the record's tail and its length field together.
 */
#include "date_dialog.h"

#include "source_controls.h"

#include "common/yvlib.h"
#include "designer/date_object.h"
#include "designer/period_object.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <QComboBox>

#include <array>
#include <vector>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgEmptyFormat = 50014;
constexpr int kYes = 6;
constexpr int kUnitsText = 22;
// These are the twelve divisors of 60, so steps of the chosen size fill an hour exactly. The
// record holds the step itself, the list box its index here; accept clamps to 0 to 11 and must
// change with the count.
constexpr std::array<int, 12> kSteps{1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};
constexpr const char* kSeparators[] = {".", "-", "/", ":", " "};
// The terminating zero of the tag string is not a tag, hence the one taken off.
constexpr std::size_t kTagCount = sizeof kTimeTags - 1;

// Radio ids within a group run without gaps, since the code turns a stored value into first id
// plus value and reads it back as an index. The last number keeps the groups apart: 1 for
// alignment, 2 for rounding.
constexpr ControlRow kDateRows[] = {
    {kIdDatePrinted, Control::Check, "印刷する", {6, 6, 60, 12}},
    {0, Control::Label, "データ長", {120, 8, 40, 10}},
    {kIdDateLength, Control::Label, "0", {164, 8, 30, 10}},
    {0, Control::Group, "配置", {6, 22, 100, 66}},
    {kIdDateAlignFirst, Control::Radio, "左寄せ", {12, 34, 80, 12}, 1},
    {kIdDateAlignFirst + 1, Control::Radio, "中央", {12, 46, 80, 12}, 1},
    {kIdDateAlignFirst + 2, Control::Radio, "右寄せ", {12, 58, 80, 12}, 1},
    {kIdDateAlignLast, Control::Radio, "均等割付", {12, 70, 80, 12}, 1},
    {0, Control::Group, "時刻の丸め", {112, 22, 100, 66}},
    {kIdDateRoundFirst, Control::Radio, "なし", {118, 34, 40, 12}, 2},
    {kIdDateRoundFirst + 1, Control::Radio, "切り上げ", {118, 46, 50, 12}, 2},
    {kIdDateRoundLast, Control::Radio, "切り捨て", {118, 58, 50, 12}, 2},
    {0, Control::Label, "分単位", {118, 72, 30, 10}},
    {kIdDateStep, Control::DropList, "", {150, 70, 40, 12}},
    {kIdDateFormat, Control::Button, "書式...", {6, 94, 50, 12}},
    {kIdDateFont, Control::Button, "フォント...", {60, 94, 50, 12}},
    {kIdDatePosition, Control::Button, "位置...", {114, 94, 50, 12}},
};
constexpr DialogTemplate kDateTemplate{"DIALOG_DATE", "日付", {218, 130}, kDateRows};

// The editor's buttons: the tags, separators and units in rows of six.
std::vector<ControlRow> timeRows()
{
    std::vector<ControlRow> rows;
    auto button = [&](int id, const char* caption, int index) {
        // Buttons stand 44 apart across and 14 down. Index 7 falls in column 1 of row 1, so at x
        // 50 and y 20.
        rows.push_back({id, Control::Button, caption, {6 + 44 * (index % 6), 6 + 14 * (index / 6), 42, 12}});
    };
    int index = 0;
    // Tags and units get no caption here because theirs depend on the sample date and the charset;
    // the TimeDialog constructor fills them in.
    for (std::size_t i = 0; i < kTagCount; ++i) button(kIdTimeTagFirst + static_cast<int>(i), "", index++);
    for (int i = 0; i < 5; ++i) button(kIdTimeSeparatorFirst + i, kSeparators[i], index++);
    for (int i = 0; i < 6; ++i) button(kIdTimeUnitFirst + i, "", index++);
    button(kIdTimeUnitPair, "", index++);
    // Adding 5 before dividing rounds a part-filled row up: 20 buttons take 4 rows, which puts the
    // edit line at 6 + 56 + 4 = 66.
    const int y = 6 + 14 * ((index + 5) / 6) + 4;
    rows.push_back({kIdTimeText, Control::Edit, "", {6, y, 60, 12}});
    rows.push_back({kIdTimeAddText, Control::Button, "文字追加", {70, y, 44, 12}});
    rows.push_back({kIdTimeBack, Control::Button, "1つ戻る", {118, y, 44, 12}});
    rows.push_back({kIdTimePreview, Control::Label, "_", {6, y + 16, 260, 12}});
    return rows;
}
const std::vector<ControlRow>& timeRowTable()
{
    // Built on first use and kept until the program ends, so the template can refer to the rows
    // without a copy.
    static const std::vector<ControlRow> rows = timeRows();
    return rows;
}
// The editor stands as high as its rows with the shared buttons' row below
// them (a button 14 high, 4 free above and below it).
int timeDialogHeight()
{
    int bottom = 0;
    // The lowest row is the preview line: with the edit line at y 66 it spans 82 to 94, which
    // gives a height of 116.
    for (const ControlRow& row : timeRowTable()) bottom = std::max(bottom, row.place.y() + row.place.height());
    return bottom + 4 + 14 + 4;
}

std::string render(const DateTimeRec& sample, const std::string& format, std::uint8_t charset)
{
    // The top bit of the format length is the double-byte mark, not part of the count, so it is
    // masked off before sizing. A length of 0x800A counts as 10 and gives a buffer of 36 bytes.
    std::string out(static_cast<std::size_t>((formatLength(format) & 0x7FFF) * 2 + 16), '\0');
    const std::uint16_t n =
        GetTimeStringExFnUW(out.data(), sample, reinterpret_cast<const DateFormatText*>(format.data()), &charset);
    // The text is cut to the length reported, and the buffer size caps that so the string cannot
    // grow past what was written into.
    out.resize(std::min<std::size_t>(n, out.size()));
    return out;
}

// The unit characters of constant text 22: 11 double-byte characters.
std::string unitCharacters(std::uint8_t charset)
{
    char text[128] = {};
    GetSpecialStringExFnSW(text, sizeof text, kUnitsText, charset);
    return text;
}
std::string unitAt(const std::string& units, std::size_t index, std::size_t count = 1)
{
    // Index and count are in characters of two bytes each. Index 9 with count 2 takes bytes 18 to
    // 21, the last two of the 11 characters. An index past the end gives an empty string, which
    // append ignores.
    return index * 2 < units.size() ? units.substr(index * 2, count * 2) : std::string();
}

// Edits a format element by element. The changes go to format_, a copy; stored_ refers to the
// caller's string and is assigned in accept, so cancelling leaves the caller's format as it was.
class TimeDialog {
public:
    TimeDialog(QWidget* owner, std::string& format, std::uint8_t charset, const DateTimeRec& sample,
               labelformat::FormatMessages& messages)
        : dialog_(owner),
          stored_(format),
          format_(format),
          charset_(charset),
          sample_(sample),
          messages_(messages),
          units_(unitCharacters(static_cast<std::uint8_t>(GetSystemCharset())))
    {
        const std::vector<ControlRow>& rows = timeRowTable();
        // The multi-byte setting picks the template's name; title, size and rows are the same for
        // both.
        const DialogTemplate t{
            IsMultiByteWindowFnBL() ? "DIALOG_TIME_MB" : "DIALOG_TIME", "書式", {272, timeDialogHeight()}, rows};
        buildDialog(dialog_, t, [this](int id) { command(id); });
        // A tag's caption is the sample date rendered with that tag alone, so the button shows
        // what it would add.
        for (std::size_t i = 0; i < kTagCount; ++i)
            ui::setItemText(&dialog_, kIdTimeTagFirst + static_cast<int>(i), utf8(render(sample_, tag(i), charset_)));
        for (int i = 0; i < 6; ++i) ui::setItemText(&dialog_, kIdTimeUnitFirst + i, utf8(unitAt(units_, i)));
        ui::setItemText(&dialog_, kIdTimeUnitPair, utf8(unitAt(units_, 9, 2)));
        showPreview();
    }
    QDialog& dialog() { return dialog_; }

private:
    static std::string utf8(const std::string& cp932) { return platform::text::utf8(cp932); }
    static std::string tag(std::size_t i) { return formatFrom({static_cast<char>(kDateEscape), kTimeTags[i]}); }
    // The underscore marks where the next element will go and keeps the line visible when the
    // format is empty.
    void showPreview() { ui::setItemText(&dialog_, kIdTimePreview, utf8(render(sample_, format_, charset_)) + "_"); }
    void append(const std::string& element)
    {
        if (!element.empty()) appendElement(format_, element);
    }

    void command(int id)
    {
        if (id == kIdOk) return accept();
        if (id == kIdCancel) return dialog_.reject();
        if (id >= kIdTimeTagFirst && id < kIdTimeTagFirst + static_cast<int>(kTagCount)) {
            append({static_cast<char>(kDateEscape), kTimeTags[id - kIdTimeTagFirst]});
        } else if (id >= kIdTimeSeparatorFirst && id < kIdTimeSeparatorFirst + 5) {
            append(kSeparators[id - kIdTimeSeparatorFirst]);
        } else if (id >= kIdTimeUnitFirst && id < kIdTimeUnitFirst + 6) {
            append(unitAt(units_, static_cast<std::size_t>(id - kIdTimeUnitFirst)));
        } else if (id == kIdTimeUnitPair) {
            append(unitAt(units_, 9, 2));
        } else if (id == kIdTimeAddText) {
            // The cut to four is made before the conversion to CP932, so it cannot split a
            // double-byte character. Four such characters become eight bytes.
            const QString typed = QString::fromStdString(ui::itemText(&dialog_, kIdTimeText).value_or("")).left(4);
            append(platform::text::cp932(typed.toStdString()));
        } else if (id == kIdTimeBack) {
            removeLastElement(format_, unitAt(units_, 9, 2), charset_);
        } else {
            // Ids without an action here, such as the edit field's, leave the format and the
            // preview alone.
            return;
        }
        showPreview();
    }
    void accept()
    {
        // An empty format is allowed after a Yes; with another answer the editor stays open and
        // nothing is stored.
        if (formatBody(format_).empty() && messages_.confirm(kMsgEmptyFormat, {}, 0) != kYes) return;
        stored_ = format_;
        dialog_.accept();
    }

    QDialog dialog_;
    std::string& stored_;
    std::string format_;
    std::uint8_t charset_;
    DateTimeRec sample_;
    labelformat::FormatMessages& messages_;
    std::string units_;
};

// The date's dialog and the base of the period's. The layout parameter lets the period pass a
// template that contains the same date rows plus its own, so the ids used here must exist in both.
class DateDialog : public ObjectDialog {
public:
    DateDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
               labelformat::FormatMessages& messages, const DateTimeRec& sample,
               const DialogTemplate& layout = kDateTemplate)
        : ObjectDialog(owner, runner, sub, w, s, messages), sample_(sample)
    {
        positionId_ = kIdDatePosition;
        helpContext_ = 304;
        // While this constructor runs, virtual calls reach DateDialog's own versions. An event
        // raised during the build therefore cannot touch PeriodDialog members that do not exist
        // yet.
        buildDialog(
            dialog_, layout, [this](int id) { command(id); }, [this](int id) { changedField(id); });
        auto* steps = qobject_cast<QComboBox*>(ui::dialogItem(&dialog_, kIdDateStep));
        for (int step : kSteps) steps->addItem(QString::number(step));
        const std::uint32_t flags = textU32(s_.working, kTextFlags);
        ui::checkItem(&dialog_, kIdDatePrinted, s_.edit.flags & kEntryPrinted);
        // Alignment is stored as 1 to 4. A stored 0 is shown as 1, the left-aligned choice, and is
        // written back as 1 on OK.
        const int align = std::clamp<int>((flags & kTextAlignMask) >> kTextAlignShift, 1, 4);
        ui::checkRadio(&dialog_, kIdDateAlignFirst, kIdDateAlignLast, kIdDateAlignFirst + align - 1);
        // The cast matters where char is signed: a byte of 0xFF would become -1 and select an id
        // before the first radio. As it is, values above 2 show as the last choice.
        const int rounding = std::min<int>(static_cast<std::uint8_t>(s_.working[kDateRounding]), 2);
        ui::checkRadio(&dialog_, kIdDateRoundFirst, kIdDateRoundLast, kIdDateRoundFirst + rounding);
        const int step = static_cast<std::uint8_t>(s_.working[kDateStep]);
        const auto at = std::find(kSteps.begin(), kSteps.end(), step);
        // A stored step that is not in the list, such as 7, shows as the first entry, and OK then
        // stores 1.
        steps->setCurrentIndex(at == kSteps.end() ? 0 : static_cast<int>(at - kSteps.begin()));
        // Has to follow the setting of the rounding radio, because it reads that radio's state.
        enableStep();
        showLength();
    }

protected:
    // What a period adds: its own fields stored on OK and typed text.
    virtual void storeMore() {}
    virtual void changedField(int) {}
    void enableStep()
    {
        // Index 0 is no rounding, for which a step has no use.
        ui::enableItem(&dialog_, kIdDateStep, checkedIndex(&dialog_, kIdDateRoundFirst, kIdDateRoundLast) != 0);
    }

private:
    void showLength() { setItemInt(&dialog_, kIdDateLength, textU16(s_.working, kTextLength)); }

protected:
    void ownCommand(int id) override
    {
        if (id == kIdDateFormat)
            editFormat();
        else if (id == kIdDateFont)
            openFontKeepingOnCancel(sub_, &dialog_, s_);
        else if (id >= kIdDateRoundFirst && id <= kIdDateRoundLast)
            enableStep();
    }
    void editFormat()
    {
        std::string format = formatOf(s_.working);
        const auto charset = static_cast<std::uint8_t>(s_.working[kTextCharset]);
        if (!runTimeDialog(&dialog_, runner_, format, charset, sample_, messages_)) return;
        const std::uint16_t length = formatLength(format);
        // Cutting the record to its fixed part drops the old format, and the new one is appended
        // behind it. Without the cut the old text would stay in front of the new.
        s_.working.resize(kTextRecordSize);
        setTextU16(s_.working, kTextLength, length & 0x7FFF);
        s_.working += format;
        // The top bit of the length goes into the entry flags and the low 15 bits into the record:
        // 0x800A stores length 10 and sets the double-byte flag. These changes reach the working
        // record at once, before OK here.
        s_.edit.flags =
            static_cast<std::uint16_t>((s_.edit.flags & ~kCharDoubleByte) | ((length & 0x8000) ? kCharDoubleByte : 0));
        showLength();
    }
    void accept() override
    {
        // A refused length leaves the dialog open, and it is tested first so that nothing has been
        // stored by then.
        if (!dataLengthAccepted(textU16(s_.working, kTextLength))) return;
        takePrinted(kIdDatePrinted);
        // Just the alignment bits are replaced. The same word carries other settings, among them
        // the period's unit.
        std::uint32_t flags = textU32(s_.working, kTextFlags) & ~kTextAlignMask;
        flags |= static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdDateAlignFirst, kIdDateAlignLast) + 1)
                 << kTextAlignShift;
        setTextU32(s_.working, kTextFlags, flags);
        s_.working[kDateRounding] = static_cast<char>(checkedIndex(&dialog_, kIdDateRoundFirst, kIdDateRoundLast));
        const int step = ui::comboSelection(&dialog_, kIdDateStep).value_or(0);
        // With nothing selected the index is -1, which the clamp turns into the first step.
        s_.working[kDateStep] = static_cast<char>(kSteps[static_cast<std::size_t>(std::clamp(step, 0, 11))]);
        s_.edit.dataLength = textU16(s_.working, kTextLength);
        storeMore();
        dialog_.accept();
    }

    DateTimeRec sample_;
};

// The period's rows beside the date's: the unit of the count, the base
// object and the layouts its value is read in; its source group.
constexpr ControlRow kPeriodRows[] = {
    {0, Control::Group, "単位", {6, 112, 100, 38}},
    {kIdPeriodUnitFirst, Control::Radio, "日", {12, 122, 40, 12}, 7},
    {kIdPeriodUnitFirst + 1, Control::Radio, "月", {56, 122, 40, 12}, 7},
    {kIdPeriodUnitFirst + 2, Control::Radio, "年", {12, 134, 40, 12}, 7},
    {kIdPeriodUnitLast, Control::Radio, "時間", {56, 134, 40, 12}, 7},
    {0, Control::Label, "基準オブジェクト", {112, 114, 60, 10}},
    {kIdPeriodBase, Control::Number, "0", {174, 112, 24, 12}},
    {kIdPeriodBasePick, Control::Button, "...", {200, 112, 14, 12}},
    {0, Control::Label, "日付の形式", {112, 128, 44, 10}},
    {kIdPeriodDateLayout, Control::DropList, "", {112, 138, 100, 12}},
    {0, Control::Label, "時刻の形式", {112, 152, 44, 10}},
    {kIdPeriodTimeLayout, Control::DropList, "", {112, 162, 100, 12}},
};
// The same description lays out the source rows and sets up SourceControls, so both agree on the
// controls. Radio group 8 keeps clear of 1, 2 and 7 used by the other rows.
constexpr SourceGroup kPeriodSources{.origin = {6, 178}, .radioGroup = 8, .withCombine = false};
const DialogTemplate& periodTemplate()
{
    // The template refers to these rows, so they are built before it and both live until the
    // program ends.
    static const std::vector<ControlRow> rows = withSourceGroup(joinedRows(kDateRows, kPeriodRows), kPeriodSources);
    static const DialogTemplate t{"DIALOG_PERIOD", "期間", {218, 250}, rows};
    return t;
}

// A date counted from a base. The base class has built the whole dialog, source group included,
// before sources_ is set up on it; that order is needed because sources_ works with the finished
// controls.
class PeriodDialog : public DateDialog {
public:
    PeriodDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                 labelformat::FormatMessages& messages, const DateTimeRec& sample)
        : DateDialog(owner, runner, sub, w, s, messages, sample, periodTemplate()),
          sources_(dialog_, s_, kPeriodSources, sourceHooks())
    {
        // Replaces the 304 that the base constructor has just set.
        helpContext_ = 305;
        const std::string& rec = s_.working;
        ui::checkRadio(
            &dialog_, kIdPeriodUnitFirst, kIdPeriodUnitLast,
            kIdPeriodUnitFirst + static_cast<int>((textU32(rec, kTextFlags) & kPeriodUnitMask) >> kPeriodUnitShift));
        fillLayouts(kIdPeriodDateLayout, periodDateLayouts(), static_cast<std::uint8_t>(rec[kPeriodDateLayout]));
        fillLayouts(kIdPeriodTimeLayout, periodTimeLayouts(), static_cast<std::uint8_t>(rec[kPeriodTimeLayout]));
        sources_.show();
        setItemInt(&dialog_, kIdPeriodBase, textU16(rec, kPeriodBase));
        // Runs last because it reads the base number from its field and may override the rounding
        // choice loaded by the base class.
        followBase();
    }

private:
    // Called from the initializer list, so it may use base class members but not sources_. The
    // third hook passes the session's own refer number, which the sub-dialog can change in place.
    // The fourth is empty, as the group has no combine part.
    SourceControls::Hooks sourceHooks()
    {
        QDialog* d = &dialog_;
        return {.open = {[this, d] { return sub_.periodCount(d, s_); },
                         [this, d] { return sub_.periodInput(d, s_); },
                         [this, d] { return sub_.referNumber(d, s_, s_.edit.referObject); },
                         {}}};
    }
    void fillLayouts(int id, std::span<const char* const> texts, std::uint8_t stored)
    {
        auto* box = qobject_cast<QComboBox*>(ui::dialogItem(&dialog_, id));
        for (const char* t : texts) box->addItem(QString::fromUtf8(t));
        // A stored index beyond the list shows the first layout: with 5 entries a stored 5 becomes
        // 0.
        box->setCurrentIndex(stored < texts.size() ? stored : 0);
    }
    // The record keeps the base in 16 bits. Clamping makes 70000 into 65535, where a plain cast
    // would wrap it to 4464, a different object.
    int base() { return std::clamp(itemInt(&dialog_, kIdPeriodBase), 0, 0xFFFF); }
    // A date counted from another object's value is never rounded.
    void followBase()
    {
        const bool counted = base() != 0;
        // The earlier rounding choice is not remembered: when the base goes back to 0 the radios
        // are enabled again but stay on no rounding until the user picks another.
        if (counted) ui::checkRadio(&dialog_, kIdDateRoundFirst, kIdDateRoundLast, kIdDateRoundFirst);
        for (int id = kIdDateRoundFirst; id <= kIdDateRoundLast; ++id) ui::enableItem(&dialog_, id, !counted);
        if (counted)
            ui::enableItem(&dialog_, kIdDateStep, false);
        else
            enableStep();
    }
    void ownCommand(int id) override
    {
        // The source group gets the first look at a command; what it does not take goes on to the
        // base picker and then to the date's own buttons.
        if (sources_.command(id)) return;
        if (id == kIdPeriodBasePick) {
            // The current base is the picker's starting value and is overwritten with the object
            // chosen; on cancel the field keeps its number.
            auto object = static_cast<std::uint16_t>(base());
            if (sub_.referNumber(&dialog_, s_, object)) setItemInt(&dialog_, kIdPeriodBase, object);
            return followBase();
        }
        DateDialog::ownCommand(id);
    }
    void changedField(int id) override
    {
        if (id == kIdPeriodBase) followBase();
    }
    void storeMore() override
    {
        std::string& rec = s_.working;
        const auto unit = static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdPeriodUnitFirst, kIdPeriodUnitLast));
        // The unit shares its word with the alignment that accept has just written, so the other
        // bits are kept.
        setTextU32(rec, kTextFlags, (textU32(rec, kTextFlags) & ~kPeriodUnitMask) | (unit << kPeriodUnitShift));
        setTextU16(rec, kPeriodBase, static_cast<std::uint16_t>(base()));
        // Accept has already stored the rounding radio; a counted date gets 0 here whatever that
        // radio said.
        if (base() != 0) rec[kDateRounding] = 0;
        auto selected = [this](int id) {
            // Without a selection the index may be missing or -1; both are stored as layout 0.
            return static_cast<std::uint8_t>(std::max(ui::comboSelection(&dialog_, id).value_or(0), 0));
        };
        setTextU8(rec, kPeriodDateLayout, selected(kIdPeriodDateLayout));
        setTextU8(rec, kPeriodTimeLayout, selected(kIdPeriodTimeLayout));
    }

    SourceControls sources_;
};

}  // namespace

DialogResult runDateDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                           labelformat::FormatMessages& messages, const DateTimeRec& sample)
{
    // The first runner goes to the helper that shows the dialog, while the arguments from owner on
    // are passed to the dialog's constructor.
    return runObjectDialog<DateDialog>(runner, owner, runner, sub, w, s, messages, sample);
}

DialogResult runPeriodDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages, const DateTimeRec& sample)
{
    return runObjectDialog<PeriodDialog>(runner, owner, runner, sub, w, s, messages, sample);
}

bool runTimeDialog(QWidget* owner, DialogRunner& runner, std::string& format, std::uint8_t charset,
                   const DateTimeRec& sample, labelformat::FormatMessages& messages)
{
    TimeDialog d(owner, format, charset, sample, messages);
    // True means that the format was replaced, by an empty one too if the user agreed to that. On
    // false the caller's string is unchanged, and editFormat relies on this to leave the record
    // alone.
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

}  // namespace designer::app
