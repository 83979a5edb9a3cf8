/*
 * Lets the user edit the font part of a text record, writing each change straight into the
 * caller's string while a sample redraws from the same bytes. Opening the dialog loads the
 * controls from the record with callbacks muted; after that, clicks and list picks go through
 * command and handle, typed text through edited and editedField, and a true result repaints the
 * sample. Cancel does not restore the record, so the caller passes a working copy and keeps it
 * only when runFontDialog returns true.
 */
#include "font_dialog.h"

#include "designer/font_preview.h"
#include "designer/frame.h"
#include "designer/text_object.h"
#include "platform/gdi/font_lists.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <QComboBox>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstring>

namespace designer::app {

namespace {

namespace ui = platform::ui;

// The byte of a record that, set to 255, keeps the turn as it is.
constexpr std::size_t kTextTurnLocked = 85;
// The turn is the low two bits of the rotation word, in quarter turns: 0x0105 & 3 is 1, which
// selects 90°. The other bits must survive a change.
constexpr std::uint32_t kTurnMask = 3;

// The turn radios are found by adding 0-3 to kIdFontTurnFirst, so their ids have to stay
// consecutive and in this order.
constexpr ControlRow kFontRows[] = {
    {0, Control::Label, "フォント名", {6, 6, 50, 10}},
    {kIdFontFace, Control::Combo, "", {6, 18, 120, 14}},
    {0, Control::Label, "サイズ", {132, 6, 40, 10}},
    {kIdFontSize, Control::Combo, "", {132, 18, 40, 14}},
    {0, Control::Label, "文字セット", {178, 6, 60, 10}},
    {kIdFontCharset, Control::DropList, "", {178, 18, 88, 14}},
    {0, Control::Group, "回転", {6, 36, 120, 28}},
    {kIdFontTurnFirst, Control::Radio, "0°", {10, 48, 26, 12}, 1},
    {kIdFontTurnFirst + 1, Control::Radio, "90°", {38, 48, 28, 12}, 1},
    {kIdFontTurnFirst + 2, Control::Radio, "180°", {66, 48, 30, 12}, 1},
    {kIdFontTurnLast, Control::Radio, "270°", {96, 48, 30, 12}, 1},
    {kIdFontBold, Control::Check, "太字", {132, 38, 40, 12}},
    {kIdFontItalic, Control::Check, "斜体", {132, 52, 40, 12}},
    {kIdFontReverse, Control::Check, "反転", {178, 38, 40, 12}},
    {kIdFontVertical, Control::Check, "縦書き", {178, 52, 44, 12}},
    {kIdFontUnderline, Control::Check, "下線", {224, 38, 44, 12}},
    {kIdFontFrame, Control::Check, "文字枠", {224, 52, 44, 12}},
    {kIdFontStrike, Control::Check, "取消線", {224, 66, 44, 12}},
    {0, Control::Label, "横倍率 (%)", {6, 70, 50, 10}},
    {kIdFontWidthScale, Control::Number, "", {58, 68, 30, 12}},
    {0, Control::Label, "縦倍率 (%)", {6, 84, 50, 10}},
    {kIdFontHeightScale, Control::Number, "", {58, 82, 30, 12}},
    {0, Control::Label, "文字間隔 (mm)", {92, 70, 54, 10}},
    {kIdFontPitch, Control::Number, "", {148, 68, 30, 12}},
    {kIdFontPattern, Control::Check, "パターン", {92, 84, 50, 12}},
    {kIdFontPatternButton, Control::Button, "パターン...", {142, 84, 44, 12}},
    {kIdFontColourButton, Control::Button, "色...", {190, 84, 34, 12}},
    {kIdFontSwatch, Control::Frame, "", {228, 84, 38, 12}},
    {kIdFontPreviewFrame, Control::Frame, "", {6, 100, 260, 60}},
};
// The preview frame ends at unit 160 and the shared buttons start at 168 (186 less their row of
// 18); a taller frame needs a taller dialog.
constexpr DialogTemplate kFontTemplate{"DIALOG_FONT", "フォント", {272, 186}, kFontRows};

// The check boxes that stand for one flag each.
struct FlagCheck {
    int id;
    std::uint32_t flag;
};
// Read by init to tick the boxes and by handle to store a click. Vertical writing is listed for
// the first use only: handle catches its id earlier, because it changes the face name as well.
constexpr FlagCheck kFlagChecks[] = {
    {kIdFontReverse, kTextInverse},     {kIdFontBold, kTextBold},         {kIdFontItalic, kTextItalic},
    {kIdFontPattern, kTextPattern},     {kIdFontFrame, kTextBox},         {kIdFontStrike, kTextStrike},
    {kIdFontUnderline, kTextUnderline}, {kIdFontVertical, kTextVertical},
};
// Marks the second and third text renderers do not draw.
constexpr std::array<int, 3> kMarkChecks{kIdFontFrame, kIdFontStrike, kIdFontUnderline};

// The sample window inside the preview frame.
class FontPreview : public QWidget {
public:
    // Keeps references, not copies, so a plain update() shows the record as it is now. Both
    // objects have to outlive the widget.
    FontPreview(QWidget* parent, const std::string& working, const Workspace& w)
        : QWidget(parent), working_(working), w_(w)
    {
        setObjectName(kFontPreviewClass);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, PaintFontPreviewFnV(working_, width(), height(), w_.doc.header().formatFlags, w_.density));
    }

private:
    const std::string& working_;
    const Workspace& w_;
};

// Holds the dialog and the reference to the record for one run. The callbacks given to buildDialog
// capture this, so the object must stay in place while its controls can signal.
class FontDialog {
public:
    FontDialog(QWidget* owner, FontLists& fonts, const Workspace& w, std::string& working, bool textLike,
               const FontDialogHooks& hooks)
        : dialog_(owner), fonts_(fonts), w_(w), rec_(working), textLike_(textLike), hooks_(hooks)
    {
        buildDialog(
            dialog_, kFontTemplate, [this](int id) { command(id); }, [this](int id) { edited(id); });
        // A short record is padded with zeros before init, which reads and writes at fixed offsets
        // without checking the length.
        if (rec_.size() < kTextRecordSize) rec_.resize(kTextRecordSize, '\0');
        init();
    }
    QDialog& dialog() { return dialog_; }

private:
    std::uint32_t flags() const { return textU32(rec_, kTextFlags); }
    // Rewrites the whole flags word but changes only the given bits.
    void setFlag(std::uint32_t flag, bool on) { setTextU32(rec_, kTextFlags, on ? flags() | flag : flags() & ~flag); }
    std::string face() const { return textFace(rec_); }
    void setFace(const std::string& cp932)
    {
        // Clearing the area first leaves no tail of a longer old name, and copying at most
        // kTextFaceArea - 1 bytes keeps a closing zero.
        std::memset(rec_.data() + kTextFace, 0, kTextFaceArea);
        std::memcpy(rec_.data() + kTextFace, cp932.data(), std::min(cp932.size(), kTextFaceArea - 1));
    }
    // Null if the id is not a combo box; callers use the result unchecked, so pass only ids of
    // Combo or DropList rows.
    QComboBox* combo(int id) { return qobject_cast<QComboBox*>(ui::dialogItem(&dialog_, id)); }

    // The face's sets by script name; a set the face lacks becomes its
    // first one.
    void fillCharsets()
    {
        // Clearing, adding and selecting each signal a new row, which would come back as a command
        // and overwrite the record's set. Callers therefore raise initialising_ around this call,
        // and have the face stored beforehand.
        QComboBox* box = combo(kIdFontCharset);
        box->clear();
        const std::vector<std::uint8_t> sets = fonts_.EnumFaceCharsetsFnV(face());
        std::uint8_t set = static_cast<std::uint8_t>(rec_[kTextCharset]);
        int selected = -1;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            box->addItem(QString::fromStdString(charsetName(sets[i], interfaceLanguage())), sets[i]);
            if (sets[i] == set) selected = static_cast<int>(i);
        }
        // If the record holds 2 and the face offers 0 and 1, row 0 is selected and 0 is written
        // back below, so merely opening the dialog can change the record. With no sets at all the
        // stored value stays.
        if (selected < 0 && !sets.empty()) {
            selected = 0;
            set = sets[0];
        }
        box->setCurrentIndex(selected);
        setTextU8(rec_, kTextCharset, set);
    }
    void showFace()
    {
        QComboBox* box = combo(kIdFontFace);
        std::string shown = face();
        // The '@' that marks a vertical face is hidden from the box only; the record keeps it.
        if (!shown.empty() && shown[0] == '@') shown.erase(0, 1);
        const QString text = QString::fromStdString(platform::text::utf8(shown));
        const int at = box->findText(text, Qt::MatchExactly);
        // Selecting row -1 empties the edit line, so a name that is not listed has to be put in
        // afterwards.
        box->setCurrentIndex(at);
        if (at < 0) box->setEditText(text);  // a stored face that is not installed
    }
    void showSize()
    {
        // Stored in tenths: 105 shows as "10.5", 120 as "12". Setting the text instead of a row
        // allows sizes the list lacks.
        const int size = textU16(rec_, kTextSize);
        const std::string text =
            size % 10 ? QString::asprintf("%.1f", size / 10.0).toStdString() : std::to_string(size / 10);
        combo(kIdFontSize)->setEditText(QString::fromStdString(text));
    }
    void enableColour()
    {
        const bool colour = w_.colourOutput;
        ui::enableItem(&dialog_, kIdFontColourButton, colour);
        ui::enableItem(&dialog_, kIdFontPattern, colour && textLike_);
        // Depends on the pattern flag too, so handle calls this again after the pattern box is
        // clicked.
        ui::enableItem(&dialog_, kIdFontPatternButton, colour && textLike_ && (flags() & kTextPattern));
    }
    void paintSwatch()
    {
        const std::uint32_t c = textU32(rec_, kTextColour);
        QWidget* swatch = ui::dialogItem(&dialog_, kIdFontSwatch);
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        // Red is in the low byte: 0x0000FF paints red and 0xFF0000 blue.
        p.setColor(QPalette::Window, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        swatch->setPalette(p);
    }

    void init()
    {
        // The first item added to an empty list becomes current and signals; unmuted, that would
        // replace the record's face or size with the first one listed.
        initialising_ = true;
        QComboBox* faces = combo(kIdFontFace);
        for (const std::string& f : fonts_.faceBox()) faces->addItem(QString::fromStdString(platform::text::utf8(f)));
        fillCharsets();
        for (int size : kFontSizes) combo(kIdFontSize)->addItem(QString::number(size));
        // Has to follow the filling of both lists, which leaves their first rows showing.
        showFace();
        showSize();
        ui::checkRadio(&dialog_, kIdFontTurnFirst, kIdFontTurnLast,
                       kIdFontTurnFirst + static_cast<int>(textU16(rec_, kTextRotation) & kTurnMask));
        for (const FlagCheck& c : kFlagChecks) ui::checkItem(&dialog_, c.id, flags() & c.flag);
        const bool laterRenderer = w_.doc.header().formatFlags & (kFormatThirdRenderer | kFormatSecondRenderer);
        // Only disables the boxes; flags already set stay ticked and stored.
        for (int id : kMarkChecks) ui::enableItem(&dialog_, id, !laterRenderer);
        setItemInt(&dialog_, kIdFontWidthScale, textU16(rec_, kTextWidthScale));
        setItemInt(&dialog_, kIdFontHeightScale, textU16(rec_, kTextHeightScale));
        // The pitch is signed though stored in an unsigned word: 0xFFFB is -5 and shows as "-0.5".
        setItemMm(&dialog_, kIdFontPitch, static_cast<std::int16_t>(textU16(rec_, kTextCharPitch)));
        // Only the boxes are unticked here; the record's own flag bits are not touched.
        if (!textLike_) {
            // A caption: no reverse, pattern, vertical writing or marks.
            for (int id : {kIdFontReverse, kIdFontPattern, kIdFontVertical}) ui::checkItem(&dialog_, id, false);
            for (int id : {kIdFontReverse, kIdFontPattern, kIdFontPatternButton, kIdFontVertical, kIdFontFrame,
                           kIdFontStrike, kIdFontUnderline})
                ui::enableItem(&dialog_, id, false);
        }
        enableColour();
        if (static_cast<std::uint8_t>(rec_[kTextTurnLocked]) == 255)
            for (int id = kIdFontTurnFirst; id <= kIdFontTurnLast; ++id) ui::enableItem(&dialog_, id, false);
        paintSwatch();
        const QRect frame = ui::itemRect(&dialog_, kIdFontPreviewFrame).value_or(QRect());
        // Created after the frame, so it stacks above it; the inset of 2 pixels leaves the sunken
        // border visible.
        preview_ = new FontPreview(&dialog_, rec_, w_);
        preview_->setGeometry(frame.adjusted(2, 2, -2, -2));
        initialising_ = false;
    }

    // A whole number typed above 0, else nothing.
    std::optional<int> positive(int id)
    {
        // Text that is not a number reads as 0 and so gives nothing too; the record then keeps its
        // last good value while the field is emptied and retyped.
        const int v = itemInt(&dialog_, id);
        return v > 0 ? std::optional<int>(v) : std::nullopt;
    }

    // Receives button clicks and list selections. OK adds the face to the recent list before
    // closing; cancel leaves both that list and the record as they are.
    void command(int id)
    {
        if (initialising_) return;
        if (id == kIdOk) {
            fonts_.AddFontMruFnV(face());
            return dialog_.accept();
        }
        if (id == kIdCancel) return dialog_.reject();
        if (handle(id)) preview_->update();
    }
    // False when the command changed nothing the sample shows.
    bool handle(int id)
    {
        switch (id) {
            case kIdFontFace: {
                const int at = combo(kIdFontFace)->currentIndex();
                // No row is current. A face name merely typed does not reach the record, since
                // editedField has no case for it either.
                if (at < 0) return false;
                std::string chosen = platform::text::cp932(combo(kIdFontFace)->itemText(at).toStdString());
                // With vertical writing on, the new face takes its vertical name at once, so flag
                // and stored name stay in step.
                if (flags() & kTextVertical) fonts_.GetVerticalFaceFnV(chosen);
                setFace(chosen);
                // A face chosen brings its own script (Japanese for a
                // Japanese face), not the set the last face had.
                if (!fonts_.EnumFaceCharsetsFnV(chosen).empty())
                    setTextU8(rec_, kTextCharset, fonts_.GetFaceCharsetFnUB(chosen));
                // The refill must not return here as charset commands. Resetting to false is right
                // because command lets nothing through while the flag is up.
                initialising_ = true;
                fillCharsets();
                initialising_ = false;
                return true;
            }
            case kIdFontCharset: {
                const QVariant set = combo(kIdFontCharset)->currentData();
                // An empty or unselected list has no data, and the stored set is kept.
                if (!set.isValid()) return false;
                setTextU8(rec_, kTextCharset, static_cast<std::uint8_t>(set.toUInt()));
                return true;
            }
            case kIdFontSize: {
                const int at = combo(kIdFontSize)->currentIndex();
                if (at < 0) return false;
                // The row number indexes kFontSizes directly, so init must add the sizes in that
                // order, with nothing before them. A row of 12 stores 120.
                setTextU16(rec_, kTextSize, static_cast<std::uint16_t>(kFontSizes[static_cast<std::size_t>(at)] * 10));
                return true;
            }
            case kIdFontVertical: {
                const bool on = ui::itemChecked(&dialog_, id).value_or(false);
                std::string f = face();
                // Compares the box with the flag still in the record, so the flag is set only
                // after the name has been worked out. The name changes only on a real switch, and
                // turning off strips just a leading '@'.
                if (on && !(flags() & kTextVertical)) {
                    fonts_.GetVerticalFaceFnV(f);
                } else if (!on && (flags() & kTextVertical) && !f.empty() && f[0] == '@') {
                    f.erase(0, 1);
                }
                setFlag(kTextVertical, on);
                setFace(f);
                return true;
            }
            case kIdFontPatternButton:
                // The hook gets the record itself and may write to it; whether it did is not
                // reported, so the sample is repainted regardless.
                if (hooks_.pattern) hooks_.pattern(&dialog_, rec_);
                return true;
            case kIdFontColourButton:
                if (hooks_.colour) hooks_.colour(&dialog_, rec_);
                paintSwatch();
                return true;
            default:
                break;
        }
        if (id >= kIdFontTurnFirst && id <= kIdFontTurnLast) {
            const std::uint16_t turn = textU16(rec_, kTextRotation);
            // Replaces the two turn bits alone: 0x0104 with 270° chosen becomes 0x0107.
            setTextU16(rec_, kTextRotation, static_cast<std::uint16_t>((turn & ~kTurnMask) | (id - kIdFontTurnFirst)));
            return true;
        }
        for (const FlagCheck& c : kFlagChecks)
            if (c.id == id) {
                setFlag(c.flag, ui::itemChecked(&dialog_, id).value_or(false));
                if (id == kIdFontPattern) enableColour();
                return true;
            }
        return false;
    }

    // Runs at each change of text, so half-typed values arrive here and editedField has to turn
    // down those it can't store.
    void edited(int id)
    {
        if (initialising_) return;
        if (editedField(id)) preview_->update();
    }
    bool editedField(int id)
    {
        switch (id) {
            case kIdFontWidthScale:
            case kIdFontHeightScale: {
                const std::optional<int> v = positive(id);
                if (!v) return false;
                // Capped to fit the 16-bit field: 70000 is stored as 65535.
                setTextU16(rec_, id == kIdFontWidthScale ? kTextWidthScale : kTextHeightScale,
                           static_cast<std::uint16_t>(std::min(*v, 0xFFFF)));
                return true;
            }
            case kIdFontPitch:
                // Unlike the scales, an empty or unreadable pitch stores 0. The limits are ±100.0
                // mm, and "-0.5" becomes -5, stored as 0xFFFB.
                setTextU16(rec_, kTextCharPitch,
                           static_cast<std::uint16_t>(static_cast<std::int16_t>(itemMm(&dialog_, id, -1000, 1000))));
                return true;
            // Handles sizes typed by hand, and a pick of the row already current, which changes
            // the text but not the index. "10.5" stores 105; unreadable, zero or oversized input
            // leaves the old size.
            case kIdFontSize: {
                bool ok = false;
                const double points = combo(kIdFontSize)->currentText().trimmed().toDouble(&ok);
                const long tenths = ok ? std::lround(points * 10.0) : 0;
                if (tenths <= 0 || tenths > 0xFFFF) return false;
                setTextU16(rec_, kTextSize, static_cast<std::uint16_t>(tenths));
                return true;
            }
            default:
                return false;
        }
    }

    QDialog dialog_;
    FontLists& fonts_;
    const Workspace& w_;
    std::string& rec_;
    bool textLike_;
    const FontDialogHooks& hooks_;
    // Owned by dialog_ as its child. Null until the end of init, which is safe only because
    // callbacks return early while initialising_ is set.
    FontPreview* preview_ = nullptr;
    bool initialising_ = false;
};

}  // namespace

// Any result but Accepted gives false, yet working may already hold edits, and can have been
// padded or given another charset just by opening.
bool runFontDialog(QWidget* owner, DialogRunner& runner, FontLists& fonts, const Workspace& w, std::string& working,
                   bool textLike, const FontDialogHooks& hooks)
{
    FontDialog d(owner, fonts, w, working, textLike, hooks);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

}  // namespace designer::app
