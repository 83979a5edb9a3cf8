// YvDrw, the label drawing library: draws one label object at a time onto a
// device context of the caller (the designer's canvas, the label bitmap or
// the printer), at the printer's head density.
//
// The drawing functions convert the caller's object record in place (0.1 mm
// positions and sizes become dots, drawn sizes are written back), so callers
// hand them a copy of the stored record. A failure is a -1 result and the
// library-wide last error code (a message number), which is never cleared.
// Label text is CP932 bytes with inline tags (a caret and a letter).
// Everything is process-wide and unguarded: one object is drawn at a time.
#pragma once

#include "platform/export.h"
#include "platform/gdi/gdi.h"
// The bitmap utilities (BitmapToDIB, CompareBitmapFnSW, DIBNumColors,
// FindDIBBits, InitBitmapInfoHeader, PaletteSize, PrintHeadProtectFnV),
// which the library exports for the printer plug-ins.
#include "imaging/dib.h"

#include <cstddef>
#include <cstdint>

using YvHDC = platform::gdi::HDC;
using YvHBITMAP = platform::gdi::HBITMAP;
using YvHBRUSH = platform::gdi::HBRUSH;

// The fixed part of a text-like object as stored in the label format.
struct TextObjectRec {
    std::uint32_t flags;
    std::int16_t x;  // 0.1 mm in, dots out
    std::int16_t y;
    std::int16_t width;  // out: drawn width in dots, signed by rotation
    std::int16_t height;
    char faceName[32];       // '@' first: a vertical face
    std::uint16_t size;      // 0.1 point
    std::uint16_t rotation;  // quarter turns counter-clockwise
    std::uint32_t color;     // 0x00BBGGRR
    std::uint8_t kindParams52[4];
    std::uint16_t widthPercent;
    std::uint16_t heightPercent;
    std::int16_t charPitch;      // 0.1 mm; tenths of a dot while drawing
    std::int16_t linePitch;      // 0.1 mm; dots while drawing
    std::uint16_t charsPerLine;  // bytes per line, 0 = no limit
    std::uint16_t length;        // bytes
    std::uint8_t kindParams68[20];
    std::uint8_t fillPattern;
    std::uint8_t charSet;
    std::uint8_t kindParams90[38];
};
static_assert(sizeof(TextObjectRec) == 128);
static_assert(offsetof(TextObjectRec, faceName) == 12 && offsetof(TextObjectRec, size) == 44);
static_assert(offsetof(TextObjectRec, color) == 48 && offsetof(TextObjectRec, widthPercent) == 56);
static_assert(offsetof(TextObjectRec, charsPerLine) == 64 && offsetof(TextObjectRec, length) == 66);
static_assert(offsetof(TextObjectRec, fillPattern) == 88 && offsetof(TextObjectRec, charSet) == 89);

// Flags of TextObjectRec read by the base text drawer.
enum : std::uint32_t {
    kTextStretch = 0x2,
    kTextAlignMask = 0x1C,  // 0 start, 4 start without leading blanks, 8 centre, 12 end, 16 justify
    kTextInverse = 0x20,
    kTextVertical = 0x40,
    kTextBold = 0x80,
    kTextItalic = 0x100,
    kTextShadow = 0x400,
    kTextPattern = 0x800,
    kTextUnderline = 0x1000,
    kTextBlockMask = 0x6000,  // 0 start, 0x2000 centre, 0x4000 end, 0x6000 distribute
    kTextEnlarge = 0x8000,
    kTextBox = 0x40000,
    kTextStrike = 0x80000,
};

// The fixed part of a line, box, circle or polygon object (64 bytes).
struct ShapeObjectRec {
    std::uint32_t flags;  // bits 0-1 shape; 0x10 a caption follows; circle forms in 2, 3, 5
    std::int16_t x;
    std::int16_t y;
    std::int16_t dx;        // width, signed
    std::int16_t dy;        // height, signed
    std::uint8_t penStyle;  // 0 solid, 1 dash, 2 dot, 3 dash-dot
    std::uint8_t fillPattern;
    std::uint16_t lineWidth;  // 0.1 mm
    std::uint16_t radius;     // corner radius; first angle of circles; point count of polygons
    std::uint16_t angle2;     // second angle of circles (0.1 degree)
    std::uint32_t color;
    std::uint8_t reserved24[4];
    std::int16_t startX;  // circles, written back: radial point at the smaller angle
    std::int16_t startY;
    std::int16_t endX;  // and at the larger angle
    std::int16_t endY;
    std::uint8_t reserved36[28];
};
static_assert(sizeof(ShapeObjectRec) == 64);
static_assert(offsetof(ShapeObjectRec, color) == 20 && offsetof(ShapeObjectRec, startX) == 28);

// The caption that runs along a line or around a circle (128 bytes).
struct LineCaptionRec {
    std::uint8_t reserved0[2];
    std::uint16_t size;  // 0.1 point
    std::uint8_t show;   // bit 7: shown
    std::uint8_t reserved5;
    std::uint16_t style;  // 0x80 bold, 0x100 italic, 0x1000 underline, 0x1c placement
    char faceName[32];
    std::uint32_t color;
    std::uint32_t setting44;
    std::int16_t widthPercent;   // 48
    std::int16_t heightPercent;  // 50
    std::int16_t setting52;
    std::int16_t setting54;  // 0: not drawn
    std::uint8_t reserved56[20];
    std::uint16_t orientation;  // 76
    std::uint8_t setting78;
    std::uint8_t charSet;
    std::uint8_t reserved80[48];
};
static_assert(sizeof(LineCaptionRec) == 128);
static_assert(offsetof(LineCaptionRec, faceName) == 8 && offsetof(LineCaptionRec, color) == 40);
static_assert(offsetof(LineCaptionRec, setting54) == 54 && offsetof(LineCaptionRec, orientation) == 76);

// A point of the polygon list, 0.1 mm.
struct YvPoint16 {
    std::int16_t x;
    std::int16_t y;
};

// Extents in dots, x along the page's x axis.
struct YvPoint {
    std::int32_t x;
    std::int32_t y;
};

// Error codes (message numbers) of the drawing functions.
enum : std::uint16_t {
    kYvDrwNoResource = 40003,  // memory, a device context or a bitmap could not be had
    kYvDrwTooLarge = 40424,    // a text block of 5000 mm or more
};

extern "C" {

// ---- resources ----
WMS_EXPORT void* GetResInstance(void);

// ---- frame ----
WMS_EXPORT void SetHeadDpmFnV(std::uint16_t dotsPer10Mm);
WMS_EXPORT void SetDispRateFnV(double zoom);
WMS_EXPORT std::uint16_t GetErrorCodeFnUW(void);
WMS_EXPORT void RepParaSetFnV(std::uint16_t count, std::int16_t pitch, std::uint16_t direction, std::uint32_t grey);
WMS_EXPORT void SetDrawVersionFnV(std::uint32_t version);
// kind 1 copies from src one to one, 2 stretches from src, 3 stretches DIB
// rows (bits, info, colorUse); every blit ANDs the object onto the target.
WMS_EXPORT int BltUserFnBL(YvHDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           YvHDC src, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                           std::int32_t srcHeight, std::uint32_t rop, int kind, std::uint16_t count, std::int16_t pitch,
                           std::uint16_t direction, std::uint32_t grey, std::uint32_t reserved, const void* bits,
                           const platform::gdi::BitmapInfo* info, unsigned colorUse);

// ---- text ----
WMS_EXPORT std::int16_t DrawStringFnSW(YvHDC dc, TextObjectRec* rec, const char* text, std::int32_t fixedText,
                                       std::int32_t entryFlags);
WMS_EXPORT std::int16_t CreateUserFontFnSW(YvHDC dc, const TextObjectRec* rec);
WMS_EXPORT void DeleteUserFontFnV(YvHDC dc);
WMS_EXPORT void GetCharCellFnV(YvHDC dc, const char* bytes, int count, std::int32_t* width, std::int32_t* height,
                               const TextObjectRec* rec);
WMS_EXPORT std::int16_t SetCharFontFnSW(YvHDC dc, int index, const TextObjectRec* rec);
WMS_EXPORT void DrawTagCharFnV(YvHDC dc, std::int32_t x, std::int32_t y, std::int32_t charWidth,
                               std::int32_t cellAcross, const char* text, int index, int byteCount,
                               const TextObjectRec* rec);
WMS_EXPORT int RepeatTextOutFnBL(YvHDC dc, std::int32_t x, std::int32_t y, const char* bytes, int count,
                                 std::uint16_t repeatCount, std::int16_t pitch, std::uint16_t direction,
                                 std::uint32_t grey, std::uint32_t inverse);
WMS_EXPORT int SetStrTagFlagFnV(const std::uint16_t* attributes, int count);
WMS_EXPORT std::uint16_t GetTagStringLengthFnUW(const char* text, int charSet);
WMS_EXPORT int IsNoReturnCharFnBL(std::uint32_t character);
WMS_EXPORT std::int16_t DrawLineStringFnSW(YvHDC dc, TextObjectRec* rec, const char* text);
WMS_EXPORT std::int16_t DrawLineStringExFnSW(YvHDC dc, TextObjectRec* rec, const char* text, int lineIndex,
                                             int lineCount);
WMS_EXPORT std::int16_t GetTagExtentFnSW(YvHDC dc, const TextObjectRec* rec, const char* text);
WMS_EXPORT std::uint16_t AdjustCharPitchFnUW(YvHDC dc, TextObjectRec* rec, const char* text);
WMS_EXPORT void PaintLineStringFnV(YvHDC dc, TextObjectRec* rec, const char* text);
WMS_EXPORT void DrawTagLineFnV(YvHDC dc, TextObjectRec* rec, const char* text);
// source: a text, or (const char*)1 for the double-byte sample, or null for
// the single-byte sample.
WMS_EXPORT YvPoint GetStringSizeFnPT(YvHDC dc, const TextObjectRec* rec, const char* source, int fontFlag,
                                     std::uint16_t lines);
WMS_EXPORT YvPoint GetStringRealSizeFnPT(YvHDC dc, TextObjectRec* rec, const char* text, std::uint16_t lines,
                                         int split);

// ---- text, second and third generations ----
// The second generation draws the object at zoom 1 into a bitmap of its own
// and lays it onto the target by AND (OR when inverse), stretched by the
// display zoom; the third draws onto the target in the record's colour with
// the character pitch in tenths of a dot. Both know six tags (^B ^I ^U ^H
// ^F ^R) and split lines by characters per line only. The size functions
// give the width in the low and the height in the high 16 bits; their text
// may be (const char*)0 or 1 for the single- or double-byte sample frame.
WMS_EXPORT std::int16_t DrawStringFnSW_V1(YvHDC dc, TextObjectRec* rec, const char* text, std::int32_t fixedText,
                                          std::int32_t doubleByteCells);
WMS_EXPORT std::int16_t DrawLineStringFnSW_V1(YvHDC dc, TextObjectRec* rec, const char* text);
WMS_EXPORT std::uint32_t GetStringSizeFnDW_V1(YvHDC dc, const TextObjectRec* rec, const char* text);
WMS_EXPORT std::int16_t CreateUserFontFnSW_V1(YvHDC dc, const TextObjectRec* rec);
WMS_EXPORT void DeleteUserFontFnV_V1(YvHDC dc);
WMS_EXPORT std::uint16_t GetTagStringLengthFnUW_V1(const char* text);
WMS_EXPORT std::int16_t DrawStringFnSW_V2(YvHDC dc, TextObjectRec* rec, const char* text, std::int32_t fixedText,
                                          std::int32_t doubleByteCells);
WMS_EXPORT std::int16_t DrawLineStringFnSW_V2(YvHDC dc, TextObjectRec* rec, const char* text);
WMS_EXPORT std::uint32_t GetStringSizeFnDW_V2(YvHDC dc, const TextObjectRec* rec, const char* text);
WMS_EXPORT std::int16_t CreateUserFontFnSW_V2(YvHDC dc, const TextObjectRec* rec);
WMS_EXPORT void DeleteUserFontFnV_V2(YvHDC dc);
WMS_EXPORT std::uint16_t GetTagStringLengthFnUW_V2(const char* text);

// ---- shapes ----
WMS_EXPORT std::int16_t DrawLineBoxFnSW(YvHDC dc, ShapeObjectRec* rec, const LineCaptionRec* caption,
                                        const char* captionText, int patternSet, int grey, int printed);
WMS_EXPORT YvHBRUSH CreateDIBPatternBrushFromBMP(YvHDC dc, YvHBITMAP bitmap);
WMS_EXPORT std::int16_t DrawCircleFnSW(YvHDC dc, ShapeObjectRec* rec, const LineCaptionRec* caption,
                                       const char* captionText, int patternSet, int grey, int printed);
WMS_EXPORT std::int16_t DrawPolygonFnSW(YvHDC dc, ShapeObjectRec* rec, const YvPoint16* points, int patternSet,
                                        int grey, int printed);

}  // extern "C"
