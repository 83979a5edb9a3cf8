/*
 * Draws a sample string in the font of a text object's record, centred in an image of the asked
 * size. The record is copied out of its bytes, adjusted, given a sample for its character set and
 * a table of per-character marks, and then drawn inside the callback of drawnImage. There the
 * order is fixed: set density and rate, create the font, measure, place, draw, delete the font.
 * The format flags choose one of two renderer families, which also report the text size
 * differently.
 */
#include "designer/font_preview.h"

#include "common/yvlib.h"
#include "designer/arrange.h"
#include "designer/text_object.h"
#include "draw/yvdrw.h"
#include "drawn_image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace designer {

namespace gdi = platform::gdi;

namespace {

constexpr std::size_t kSampleBytes = 100;
constexpr int kAttributes = 600;

// The whole text's marks as every character's own.
std::uint16_t characterMarks(std::uint32_t flags)
{
    // Marks add up, so underline with strike gives 0x44.
    std::uint16_t marks = 0;
    if (flags & kTextInverse) marks |= 0x200;
    if (flags & kTextBox) marks |= 0x100;
    if (flags & kTextStrike) marks |= 0x40;
    if (flags & kTextUnderline) marks |= 4;
    return marks;
}

// The origin that centres a text of w x h in W x H for the turn.
gdi::Point centredOrigin(int turn, int W, int H, int w, int h)
{
    // Each turn takes another corner of the same centred box as origin: top left, bottom left,
    // bottom right, top right for 0 to 3. With 200 x 100 and a text of 80 x 20 they are (60,40),
    // (60,60), (140,60) and (140,40).
    switch (turn & 3) {
        case 1:
            return {(W - w) / 2, (H + h) / 2};
        case 2:
            return {(W + w) / 2, (H + h) / 2};
        case 3:
            return {(W + w) / 2, (H - h) / 2};
        default:
            return {(W - w) / 2, (H - h) / 2};
    }
}

}  // namespace

QImage PaintFontPreviewFnV(const std::string& working, int width, int height, std::uint32_t formatFlags,
                           std::uint16_t density)
{
    const int W = std::max(width, 1), H = std::max(height, 1);
    // The copy below reads a whole record, so fewer bytes end here with a white picture.
    if (working.size() < kTextRecordSize) {
        QImage blank(W, H, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }

    TextObjectRec rec;
    std::memcpy(&rec, working.data(), sizeof rec);
    // Only the local copy loses its alignment and line length; the caller's bytes stay as they
    // are.
    rec.flags &= ~static_cast<std::uint32_t>(kTextAlignMask);
    rec.charsPerLine = 0;
    rec.charPitch = MmToDotFnSW(rec.charPitch, density);

    char sample[kSampleBytes + 1] = {};
    GetSpecialStringExFnSW(sample, sizeof sample, 1, rec.charSet);
    // The limit keeps the length at 100 or less, and the extra zero byte of the buffer ends the
    // text.
    rec.length = static_cast<std::uint16_t>(strnlen(sample, kSampleBytes));
    std::array<std::uint16_t, kAttributes> marks{};
    std::fill_n(marks.begin(), std::min<std::size_t>(rec.length, marks.size()), characterMarks(rec.flags));
    SetStrTagFlagFnV(marks.data(), kAttributes);

    return drawnImage(W, H, [&](gdi::HDC dc) {
        SetHeadDpmFnV(density);
        SetDispRateFnV(1.0);
        const bool third = formatFlags & kFormatThirdRenderer;
        // Measuring, drawing and deleting depend on a result of 0, and must stay with the family
        // that created the font.
        if ((third ? CreateUserFontFnSW_V2(dc, &rec) : CreateUserFontFnSW(dc, &rec)) == 0) {
            int w = 0, h = 0;
            if (third) {
                const std::uint32_t size = GetStringSizeFnDW_V2(dc, &rec, sample);
                // Both sizes come packed in one value: 0x00140050 gives a width of 80 and a height
                // of 20.
                w = static_cast<std::int16_t>(size & 0xFFFF);
                h = static_cast<std::int16_t>(size >> 16);
            } else {
                const YvPoint size = GetStringRealSizeFnPT(dc, &rec, sample, 1, 0);
                w = size.x;
                h = size.y;
            }
            const gdi::Point origin = centredOrigin(rec.rotation, W, H, w, h);
            rec.x = static_cast<std::int16_t>(origin.x);
            rec.y = static_cast<std::int16_t>(origin.y);
            rec.width = static_cast<std::int16_t>(w);
            rec.height = static_cast<std::int16_t>(h);
            if (third) {
                DrawLineStringFnSW_V2(dc, &rec, sample);
                DeleteUserFontFnV_V2(dc);
            } else {
                DrawLineStringFnSW(dc, &rec, sample);
                DeleteUserFontFnV(dc);
            }
        }
        // Reached whether or not the font was created, so zeros replace the sample's marks on both
        // paths.
        std::array<std::uint16_t, kAttributes> none{};
        SetStrTagFlagFnV(none.data(), kAttributes);
    });
}

}  // namespace designer
