// Labels per second: a 100 x 150 mm label at 12 dots per mm with 20 text
// objects, 10 shapes, a Code 128 barcode with its text and a QR Code,
// drawn as the print engine draws it (zoom 1, a copy of each stored
// record, onto the 1-bit label bitmap). Each label has a lot number of its
// own in its barcode and QR Code (4 096 lots in turn, more than the drawing
// library keeps made symbols for), as a run of goods labels has; the texts
// stay the same. The goal is 200 labels a second on one core, by each text
// generation that a label format may choose.
#include "draw/barcode_draw.h"
#include "draw/symbols.h"
#include "draw/yvdrw.h"
#include "platform/text.h"
#include "symbols/record.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform::gdi;

TextObjectRec textAt(std::int16_t x, std::int16_t y, std::uint16_t size, std::uint32_t flags)
{
    TextObjectRec r{};
    std::strncpy(r.faceName, "ＭＳ ゴシック", 31);
    r.x = x;
    r.y = y;
    r.size = size;
    r.flags = flags;
    r.widthPercent = r.heightPercent = 100;
    r.charSet = 128;
    return r;
}

namespace rec = draw::symbols::record;
using Record = std::array<std::uint8_t, rec::kSize>;

struct Label {
    std::vector<TextObjectRec> texts;
    std::vector<const char*> data;
    std::vector<ShapeObjectRec> shapes;
    Record code128{};
    Record qr{};
    // Per lot, made before the clock runs.
    std::vector<std::string> code128Data, qrData;
};

// The lot as Code 128 with its text below: 0.25 mm modules (3 dots), 15 mm
// bars, at 10 mm, 120 mm.
Record code128Record()
{
    Record r{};
    rec::put16(r.data(), rec::kFlags, 0x02);
    rec::put16(r.data(), rec::kX, 100);
    rec::put16(r.data(), rec::kY, 1200);
    r[rec::kType] = 8;
    rec::put16(r.data(), rec::kModuleWidth, 250);
    rec::put16(r.data(), rec::kBarHeight, 150);
    return r;
}

// The goods as a QR Code, model 2, level M, 0.5 mm modules (6 dots), at
// 60 mm, 110 mm.
Record qrRecord()
{
    Record r{};
    rec::put16(r.data(), rec::kX, 600);
    rec::put16(r.data(), rec::kY, 1100);
    r[17] = 1;
    rec::put16(r.data(), rec::kModuleWidth, 500);
    r[33] = 1;
    return r;
}

Label makeLabel()
{
    Label l;
    const char* samples[] = {"ITEM 4901234567894", "\x8F\xA4\x95\x69\x96\xBC ABC-123", "LOT 2024-11-05", "QTY 120 PCS",
                             "^BFRAGILE^B handle with care"};
    for (int i = 0; i < 20; ++i) {
        const std::uint32_t flags = (i % 5 == 1) ? 8u : (i % 7 == 3) ? 0x1000u : 0u;
        l.texts.push_back(textAt(std::int16_t(40 + (i % 2) * 480), std::int16_t(60 + (i / 2) * 140),
                                 std::uint16_t(80 + (i % 4) * 40), flags));
        l.texts.back().rotation = std::uint16_t(i == 19 ? 1 : 0);
        l.data.push_back(samples[i % 5]);
        l.texts.back().length = std::uint16_t(std::strlen(samples[i % 5]));
    }
    for (int i = 0; i < 10; ++i) {
        ShapeObjectRec s{};
        s.flags = std::uint32_t(i % 4 == 3 ? 1 : i % 4);  // lines, boxes, slanted lines
        s.x = std::int16_t(20 + i * 90);
        s.y = std::int16_t(20 + i * 140);
        s.dx = std::int16_t(i % 4 == 0 ? 900 : 300);
        s.dy = std::int16_t(i % 4 == 0 ? 0 : 120);
        s.lineWidth = std::uint16_t(1 + i % 3 * 3);
        l.shapes.push_back(s);
    }
    for (int lot = 0; lot < 4096; ++lot) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", lot);
        l.code128Data.push_back(std::string("LOT-A42-20250131-000") + number);
        l.qrData.push_back(
            platform::text::cp932(std::string("ITEM=4901234567894;LOT=A1-") + number + ";QTY=120;NAME=出荷用ケース小"));
    }
    l.code128 = code128Record();
    l.qr = qrRecord();
    return l;
}

using TextDrawer = std::int16_t (*)(YvHDC, TextObjectRec*, const char*, std::int32_t, std::int32_t);

// The base generation measures fixed data on its text; the later ones are
// called as the engine calls them, in frame mode with single-byte cells.
std::int16_t base(YvHDC dc, TextObjectRec* rec, const char* text, std::int32_t, std::int32_t)
{
    return DrawStringFnSW(dc, rec, text, 1, 0);
}

void drawLabels(benchmark::State& state, TextDrawer drawText)
{
    SetHeadDpmFnV(120);
    SetDispRateFnV(1.0);
    RepParaSetFnV(0, 0, 0, 0);
    if (LoadQRMakerDLL() != 1) {
        state.SkipWithError("Cubemark not loaded");
        return;
    }
    HDC dc = createCompatibleDC(nullptr);
    HBITMAP page = createBitmap(1200, 1800, 1, 1, nullptr);
    HBITMAP old = selectObject(dc, page);
    const Label label = makeLabel();
    std::size_t lot = 0;
    for (auto _ : state) {
        patBlt(dc, 0, 0, 1200, 1800, WHITENESS);
        for (std::size_t i = 0; i < label.texts.size(); ++i) {
            TextObjectRec copy = label.texts[i];
            benchmark::DoNotOptimize(drawText(dc, &copy, label.data[i], 0, 0));
        }
        for (const ShapeObjectRec& s : label.shapes) {
            ShapeObjectRec copy = s;
            benchmark::DoNotOptimize(DrawLineBoxFnSW(dc, &copy, nullptr, nullptr, 1, 0, 1));
        }
        const std::string& barcodeData = label.code128Data[lot];
        Record barcode = label.code128;
        rec::put16(barcode.data(), rec::kDataLength, int(barcodeData.size()));
        if (DrawBarcodeFnSW(dc, barcode.data(), barcodeData.c_str(), "") != 0) state.SkipWithError("Code 128");
        const std::string& qrData = label.qrData[lot];
        Record qr = label.qr;
        rec::put16(qr.data(), rec::kDataLength, int(qrData.size()));
        if (DrawQrCodeFnSW(dc, qr.data(), qrData.c_str()) != 0) state.SkipWithError("QR Code");
        lot = (lot + 1) % label.qrData.size();
    }
    state.counters["labels/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    selectObject(dc, old);
    deleteObject(page);
    deleteDC(dc);
    UnLoadQRMakerDLL();
}

void BM_Label100x150At12(benchmark::State& state)
{
    drawLabels(state, base);
}
BENCHMARK(BM_Label100x150At12)->Unit(benchmark::kMillisecond);

void BM_Label100x150At12Second(benchmark::State& state)
{
    drawLabels(state, DrawStringFnSW_V1);
}
BENCHMARK(BM_Label100x150At12Second)->Unit(benchmark::kMillisecond);

void BM_Label100x150At12Third(benchmark::State& state)
{
    drawLabels(state, DrawStringFnSW_V2);
}
BENCHMARK(BM_Label100x150At12Third)->Unit(benchmark::kMillisecond);

}  // namespace
