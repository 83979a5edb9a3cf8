// A canvas window over a frame whose object dialogs are the real ones,
// played by scripts, fed by mouse events on the offscreen platform; and
// the label of 100 x 100 mm at 12 dots per mm that the mouse makes on it
// (a text, a Code 128, a QR Code, a box and a line), with what the
// engine's raster of it must read.
#pragma once

#include "barcode_dialog.h"
#include "canvas_feed.h"
#include "designer/shapes.h"
#include "dialog_script.h"
#include "raster_print.h"
#include "shape_objects.h"
#include "symbol_testing.h"
#include "two_d_dialogs.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace designer::testing {

inline std::int16_t i16At(const std::string& r, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<unsigned char>(r[at]) | (static_cast<unsigned char>(r[at + 1]) << 8));
}

inline constexpr std::uint16_t kMouseLabelEdge = 1000;
inline constexpr int kMouseLabelDensity = 120;
inline constexpr int kMouseLabelDots = kMouseLabelEdge * kMouseLabelDensity / 100;

class MouseDesk {
public:
    void open(const Spec& spec, std::uint16_t density, double zoom, Pixel scroll = {0, 0})
    {
        env.host.redrawn = [this] { feed.redraw(); };
        canvas.folder = env.dir.path();
        env.open(spec);
        Workspace& w = env.frame.workspace();
        w.density = density;
        w.labelSizeFromSheet();
        w.zoom = zoom;
        w.scrollX = scroll.x;
        w.scrollY = scroll.y;
        widget.resize(900, 700);
        widget.show();
        feed.redraw();
    }
    Workspace& w() { return env.frame.workspace(); }
    labelformat::FormatDocument& doc() { return env.frame.document(); }
    // The window pixel of an image dot at the view's zoom and scroll.
    QPoint pixel(int dotX, int dotY) { return {LabelToCanvasXFnSW(w(), dotX), LabelToCanvasYFnSW(w(), dotY)}; }
    QPoint pixelAtMm(int xMm, int yMm) { return pixel(xMm * w().density / 10, yMm * w().density / 10); }
    // The pointer comes over the point, is pressed, moves there in steps
    // and is released; what the gestures posted then runs.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        hover(from);
        QTest::mousePress(&widget, Qt::LeftButton, keys, from);
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(&widget, from + (to - from) * i / 4);
        QTest::mouseRelease(&widget, Qt::LeftButton, keys, to);
        QCoreApplication::processEvents();
    }
    void click(QPoint at) { drag(at, at); }
    // Without a button the move is the cursor's: one to where it already
    // stands comes to nothing, so it arrives from the window's corner.
    void hover(QPoint at)
    {
        QTest::mouseMove(&widget, QPoint(1, 1));
        QTest::mouseMove(&widget, at);
    }
    std::string record(std::size_t row) { return std::string(doc().record(row).bytes()); }

    // The label made with the palette's tools and the mouse on a blank
    // format of the raster type at half zoom, each object where it was
    // clicked or drawn.
    void makeLabel()
    {
        const Step ok{Act::Press, app::kIdOk}, fixedSource{Act::Press, 19305};
        const auto fixed = [&](const std::string& text) { return Script{{Act::Text, app::kIdFixText, text}, ok}; };
        Spec blank;
        blank.sheetWidth = blank.sheetHeight = kMouseLabelEdge;
        blank.printerType = 170;
        open(blank, kMouseLabelDensity, 0.5);
        env.dialogs.setLanguage(app::kLanguageJapanese);
        auto& scripts = env.runner.scripts;

        feed.startTool(labelformat::kKindText);
        scripts["DIALOG_STRING"].push_back({fixedSource, ok});
        scripts["DIALOG_FIX"].push_back(fixed("LOT 4711"));
        click(pixelAtMm(50, 80));

        feed.startTool(labelformat::kKindBarcode);
        scripts["DIALOG_BARCODE"].push_back({{Act::Choose, app::kIdCodeType, "CODE128"},
                                             {Act::Choose, app::kIdCodeModule, moduleText(3)},
                                             fixedSource,
                                             ok});
        scripts["DIALOG_FIX"].push_back(fixed("WMS-0042"));
        click(pixelAtMm(5, 5));

        // Model 2: a new format's QR Code starts with model 1, which the
        // symbol maker refuses.
        feed.startTool(labelformat::kKindQrCode);
        scripts["DIALOG_QRCODE"].push_back(
            {{Act::Press, app::kIdQrModelFirst + 1}, {Act::Choose, app::kId2dModule, moduleText(6)}, fixedSource, ok});
        scripts["DIALOG_FIX"].push_back(fixed("https://example.invalid/qr"));
        click(pixelAtMm(5, 30));

        feed.startTool(labelformat::kKindBox);
        scripts["DIALOG_BOX"].push_back({ok});
        drag(pixelAtMm(55, 30), pixelAtMm(95, 45));

        feed.startTool(labelformat::kKindLine);
        scripts["DIALOG_LINE"].push_back({ok});
        drag(pixelAtMm(55, 60), pixelAtMm(95, 60));

        EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
        EXPECT_EQ(env.dialogs.missing(), std::vector<std::string>{});
        struct Placed {
            std::uint8_t kind;
            std::int16_t x, y;  // 0.1 mm
        };
        const std::vector<Placed> placed{{labelformat::kKindText, 500, 800},
                                         {labelformat::kKindBarcode, 50, 50},
                                         {labelformat::kKindQrCode, 50, 300},
                                         {labelformat::kKindBox, 550, 300},
                                         {labelformat::kKindLine, 550, 600}};
        ASSERT_EQ(doc().count(), placed.size());
        for (std::size_t row = 0; row < placed.size(); ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            EXPECT_EQ(doc().entries()[row].kind(), placed[row].kind);
            EXPECT_EQ(i16At(record(row), kRecX), placed[row].x);
            EXPECT_EQ(i16At(record(row), kRecY), placed[row].y);
        }
        const ShapeObjectRec box = decodeShape(doc().record(3).bytes());
        EXPECT_EQ(box.width, 400);
        EXPECT_EQ(box.height, 150);
        const ShapeObjectRec line = decodeShape(doc().record(4).bytes());
        EXPECT_EQ(line.width, 400);
        EXPECT_EQ(line.height, 0);
    }
    static constexpr std::size_t kLabelObjects = 5;

    // The module setting's text in the symbol dialogs for so many dots.
    static std::string moduleText(int dots)
    {
        return QString::asprintf("%5.3fmm (%2ddot)", dots * 10.0 / kMouseLabelDensity, dots).trimmed().toStdString();
    }

    ObjectDialogEnv env;
    Canvas canvas{env.frame.workspace(), &env.messages};
    CanvasWidget widget{canvas};
    CanvasFeed feed{env.frame, canvas, widget};
};

// The engine's raster of the mouse's label: each symbol's band read to its
// data by both readers, the box and the line on the paper where they were
// drawn.
inline void expectMouseLabelRaster(const std::string& raster, const std::filesystem::path& folder)
{
    constexpr int dots = kMouseLabelDots, rowBytes = dots / 8, density = kMouseLabelDensity;
    ASSERT_EQ(raster.size(), std::size_t(kRasterHeader + dots * rowBytes));
    struct Read {
        const char* name;
        RasterBand band;
        std::string zbar, zxing, text;
    };
    const Read reads[] = {
        {"code128", {dots, density, 0, 0, 100, 22}, "CODE-128", "Code128", "WMS-0042"},
        {"qr", {dots, density, 0, 25, 50, 55}, "QR-Code", "QRCode", "https://example.invalid/qr"},
    };
    for (const Read& r : reads) {
        const std::string pgm = writeRasterBand(raster, r.band, folder / (std::string(r.name) + ".pgm"));
        std::vector<std::pair<std::string, std::string>> byZbar, byZxing;
        for (const auto& found : cubemark::testing::zbar(pgm)) byZbar.emplace_back(found.format, found.text);
        for (const auto& found : cubemark::testing::zxing(pgm)) byZxing.emplace_back(found.format, found.text);
        EXPECT_EQ(byZbar, (std::vector<std::pair<std::string, std::string>>{{r.zbar, r.text}})) << r.name;
        EXPECT_EQ(byZxing, (std::vector<std::pair<std::string, std::string>>{{r.zxing, r.text}})) << r.name;
    }
    const auto black = [&](int xMm10, int yMm10) {
        const int x = xMm10 * density / 100, y = yMm10 * density / 100;
        bool any = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx, py = y + dy;
                any |=
                    !(static_cast<unsigned char>(raster[kRasterHeader + py * rowBytes + px / 8]) & (0x80 >> (px % 8)));
            }
        return any;
    };
    EXPECT_TRUE(black(550, 375)) << "the box's left side";
    EXPECT_TRUE(black(950, 375)) << "the box's right side";
    EXPECT_FALSE(black(750, 375)) << "inside the box";
    EXPECT_TRUE(black(750, 600)) << "the line";
}

}  // namespace designer::testing
