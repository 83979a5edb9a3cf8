/*
 * Reads the font of one object in the label format for display, and writes a chosen face or size
 * into the selected objects. Both directions go through fontFieldsOf, which decides whether a row
 * has a font and at which record offsets it lies. Showing a font also stores it in the working
 * copies that serve as defaults, so a call that looks like a query has a lasting effect. Faces are
 * CP932 inside records and UTF-8 at the interface; sizes are kept in tenths of a point.
 */
#include "toolbar_font.h"

#include "designer/arrange.h"
#include "designer/fonts.h"
#include "designer/shapes.h"
#include "designer/text_object.h"
#include "labelformat/kinds.h"
#include "platform/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace designer {

namespace {

using labelformat::Record;
using labelformat::RecordView;

// The font fields of a text record and of a shape's caption (which starts
// behind the 64-byte shape part).
struct FontFields {
    std::size_t face, size, charset;
};
constexpr FontFields kTextFields{kTextFace, kTextSize, kTextCharset};
// Offsets count from the start of the whole record: with a 64-byte shape part the size lies at 66,
// the face at 72 and the charset at 143.
constexpr FontFields kCaptionFields{kShapeBytes + 8, kShapeBytes + 2, kShapeBytes + 79};
constexpr std::size_t kFaceArea = 32;
constexpr std::uint32_t kVerticalWriting = 0x40;

bool textLikeKind(std::uint8_t kind)
{
    return GetFontKindFnSW(kind) == 1 && kind != labelformat::kKindScale;
}

// The fields of the object's font, or none.
std::optional<FontFields> fontFieldsOf(const labelformat::FormatDocument& doc, std::size_t row)
{
    const std::uint8_t kind = doc.entries()[row].kind();
    const RecordView r = doc.record(row);
    // The record must be long enough for the fields before their offsets are handed out, because
    // the callers read and write there without a further size check.
    if (textLikeKind(kind) && r.size() >= kTextRecordSize) return kTextFields;
    const bool captioned = kind == labelformat::kKindLine || kind == labelformat::kKindCircle;
    if (captioned && r.size() >= kShapeBytes + kCaptionBytes && (r.u32(0) & kShapeCaption)) return kCaptionFields;
    return std::nullopt;
}

std::string pointsText(int tenths)
{
    char text[32];
    // Whole sizes lose their decimal: 120 gives "12", 105 gives "10.5".
    if (tenths % 10 == 0)
        std::snprintf(text, sizeof text, "%d", tenths / 10);
    else
        std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}

void setFont(Record r, const FontFields& f, const std::string& faceCp932, std::uint16_t tenths)
{
    r.setText(f.face, kFaceArea, faceCp932);
    r.setU16(f.size, tenths);
}

}  // namespace

std::optional<ShownFont> ShowObjectFontFnV(EditProtocol& edit, std::size_t row)
{
    labelformat::FormatDocument& doc = edit.workspace().doc;
    std::string& text = edit.workingCopy(labelformat::kKindText);
    // The copy is only ever grown, so the fields written below lie inside it and bytes already
    // present stay as they are.
    text.resize(std::max(text.size(), kTextRecordSize), '\0');
    if ((row & kNoObjectRow) || row >= doc.count()) {
        const std::string& face = edit.fonts().GetDefaultFaceFnPUB();
        setFont(Record(text, 0, static_cast<std::uint32_t>(text.size())), kTextFields, face, 120);
        return ShownFont{platform::text::utf8(face), "12"};
    }
    const std::optional<FontFields> fields = fontFieldsOf(doc, row);
    if (!fields) return std::nullopt;
    const RecordView r = doc.record(row);
    const std::string face = r.text(fields->face, kFaceArea);
    const std::uint16_t tenths = r.u16(fields->size);
    // The face offset tells the two layouts apart: texts update the text defaults, captions those
    // of the line kind, even when the caption belongs to a circle.
    if (fields->face == kTextFace) {
        Record defaults(text, 0, static_cast<std::uint32_t>(text.size()));
        setFont(defaults, kTextFields, face, tenths);
        const std::uint32_t flags = defaults.u32(kTextFlags);
        // A leading "@" marks a vertical face, so the writing flag of the defaults is set or
        // cleared to match; the "@" itself is stripped only from the name that is shown.
        const bool vertical = !face.empty() && face.front() == '@';
        defaults.setU32(kTextFlags, vertical ? flags | kVerticalWriting : flags & ~kVerticalWriting);
    } else {
        std::string& shape = edit.workingCopy(labelformat::kKindLine);
        shape.resize(std::max(shape.size(), kShapeBytes + kCaptionBytes), '\0');
        setFont(Record(shape, 0, static_cast<std::uint32_t>(shape.size())), kCaptionFields, face, tenths);
    }
    const std::string shown = !face.empty() && face.front() == '@' ? face.substr(1) : face;
    return ShownFont{platform::text::utf8(shown), pointsText(tenths)};
}

bool ApplyToolbarFontFnV(EditProtocol& edit, FontSource source, const std::string& value)
{
    Workspace& w = edit.workspace();
    labelformat::FormatDocument& doc = w.doc;
    FontLists& fonts = edit.fonts();
    const bool face = source == FontSource::FaceChoice;
    std::string faceCp932;
    int tenths = 0;
    if (face) {
        if (value.empty() || value == kFaceSeparator) return false;
        faceCp932 = platform::text::cp932(value);
    } else {
        char* end = nullptr;
        const double points = std::strtod(value.c_str(), &end);
        // The bounds keep the rounded tenths within 1 to 65535, which is what the 16-bit size
        // field can hold: 6553.5 points become 65535. Text without a leading number leaves end at
        // the start and is refused.
        if (end == value.c_str() || !std::isfinite(points) || points < 0.1 || points > 6553.5) return false;
        tenths = static_cast<int>(std::lround(points * 10));
    }
    bool any = false;
    for (std::size_t row = doc.shownFirst(); row < doc.shownEnd() && row < doc.count(); ++row) {
        if (!w.selected(row)) continue;
        const std::optional<FontFields> fields = fontFieldsOf(doc, row);
        if (!fields) continue;
        Record r = doc.record(row);
        if (!face) {
            r.setU16(fields->size, static_cast<std::uint16_t>(tenths));
        } else {
            // Each row starts from a fresh copy, so a name adapted for a vertical text does not
            // carry over to the next row or into the font list below.
            std::string f = faceCp932;
            if (fields->face == kTextFace && (r.u32(kTextFlags) & kVerticalWriting)) fonts.GetVerticalFaceFnV(f);
            // When the face cannot be stored, the row keeps its old charset as well and does not
            // count as changed.
            if (!r.setText(fields->face, kFaceArea, f)) continue;
            r.setU8(fields->charset, fonts.GetFaceCharsetFnUB(f));
        }
        any = true;
    }
    // The face is recorded as it was chosen, even when no selected object could take it.
    if (face) fonts.AddFontMruFnV(faceCp932);
    if (any) {
        doc.SetChangedFnV(true);
        w.finishChange();
    }
    return any;
}

}  // namespace designer
