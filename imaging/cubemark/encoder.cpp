#include "cubemark/encoder.h"

#include "qr_mask.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace cubemark {
namespace {

using SymbolPtr = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

SymbolPtr makeSymbol(int symbology)
{
    SymbolPtr s(ZBarcode_Create(), &ZBarcode_Delete);
    if (s) {
        s->symbology = symbology;
        s->input_mode = DATA_MODE;
        // An option that libzint would quietly replace by another one (a
        // version too small, a level the size cannot take) is a refusal:
        // a label must never carry a symbol other than the one asked for.
        s->warn_level = WARN_FAIL_ALL;
        s->show_hrt = 0;
    }
    return s;
}

Encoded refused(Refusal why, std::string message)
{
    Encoded e;
    e.refusal = why;
    e.message = std::move(message);
    return e;
}

Refusal refusalOf(int error)
{
    switch (error) {
        case ZINT_ERROR_TOO_LONG:
            return Refusal::TooLong;
        case ZINT_ERROR_INVALID_DATA:
            return Refusal::InvalidData;
        case ZINT_ERROR_INVALID_CHECK:
            return Refusal::InvalidCheck;
        case ZINT_ERROR_INVALID_OPTION:
        case ZINT_ERROR_USES_ECI:
        case ZINT_ERROR_NONCOMPLIANT:
            return Refusal::InvalidOption;
        default:
            return Refusal::Other;
    }
}

Encoded run(zint_symbol* s, std::string_view data)
{
    if (!s) return refused(Refusal::Other, "out of memory");
    if (data.empty()) return refused(Refusal::InvalidData, "no data");
    const int error = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    if (error >= ZINT_ERROR) return refused(refusalOf(error), s->errtxt);
    Encoded e;
    ModuleMatrix& m = e.matrix;
    m.columns = s->width;
    m.dark.resize(std::size_t(s->rows) * std::size_t(s->width));
    // Rows of height 0 share what the fixed rows leave of the symbol's
    // height (the two bar rows of Stacked Omnidirectional, single-row
    // linear symbols); matrix symbols leave every row at 0, one module.
    float fixed = 0.0f;
    int shared = 0;
    for (int r = 0; r < s->rows; ++r) s->row_height[r] > 0 ? void(fixed += s->row_height[r]) : void(++shared);
    const bool matrixSymbol = shared == s->rows && s->rows > 1;
    const float share = !matrixSymbol && shared && s->height > fixed ? (s->height - fixed) / float(shared) : 1.0f;
    // The symbol's fields are read once: every byte stored into the matrix
    // could alias them, so the compiler would read them again per module.
    const int rows = s->rows, width = s->width;
    std::uint8_t* out = m.dark.data();
    for (int r = 0; r < rows; ++r) {
        m.rowHeights.push_back(s->row_height[r] > 0 ? s->row_height[r] : share);
        const unsigned char* bits = s->encoded_data[r];
        for (int c = 0; c < width; ++c) *out++ = (bits[c >> 3] >> (c & 7)) & 1;
    }
    return e;
}

bool inRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

// Full PDF417 rows are start, left indicator, the data columns, right
// indicator and stop (17 modules each, the stop 18); the truncated form
// keeps start, left indicator and a one-module stop.
int pdf417Width(Pdf417Variant variant, int columns)
{
    return variant == Pdf417Variant::Truncated ? 17 * columns + 35 : 17 * columns + 69;
}

// The column count whose symbol comes nearest the asked width : height,
// from the codewords that an automatic symbol has room for.
int columnsForAspect(const Pdf417Options& o, int codewords)
{
    int best = 0;
    double bestError = 0.0;
    for (int c = 1; c <= 30; ++c) {
        const int rows = std::max(3, (codewords + c - 1) / c);
        if (rows > 90) continue;
        const double ratio = double(pdf417Width(o.variant, c)) / double(rows * o.rowHeightModules);
        const double error = std::fabs(std::log(ratio / o.aspect));
        if (!best || error < bestError) best = c, bestError = error;
    }
    return best;
}

SymbolPtr pdf417Symbol(const Pdf417Options& o)
{
    static constexpr int kSymbology[] = {BARCODE_PDF417, BARCODE_PDF417COMP, BARCODE_MICROPDF417};
    SymbolPtr s = makeSymbol(kSymbology[int(o.variant)]);
    if (!s) return s;
    if (o.variant != Pdf417Variant::Micro) s->option_1 = o.securityLevel;
    s->option_2 = o.columns;
    if (o.variant != Pdf417Variant::Micro) s->option_3 = o.rows;
    return s;
}

}  // namespace

Encoded encode(const QrOptions& o, std::string_view data)
{
    // libzint makes model 2 and micro symbols only; a model 1 symbol is
    // refused rather than drawn as model 2, which older readers set to
    // model 1 would not read.
    if (o.model == QrModel::Model1) return refused(Refusal::Unsupported, "QR Code model 1 is not supported");
    const bool micro = o.model == QrModel::Micro;
    if (!inRange(o.version, 0, micro ? 4 : 40)) return refused(Refusal::InvalidOption, "version out of range");
    auto made = [&](int option3) {
        SymbolPtr s = makeSymbol(micro ? BARCODE_MICROQR : BARCODE_QRCODE);
        if (!s) return run(nullptr, data);
        s->option_1 = int(o.level) + 1;  // libzint: 1 L, 2 M, 3 Q, 4 H
        s->option_2 = o.version;
        s->option_3 = option3;
        return run(s.get(), data);
    };
    // Shift-JIS double-byte pairs of the label's CP932 text go in Kanji mode.
    if (micro) return made(ZINT_FULL_MULTIBYTE);
    // Model 2 is made with mask 0 and given its mask here (qr_mask.h);
    // should that fail, libzint chooses.
    Encoded e = made(qr::maskZeroOption());
    if (!e.ok() || qr::applyBestMask(e.matrix, o.level)) return e;
    return made(ZINT_FULL_MULTIBYTE);
}

Encoded encode(const Pdf417Options& o, std::string_view data)
{
    if (!inRange(o.securityLevel, -1, 8) || (o.rows && !inRange(o.rows, 3, 90)) ||
        !inRange(o.columns, 0, o.variant == Pdf417Variant::Micro ? 4 : 30) || o.rowHeightModules < 1)
        return refused(Refusal::InvalidOption, "PDF417 option out of range");
    Pdf417Options chosen = o;
    if (o.aspect > 0.0 && !o.rows && !o.columns && o.variant != Pdf417Variant::Micro) {
        SymbolPtr probe = pdf417Symbol(o);
        Encoded first = run(probe.get(), data);
        if (!first.ok()) return first;
        const int columns = (first.matrix.columns - pdf417Width(o.variant, 0)) / 17;
        chosen.columns = columnsForAspect(o, first.matrix.rows() * columns);
    }
    SymbolPtr s = pdf417Symbol(chosen);
    Encoded e = run(s.get(), data);
    for (float& h : e.matrix.rowHeights) h = float(o.rowHeightModules);
    return e;
}

Encoded encode(const DataMatrixOptions& o, std::string_view data)
{
    SymbolPtr s = makeSymbol(BARCODE_DATAMATRIX);
    if (s && !o.rectangleAllowed) s->option_3 = DM_SQUARE;
    return run(s.get(), data);
}

Encoded encode(const MaxiCodeOptions& o, std::string_view data)
{
    if (o.mode && !inRange(o.mode, 2, 6)) return refused(Refusal::InvalidOption, "MaxiCode mode out of range");
    SymbolPtr s = makeSymbol(BARCODE_MAXICODE);
    if (s) s->option_1 = o.mode ? o.mode : -1;
    return run(s.get(), data);
}

Encoded encodePicture(const MaxiCodeOptions& o, std::string_view data, int moduleDots)
{
    if (o.mode && !inRange(o.mode, 2, 6)) return refused(Refusal::InvalidOption, "MaxiCode mode out of range");
    SymbolPtr s = makeSymbol(BARCODE_MAXICODE);
    if (!s) return run(nullptr, data);
    s->option_1 = o.mode ? o.mode : -1;
    // At scale 1 libzint draws the 30 hexagons of a row across about 300
    // dots; it takes scales in steps of 0.5.
    s->scale = std::max(0.5f, std::round(float(moduleDots) / 5.0f) / 2.0f);
    Encoded e = run(s.get(), data);
    if (!e.ok()) return e;
    if (ZBarcode_Buffer(s.get(), 0) >= ZINT_ERROR || !s->bitmap) return refused(Refusal::Other, s->errtxt);
    ModuleMatrix& m = e.matrix;
    m.columns = s->bitmap_width;
    m.rowHeights.assign(std::size_t(s->bitmap_height), 1.0f);
    m.dark.resize(std::size_t(s->bitmap_width) * std::size_t(s->bitmap_height));
    // Three bytes per pixel, black on white.
    for (std::size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = s->bitmap[i * 3] < 128 ? 1 : 0;
    return e;
}

Encoded encode(const Code93Options&, std::string_view data)
{
    SymbolPtr s = makeSymbol(BARCODE_CODE93);
    return run(s.get(), data);
}

Encoded encode(const DataBarOptions& o, std::string_view data)
{
    static constexpr int kSymbology[] = {BARCODE_DBAR_OMN, BARCODE_DBAR_STK, BARCODE_DBAR_OMNSTK, BARCODE_DBAR_LTD,
                                         BARCODE_DBAR_EXP};
    SymbolPtr s = makeSymbol(kSymbology[int(o.kind)]);
    if (s && o.kind == DataBarKind::Expanded)
        s->input_mode = !data.empty() && data[0] == '(' ? GS1_MODE | GS1PARENS_MODE : GS1_MODE;
    return run(s.get(), data);
}

}  // namespace cubemark
