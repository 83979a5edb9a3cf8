#include "string_dialog.h"

#include "source_controls.h"

#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgSingleByteFace = 50052, kMsgEmptyText = 50014;
constexpr int kYes = 6;

enum : int {
    kIdCharFirst = 19302,  // alphanumeric, double-byte, numeric
    kIdCharLast = 19304,
    kIdAlignFirst = 19312,
    kIdAlignLast = 19316,
    kIdFont = 19317,
    kIdCharsPerLine = 19319,
    kIdLinePitch = 19320,
    kIdEnlarge = 19321,
    kIdBlockFirst = 19322,
    kIdBlockLast = 19325,
    kIdStretch = 19334,
};

constexpr ControlRow kStringRows[] = {
    {0, Control::Label, "データ長", {180, 8, 40, 12}},
    {kIdDataLength, Control::Label, "0", {224, 8, 30, 12}},
    {0, Control::Group, "文字種", {180, 24, 90, 66}},
    {kIdCharFirst, Control::Radio, "英数字", {186, 36, 80, 12}, 2},
    {kIdCharFirst + 1, Control::Radio, "全角文字", {186, 52, 80, 12}, 2},
    {kIdCharLast, Control::Radio, "数字", {186, 68, 80, 12}, 2},
    {0, Control::Group, "配置", {6, 94, 168, 90}},
    {kIdAlignFirst, Control::Radio, "指定位置", {12, 106, 70, 12}, 3},
    {kIdAlignFirst + 1, Control::Radio, "左寄せ", {12, 120, 70, 12}, 3},
    {kIdAlignFirst + 2, Control::Radio, "中央", {12, 134, 70, 12}, 3},
    {kIdAlignFirst + 3, Control::Radio, "右寄せ", {12, 148, 70, 12}, 3},
    {kIdAlignLast, Control::Radio, "均等割付", {12, 162, 70, 12}, 3},
    {kIdStretch, Control::Check, "枠に合わせて伸ばす", {90, 106, 80, 12}},
    {0, Control::Group, "複数行", {180, 94, 90, 120}},
    {0, Control::Label, "1行の文字数", {186, 106, 50, 12}},
    {kIdCharsPerLine, Control::Number, "0", {238, 106, 28, 12}},
    {0, Control::Label, "行間 (mm)", {186, 120, 50, 12}},
    {kIdLinePitch, Control::Number, "0.0", {238, 120, 28, 12}},
    {kIdEnlarge, Control::Check, "行数が少ないとき拡大", {186, 134, 80, 12}},
    {kIdBlockFirst, Control::Radio, "先頭揃え", {186, 148, 80, 12}, 4},
    {kIdBlockFirst + 1, Control::Radio, "中央揃え", {186, 160, 80, 12}, 4},
    {kIdBlockFirst + 2, Control::Radio, "末尾揃え", {186, 172, 80, 12}, 4},
    {kIdBlockLast, Control::Radio, "均等揃え", {186, 184, 80, 12}, 4},
    {kIdPrinted, Control::Check, "印刷する", {6, 190, 80, 12}},
    {kIdFont, Control::Button, "フォント...", {90, 190, 40, 12}},
    {kIdPosition, Control::Button, "位置...", {134, 190, 40, 12}},
};
constexpr SourceGroup kStringSources{.origin = {6, 4}, .radioGroup = 1};
const DialogTemplate& stringTemplate()
{
    static const std::vector<ControlRow> rows = withSourceGroup(kStringRows, kStringSources);
    static const DialogTemplate t{"DIALOG_STRING", "文字列", {276, 240}, rows};
    return t;
}

constexpr ControlRow kFixRows[] = {
    {0, Control::Label, "固定データ", {6, 4, 120, 12}},
    {kIdFixText, Control::MultiLineEdit, "", {6, 18, 228, 60}},
};
constexpr DialogTemplate kFixTemplate{"DIALOG_FIX", "固定データ", {240, 104}, kFixRows, false};

// The controls that only mean something with several lines.
constexpr std::array<int, 6> kLineControls{kIdLinePitch,      kIdEnlarge,        kIdBlockFirst,
                                           kIdBlockFirst + 1, kIdBlockFirst + 2, kIdBlockLast};

class StringDialog : public ObjectDialog {
public:
    StringDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                 labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages), sources_(dialog_, s_, kStringSources, sourceHooks())
    {
        helpContext_ = 301;
        buildDialog(
            dialog_, stringTemplate(), [this](int id) { command(id); }, [this](int id) { changed(id); });
        init();
    }

private:
    SourceControls::Hooks sourceHooks()
    {
        SourceControls::Hooks hooks = textSourceHooks(dialog_, sub_, s_);
        hooks.changed = [this] {
            s_.edit.dataLength = sourceDataLength(s_.edit, w_.doc);
            setItemInt(&dialog_, kIdDataLength, s_.edit.dataLength);
            showCharType();
        };
        return hooks;
    }
    void showCharType()
    {
        const int index = std::min((s_.edit.flags & kCharTypeMask) >> 5, 2);
        ui::checkRadio(&dialog_, kIdCharFirst, kIdCharLast, kIdCharFirst + index);
    }
    void enableLines(bool on)
    {
        for (int id : kLineControls) ui::enableItem(&dialog_, id, on);
    }

    void init()
    {
        const std::uint32_t flags = textU32(s_.working, kTextFlags);
        ui::checkItem(&dialog_, kIdPrinted, s_.edit.flags & kEntryPrinted);
        showCharType();
        ui::checkRadio(&dialog_, kIdAlignFirst, kIdAlignLast,
                       kIdAlignFirst + std::min<int>((flags & kTextAlignMask) >> kTextAlignShift, 4));
        sources_.show();
        ui::checkRadio(&dialog_, kIdBlockFirst, kIdBlockLast,
                       kIdBlockFirst + static_cast<int>((flags & kTextBlockMask) >> kTextBlockShift));
        ui::checkItem(&dialog_, kIdStretch, flags & kTextStretch);
        ui::checkItem(&dialog_, kIdEnlarge, flags & kTextEnlarge);
        setItemInt(&dialog_, kIdDataLength, s_.edit.dataLength);
        const int perLine = textU16(s_.working, kTextCharsPerLine);
        setItemInt(&dialog_, kIdCharsPerLine, perLine);
        setItemMm(&dialog_, kIdLinePitch, static_cast<std::int16_t>(textU16(s_.working, kTextLinePitch)));
        enableLines(perLine != 0);
    }

    void ownCommand(int id) override
    {
        if (sources_.command(id)) return;
        if (id >= kIdCharFirst && id <= kIdCharLast)
            s_.edit.flags = static_cast<std::uint16_t>((s_.edit.flags & ~kCharTypeMask) | ((id - kIdCharFirst) << 5));
        else if (id == kIdFont)
            openFontKeepingOnCancel(sub_, &dialog_, s_);
    }
    void changed(int id)
    {
        if (id == kIdCharsPerLine) enableLines(itemInt(&dialog_, kIdCharsPerLine) != 0);
    }

    void accept() override
    {
        if (!dataLengthAccepted(s_.edit.dataLength)) return;
        const bool doubleByte = ui::itemChecked(&dialog_, kIdCharFirst + 1).value_or(false);
        if (doubleByte && !charsetIsDoubleByte(static_cast<std::uint8_t>(s_.working[kTextCharset])) &&
            messages_.confirm(kMsgSingleByteFace, {}, 0) != kYes)
            return;
        takePrinted();
        std::uint32_t flags = textU32(s_.working, kTextFlags);
        flags &= ~(kTextStretch | kTextEnlarge | kTextAlignMask | kTextBlockMask);
        if (ui::itemChecked(&dialog_, kIdStretch).value_or(false)) flags |= kTextStretch;
        if (ui::itemChecked(&dialog_, kIdEnlarge).value_or(false)) flags |= kTextEnlarge;
        flags |= static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdAlignFirst, kIdAlignLast)) << kTextAlignShift;
        flags |= static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdBlockFirst, kIdBlockLast)) << kTextBlockShift;
        setTextU32(s_.working, kTextFlags, flags);
        setTextU16(s_.working, kTextCharsPerLine,
                   static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdCharsPerLine), 0, 0xFFFF)));
        setTextU16(s_.working, kTextLinePitch,
                   static_cast<std::uint16_t>(static_cast<std::int16_t>(itemMm(&dialog_, kIdLinePitch, -1000, 1000))));
        dialog_.accept();
    }

    SourceControls sources_;
};

bool onlyBlanks(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

void openFontKeepingOnCancel(SubDialogs& sub, QWidget* owner, EditSession& s)
{
    const std::string kept = s.working;
    if (!sub.font(owner, s)) s.working = kept;
}

bool charsetIsDoubleByte(std::uint8_t charset)
{
    // Shift JIS, Hangul, Johab, GB 2312 and Big5.
    constexpr std::uint8_t kDoubleByte[] = {128, 129, 130, 134, 136};
    return std::find(std::begin(kDoubleByte), std::end(kDoubleByte), charset) != std::end(kDoubleByte);
}

std::string cutCp932(std::string text, std::size_t most)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[at]);
        const std::size_t width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (at + width > most) break;
        at += width;
    }
    text.resize(std::min(at, text.size()));
    return text;
}

DialogResult runStringDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages)
{
    return runObjectDialog<StringDialog>(runner, owner, runner, sub, w, s, messages);
}

bool runFixDialog(QWidget* owner, DialogRunner& runner, EditSession& s, labelformat::FormatMessages& messages)
{
    QDialog dialog(owner);
    std::string typed;
    buildDialog(dialog, kFixTemplate, [&](int id) {
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        std::string text = platform::text::cp932(ui::itemText(&dialog, kIdFixText).value_or(""));
        std::string joined;
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] == '\r') continue;
            if (text[at] == '\n')
                joined += "^R";
            else
                joined += text[at];
        }
        joined = cutCp932(joined, sizeof s.edit.fixedText - 1);
        if (onlyBlanks(joined) && messages.confirm(kMsgEmptyText, {}, 0) != kYes) return;
        typed = joined;
        dialog.accept();
    });
    ui::setItemText(&dialog, kIdFixText,
                    platform::text::utf8(std::string(s.edit.fixedText, strnlen(s.edit.fixedText, 300))));
    if (runner.exec(dialog) != QDialog::Accepted) return false;
    std::memset(s.edit.fixedText, 0, sizeof s.edit.fixedText);
    std::memcpy(s.edit.fixedText, typed.data(), typed.size());
    return true;
}

}  // namespace designer::app
