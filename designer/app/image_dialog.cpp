/*
 * Edits an image object and, in a second dialog, the path of its fixed picture. ImageDialog shows
 * the flags, turn, halftone and print size of the working record; shared source controls choose
 * between a fixed path, input and another object, and report back through hooks. A change of
 * source recalculates the data length and, for a fixed path, reads the picture's size into the
 * size fields. OK checks the data length first and then writes the record in place.
 * runFixImageDialog fills in the path and the embed choice after its own OK.
 */
#include "image_dialog.h"

#include "source_controls.h"

#include "designer/image_object.h"
#include "designer/image_size.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <algorithm>
#include <cstring>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgEmptyPath = 50014;
constexpr int kYes = 6;
constexpr const char* kPictureFilter = "画像ファイル|*.bmp *.gif *.jpg *.jpeg";

constexpr ControlRow kImageRows[] = {
    {kIdImageInvert, Control::Check, "反転", {6, 6, 60, 12}},
    {kIdImageMonochrome, Control::Check, "白黒に変換", {70, 6, 60, 12}},
    {kIdImageMirrorX, Control::Check, "左右反転", {134, 6, 60, 12}},
    {kIdImageMirrorY, Control::Check, "上下反転", {198, 6, 60, 12}},
    {0, Control::Group, "ハーフトーン", {6, 20, 252, 24}},
    {kIdImageHalftoneFirst, Control::Radio, "1", {12, 30, 40, 12}, 1},
    {kIdImageHalftoneFirst + 1, Control::Radio, "2", {72, 30, 40, 12}, 1},
    {kIdImageHalftoneFirst + 2, Control::Radio, "3", {132, 30, 40, 12}, 1},
    {kIdImageHalftoneLast, Control::Radio, "4", {192, 30, 40, 12}, 1},
    {0, Control::Group, "枠への合わせ方", {6, 46, 124, 62}},
    {kIdImageFitFirst, Control::Radio, "そのまま", {12, 56, 100, 12}, 2},
    {kIdImageFitFirst + 1, Control::Radio, "枠に合わせて伸縮", {12, 68, 100, 12}, 2},
    {kIdImageFitFirst + 2, Control::Radio, "縦横比を保って伸縮", {12, 80, 100, 12}, 2},
    {kIdImageFitLast, Control::Radio, "並べる", {12, 92, 100, 12}, 2},
    {0, Control::Group, "回転", {134, 46, 124, 38}},
    {kIdImageTurnFirst, Control::Radio, "0°", {140, 56, 50, 12}, 3},
    {kIdImageTurnFirst + 1, Control::Radio, "90°", {196, 56, 50, 12}, 3},
    {kIdImageTurnFirst + 2, Control::Radio, "180°", {140, 68, 50, 12}, 3},
    {kIdImageTurnLast, Control::Radio, "270°", {196, 68, 50, 12}, 3},
    {0, Control::Label, "画像の大きさ (mm)", {6, 112, 70, 10}},
    {kIdImageOwnWidth, Control::Label, "0.0", {80, 112, 30, 10}},
    {kIdImageOwnHeight, Control::Label, "0.0", {114, 112, 30, 10}},
    {0, Control::Label, "印刷する大きさ (mm)", {6, 126, 70, 10}},
    {kIdImagePrintWidth, Control::Edit, "0.0", {80, 124, 30, 12}},
    {kIdImagePrintHeight, Control::Edit, "0.0", {114, 124, 30, 12}},
    {0, Control::Label, "データ長", {150, 112, 40, 10}},
    {kIdDataLength, Control::Label, "0", {194, 112, 30, 10}},
    {kIdPrinted, Control::Check, "印刷する", {150, 126, 60, 12}},
    {kIdPosition, Control::Button, "位置...", {210, 126, 48, 12}},
};
// Radio groups 1 to 3 belong to the halftone, fit and turn buttons above, so the source radios
// need a number of their own.
constexpr SourceGroup kImageSources{.origin = {6, 142}, .radioGroup = 4, .withCombine = false};
const DialogTemplate& imageTemplate()
{
    static const std::vector<ControlRow> rows = withSourceGroup(kImageRows, kImageSources);
    static const DialogTemplate t{"DIALOG_IMAGE", "画像", {264, 222}, rows};
    return t;
}

constexpr ControlRow kFixImageRows[] = {
    {0, Control::Label, "画像ファイル", {6, 4, 120, 12}},
    {kIdFixText, Control::Edit, "", {6, 18, 200, 12}},
    {kIdFixImageBrowse, Control::Button, "参照...", {210, 18, 40, 12}},
    {kIdFixImageEmbed, Control::Check, "フォーマットに埋め込む", {6, 34, 120, 12}},
};
constexpr DialogTemplate kFixImageTemplate{"DIALOG_FIXIMAGE", "固定データ", {256, 72}, kFixImageRows, false};

// Stops at the first zero byte and reads at most the array size less one, so a text without a
// terminator does not run past the array. The bytes are CP932; callers that show the path or open
// the file convert it to UTF-8.
std::string pathOf(const ObjectEditRec& e)
{
    return std::string(e.fixedText, strnlen(e.fixedText, sizeof e.fixedText - 1));
}

class ImageDialog : public ObjectDialog {
public:
    ImageDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages),
          sources_(dialog_, s_, kImageSources, sourceHooks()),
          embedded_(textU32(s.working, kImageFlags) & kImageEmbed)
    {
        helpContext_ = 306;
        buildDialog(dialog_, imageTemplate(), [this](int id) { command(id); });
        const std::string& rec = s_.working;
        const std::uint32_t flags = textU32(rec, kImageFlags);
        ui::checkItem(&dialog_, kIdPrinted, s_.edit.flags & kEntryPrinted);
        ui::checkItem(&dialog_, kIdImageInvert, flags & kImageInvert);
        ui::checkItem(&dialog_, kIdImageMonochrome, flags & kImageMonochrome);
        ui::checkRadio(&dialog_, kIdImageFitFirst, kIdImageFitLast,
                       kIdImageFitFirst + static_cast<int>((flags & kImageFitMask) >> kImageFitShift));
        // Only the low two bits are used, so the button stays in range whatever is stored: 5 & 3 =
        // 1 shows 90°.
        ui::checkRadio(&dialog_, kIdImageTurnFirst, kIdImageTurnLast,
                       kIdImageTurnFirst + (textU16(rec, kImageRotation) & 3));
        setItemMm(&dialog_, kIdImagePrintWidth, textU16(rec, kImagePrintWidth));
        setItemMm(&dialog_, kIdImagePrintHeight, textU16(rec, kImagePrintHeight));
        // Must follow the setting of the monochrome box, since it reads the box and not the flags
        // to decide what is enabled.
        followMonochrome(flags);
        sources_.show();
        // An existing object shows its stored length; for a new one it is calculated from the
        // source and the embed choice.
        length_ = s_.isNew ? imageDataLength(s_.edit, embedded_, w_.doc) : s_.edit.dataLength;
        setItemInt(&dialog_, kIdDataLength, length_);
        // Opening the dialog must not overwrite the stored print size, hence false;
        // sourceChanged() passes true because the picture may be a new one.
        if ((s_.edit.kindSource & kSourceMask) == kSourceFixed && !pathOf(s_.edit).empty()) showOwnSize(false);
    }

private:
    // The openers go by position: fixed path, input, another object, and an empty one for the
    // combine source this dialog does not offer. They are handed over while the members are still
    // being initialised, so they capture this and read the state when called.
    SourceControls::Hooks sourceHooks()
    {
        QDialog* d = &dialog_;
        return {.open = {[this, d] { return fixedPath(d); },
                         [this, d] { return sub_.input(d, s_); },
                         [this, d] { return sub_.referNumber(d, s_, s_.edit.referObject); },
                         {}},
                .changed = [this] { sourceChanged(); }};
    }
    // Cancel of the path dialog restores the path and the embed choice.
    bool fixedPath(QDialog* d)
    {
        bool embedded = embedded_;
        if (!sub_.fixedImage(d, s_, embedded)) return false;
        embedded_ = embedded;
        return true;
    }
    // The order counts: a source other than the fixed path drops the embed choice first, because
    // the length calculated next depends on it.
    void sourceChanged()
    {
        const bool fixed = (s_.edit.kindSource & kSourceMask) == kSourceFixed;
        if (!fixed) embedded_ = false;
        length_ = imageDataLength(s_.edit, embedded_, w_.doc);
        setItemInt(&dialog_, kIdDataLength, length_);
        if (fixed && !pathOf(s_.edit).empty()) showOwnSize(true);
    }
    // The picture's own size; with toPrint the size to print follows it.
    void showOwnSize(bool toPrint)
    {
        ImageSize size;
        // Without a size the fields keep what they show, the print size included.
        if (GetImageSizeFnSW(platform::text::utf8(pathOf(s_.edit)), w_.density, size, messages_) != 0) return;
        setItemMm(&dialog_, kIdImageOwnWidth, size.width);
        setItemMm(&dialog_, kIdImageOwnHeight, size.height);
        if (!toPrint) return;
        setItemMm(&dialog_, kIdImagePrintWidth, size.width);
        setItemMm(&dialog_, kIdImagePrintHeight, size.height);
    }
    // Mirroring and halftones mean something only for a black-and-white
    // picture.
    void followMonochrome(std::uint32_t flags)
    {
        const bool on = ui::itemChecked(&dialog_, kIdImageMonochrome).value_or(false);
        for (int id : {kIdImageMirrorX, kIdImageMirrorY}) ui::enableItem(&dialog_, id, on);
        for (int id = kIdImageHalftoneFirst; id <= kIdImageHalftoneLast; ++id) ui::enableItem(&dialog_, id, on);
        // With the box checked, mirroring and halftone come from the record, not from what was
        // chosen before the box was cleared. With it clear they fall to off and the first
        // halftone, and accept() then stores those.
        ui::checkItem(&dialog_, kIdImageMirrorX, on && (flags & kImageMirrorX));
        ui::checkItem(&dialog_, kIdImageMirrorY, on && (flags & kImageMirrorY));
        // A stored halftone of 9 is held to 3, the fourth radio.
        const int halftone = on ? std::min<int>(static_cast<std::uint8_t>(s_.working[kImageHalftone]), 3) : 0;
        ui::checkRadio(&dialog_, kIdImageHalftoneFirst, kIdImageHalftoneLast, kIdImageHalftoneFirst + halftone);
    }
    void ownCommand(int id) override
    {
        if (sources_.command(id)) return;
        if (id == kIdImageMonochrome) followMonochrome(textU32(s_.working, kImageFlags));
    }
    void accept() override
    {
        // Has to come before the first write, because rec is the session's own record and a
        // refusal must leave it unchanged.
        if (!dataLengthAccepted(length_)) return;
        std::string& rec = s_.working;
        constexpr CheckBit kBoxes[] = {{kIdImageInvert, kImageInvert},
                                       {kIdImageMonochrome, kImageMonochrome},
                                       {kIdImageMirrorX, kImageMirrorX},
                                       {kIdImageMirrorY, kImageMirrorY}};
        // The fit field and the embed bit have no box in kBoxes, so they are cleared here and set
        // again below from the radios and embedded_. Left in, an old fit of 1 combined with a new
        // 2 would read as 3.
        std::uint32_t flags =
            withCheckedBits(&dialog_, textU32(rec, kImageFlags) & ~(kImageFitMask | kImageEmbed), kBoxes);
        if (embedded_) flags |= kImageEmbed;
        flags |= static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdImageFitFirst, kIdImageFitLast))
                 << kImageFitShift;
        setTextU32(rec, kImageFlags, flags);
        setTextU16(rec, kImageRotation,
                   static_cast<std::uint16_t>(checkedIndex(&dialog_, kIdImageTurnFirst, kIdImageTurnLast)));
        setTextU8(rec, kImageHalftone,
                  static_cast<std::uint8_t>(checkedIndex(&dialog_, kIdImageHalftoneFirst, kIdImageHalftoneLast)));
        setTextU16(rec, kImagePrintWidth,
                   static_cast<std::uint16_t>(itemMm(&dialog_, kIdImagePrintWidth, 0, kMostPrintSize)));
        setTextU16(rec, kImagePrintHeight,
                   static_cast<std::uint16_t>(itemMm(&dialog_, kIdImagePrintHeight, 0, kMostPrintSize)));
        takePrinted();
        s_.edit.dataLength = length_;
        dialog_.accept();
    }

    SourceControls sources_;
    // The embed choice as it stands in the dialog. It is kept apart from the record because the
    // path dialog and a change of source alter it before OK; accept() puts it into the flags.
    bool embedded_;
    // The length that accept() checks and stores, so whatever changes the source or the embed
    // choice has to refresh it.
    std::uint16_t length_ = 0;
};

// True for an empty text as well, so OK on an empty path asks the same question as on blanks.
bool onlyBlanks(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

DialogResult runImageDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& messages)
{
    return runObjectDialog<ImageDialog>(runner, owner, runner, sub, w, s, messages);
}

bool runFixImageDialog(QWidget* owner, DialogRunner& runner, EditSession& s, labelformat::FormatMessages& messages,
                       bool& embedded)
{
    QDialog dialog(owner);
    // Carries the checked text out of the handler; s.edit is written from it after exec, once the
    // dialog was accepted.
    std::string typed;
    buildDialog(dialog, kFixImageTemplate, [&](int id) {
        if (id == kIdFixImageBrowse) {
            const std::string chosen = runner.askOpenFile(&dialog, kPictureFilter);
            // An empty answer leaves the typed path in place.
            if (!chosen.empty()) ui::setItemText(&dialog, kIdFixText, chosen);
            return;
        }
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        // The limit counts CP932 bytes, not characters, and a kanji takes two, so the cut comes
        // after the conversion. One byte stays free for the terminator.
        const std::string text = cutCp932(platform::text::cp932(ui::itemText(&dialog, kIdFixText).value_or("")),
                                          sizeof s.edit.fixedText - 1);
        if (onlyBlanks(text) && messages.confirm(kMsgEmptyPath, {}, 0) != kYes) return;
        typed = text;
        dialog.accept();
    });
    ui::setItemText(&dialog, kIdFixText, platform::text::utf8(pathOf(s.edit)));
    ui::checkItem(&dialog, kIdFixImageEmbed, embedded);
    if (runner.exec(dialog) != QDialog::Accepted) return false;
    embedded = ui::itemChecked(&dialog, kIdFixImageEmbed).value_or(false);
    // Clears the whole array first: a path shorter than the old one would otherwise be followed by
    // the rest of the old one, and the terminator comes from these zeros.
    std::memset(s.edit.fixedText, 0, sizeof s.edit.fixedText);
    std::memcpy(s.edit.fixedText, typed.data(), typed.size());
    return true;
}

}  // namespace designer::app
