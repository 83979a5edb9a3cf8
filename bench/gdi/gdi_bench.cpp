// Drawing rate of a label-sized set on the device-context layer: a
// 100 x 150 mm label at 12 dots per mm (1200 x 1800 dots, 1 bit per pixel)
// cleared and filled with 20 text outputs and 10 figures, each text with a
// font of its own as the label drawers make them.
// The same set each time, as every label of a format draws it. No goal of its
// own: it shows what the layer weighs in bench_draw's label (goal 200 labels a
// second). One core: the benchmark's one thread.
#include "platform/gdi/gdi.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace platform::gdi;

constexpr std::int32_t kWidth = 1200;
constexpr std::int32_t kHeight = 1800;

// Owns a memory device context with a 1-bit surface selected into it. The bitmap that was selected
// before is kept in old, because the destructor has to put it back before it deletes the surface.
struct Label {
    HDC dc = nullptr;
    HBITMAP surface = nullptr;
    HBITMAP old = nullptr;
    Label()
    {
        BitmapInfo info;
        info.header.width = kWidth;
        info.header.height = kHeight;
        info.header.bitCount = 1;
        // A pixel is an index into these two colours: bit 0 is black, bit 1 is white.
        info.colors = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
        void* bits = nullptr;
        surface = createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
        dc = createCompatibleDC(nullptr);
        // At 12 dots per mm the surface measures 1200 / 12 = 100 mm by 1800 / 12 = 150 mm.
        setDotsPerMm(dc, 12.0);
        old = selectObject(dc, surface);
        setBkMode(dc, TRANSPARENT);
    }
    ~Label()
    {
        selectObject(dc, old);
        deleteObject(surface);
        deleteDC(dc);
    }
};

// The face name stays as written in the source and is converted at each draw, while text already
// holds CP932 bytes, so only the face's conversion falls into the timed loops.
struct TextItem {
    const char* face;
    std::int32_t height;
    std::int32_t escapement;
    std::int32_t weight;
    std::string text;
};

// Four faces and five words have no common factor, so the 20 items pair each face with each word
// exactly once. Height follows the word's index: 36, 48, 60, 72 or 84.
std::vector<TextItem> texts()
{
    const char* faces[] = {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "@ＭＳ ゴシック"};
    const char* words[] = {"品目コード ABC-123456", "数量 1,234 個", "ロット 2024-01-15", "出荷先 東京第二倉庫",
                           "PART No. 4711-0815"};
    std::vector<TextItem> out;
    for (int i = 0; i < 20; ++i) {
        // Items 3, 7, 11, 15 and 19 take the "@" face and 270 degrees (escapement counts tenths of
        // a degree); items 6 and 13 stand at 90 degrees, the rest lie flat.
        const bool vertical = i % 4 == 3;
        out.push_back({faces[i % 4], 36 + (i % 5) * 12, vertical ? 2700 : (i % 7 == 6 ? 900 : 0),
                       i % 3 == 0 ? FW_BOLD : FW_NORMAL, platform::text::cp932(words[i % 5])});
    }
    return out;
}

void drawTexts(HDC dc, const std::vector<TextItem>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TextItem& t = items[i];
        LogFont lf;
        lf.height = t.height;
        lf.escapement = lf.orientation = t.escapement;
        lf.weight = t.weight;
        lf.faceName = platform::text::cp932(t.face);
        HFONT f = createFontIndirect(lf);
        HFONT prev = selectObject(dc, f);
        // Two columns of ten rows, 170 dots apart. Text at 270 degrees runs down from its start,
        // text at 90 degrees runs up, hence the shifts: item 3 starts at (1100, 230), item 6 at
        // (40, 720).
        const auto x = std::int32_t(40 + (i % 2) * 560 + (t.escapement == 2700 ? 500 : 0));
        const auto y = std::int32_t(60 + (i / 2) * 170 + (t.escapement == 900 ? 150 : 0));
        textOut(dc, x, y, t.text);
        // The font leaves the context before it is deleted, so the context never holds a dead
        // handle.
        selectObject(dc, prev);
        deleteObject(f);
    }
}

void drawFigures(HDC dc)
{
    HPEN thin = createPen(PS_SOLID, 1, 0);
    HPEN wide = createPen(PS_SOLID, 6, 0);
    HPEN dashed = createPen(PS_DASH, 1, 0);
    selectObject(dc, thin);
    // With no brush the closed figures up to the dashed box are outlines only and leave what lies
    // inside them visible.
    selectObject(dc, stockBrush(NULL_BRUSH));
    rectangle(dc, 10, 10, 1190, 1790);  // the label's frame
    roundRect(dc, 30, 30, 1170, 260, 60, 60);
    selectObject(dc, wide);
    moveToEx(dc, 20, 900, nullptr);
    lineTo(dc, 1180, 900);  // a thick rule across
    moveToEx(dc, 600, 300, nullptr);
    lineTo(dc, 600, 880);  // and down
    moveToEx(dc, 100, 1000, nullptr);
    lineTo(dc, 1100, 1300);             // a slanted line
    ellipse(dc, 100, 1350, 500, 1750);  // a thick circle
    selectObject(dc, dashed);
    rectangle(dc, 620, 1350, 1150, 1750);  // a dashed box
    // From here figures are filled without an outline.
    selectObject(dc, stockPen(NULL_PEN));
    selectObject(dc, stockBrush(BLACK_BRUSH));
    rectangle(dc, 650, 1400, 900, 1500);  // a filled box
    // The two radial points lie right of and above the centre (1020, 1500); counter-clockwise,
    // GDI's default, that is the upper right quarter.
    pie(dc, 920, 1400, 1120, 1600, 1120, 1500, 1020, 1400);
    const Point arrow[] = {{700, 1550},  {1000, 1550}, {1000, 1520}, {1100, 1600},
                           {1000, 1680}, {1000, 1650}, {700, 1650}};
    polygon(dc, arrow, 7);
    // Stock objects replace the last pen and brush, so none of the three pens is selected when
    // deleted and the next pass starts from the same state.
    selectObject(dc, stockPen(BLACK_PEN));
    selectObject(dc, stockBrush(WHITE_BRUSH));
    deleteObject(thin);
    deleteObject(wide);
    deleteObject(dashed);
}

void BM_LabelOfTextsAndFigures(benchmark::State& state)
{
    Label label;
    const std::vector<TextItem> items = texts();
    for (auto _ : state) {
        // Clearing first gives each pass the same white label to draw on.
        patBlt(label.dc, 0, 0, kWidth, kHeight, WHITENESS);
        drawTexts(label.dc, items);
        drawFigures(label.dc);
        benchmark::ClobberMemory();
    }
    state.counters["labels/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["operations/s"] = benchmark::Counter(double(state.iterations()) * 31,
                                                        benchmark::Counter::kIsRate);  // clear, 20 texts, 10 figures
}
BENCHMARK(BM_LabelOfTextsAndFigures)->Unit(benchmark::kMillisecond);

void BM_TextsOnly(benchmark::State& state)
{
    Label label;
    const std::vector<TextItem> items = texts();
    for (auto _ : state) drawTexts(label.dc, items);
    // The 20 must match the number of items texts() builds.
    state.counters["texts/s"] = benchmark::Counter(double(state.iterations()) * 20, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextsOnly)->Unit(benchmark::kMillisecond);

void BM_FiguresOnly(benchmark::State& state)
{
    Label label;
    for (auto _ : state) drawFigures(label.dc);
    // The 10 counts the shapes drawFigures draws, each line as one; adding a shape there changes
    // this figure and the 31 above.
    state.counters["figures/s"] = benchmark::Counter(double(state.iterations()) * 10, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FiguresOnly)->Unit(benchmark::kMillisecond);

// The text drawers measure every character with a font made for it.
void BM_MeasureCharactersWithFontsOfTheirOwn(benchmark::State& state)
{
    Label label;
    const std::string text = platform::text::cp932("品目コードABC-123数量1,234個ロット");
    LogFont lf;
    lf.height = 40;
    lf.faceName = platform::text::cp932("ＭＳ 明朝");
    std::int64_t measured = 0;
    for (auto _ : state) {
        // CP932 characters take one or two bytes, so the step follows each character: this text
        // has 23 characters in 34 bytes.
        for (std::size_t i = 0; i < text.size(); i += platform::text::charBytes(text, i)) {
            HFONT f = createFontIndirect(lf);
            HFONT prev = selectObject(label.dc, f);
            Size s;
            getTextExtentPoint32(label.dc, text.data() + i, int(platform::text::charBytes(text, i)), &s);
            benchmark::DoNotOptimize(s);
            selectObject(label.dc, prev);
            deleteObject(f);
            ++measured;
        }
    }
    state.counters["characters/s"] = benchmark::Counter(double(measured), benchmark::Counter::kIsRate);
}
// The time shown is for one pass over the whole text, not for one character; the counter gives the
// rate per character.
BENCHMARK(BM_MeasureCharactersWithFontsOfTheirOwn);

void BM_ClearLabel(benchmark::State& state)
{
    Label label;
    for (auto _ : state) patBlt(label.dc, 0, 0, kWidth, kHeight, WHITENESS);
    state.counters["clears/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearLabel)->Unit(benchmark::kMillisecond);

}  // namespace
