// A label made with the mouse on the designer's canvas, its object dialogs
// played by scripts: saved and reopened byte for byte, printed by the
// engine to the raster output, then by the main window's Print command to an
// IPP Everywhere printer (ippeveprinter) as a type-128 queue and to the
// RZ74 plug-in's simulated printer on loopback, what each received read by
// zbarimg and ZXingReader; and the designer's print bitmap is the canvas's
// image at zoom 100 %.
#include "designer/engine_conditions.h"
#include "device_printers.h"
#include "main_window.h"
#include "mouse_desk.h"
#include "print_commands.h"
#include "print_recording.h"

#include "draw/symbols.h"
#include "platform/ini.h"
#include "platform/spool/spool.h"
#include "platform/spool/test_printers.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>
#include <QApplication>

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>

namespace designer::testing {
namespace {

namespace st = platform::spool::testing;
namespace gdi = platform::gdi;

const std::string kCode = "WMS-0042", kQr = "https://example.invalid/qr";

class PrintedMouseLabel : public ::testing::Test, protected MouseDesk {
protected:
    void SetUp() override
    {
        ASSERT_EQ(cubemark::testing::missingReaders(), "");
        makeLabel();
        ASSERT_EQ(doc().count(), kLabelObjects);
        saved = env.dir / "mouse.fmt";
        env.host.saveNames.push_back(saved);
        env.frame.FmtCommandFnV(2025);
        // A busy mark of another run, which every print gives back.
        std::ofstream(env.dir / "MARQUILL.INI", std::ios::app) << "[Print Condition]\r\nStatus=1F2E\r\n";
    }
    // The saved format's printer chosen after the opening, as the
    // condition dialog does.
    void printOn(std::uint16_t type)
    {
        doc().header().condition.printerType = type;
        doc().header().condition.printerNumber = 1;
        enabled.clear();
        ASSERT_TRUE(commands.run(2080));
    }
    // The saved label opened in the designer's main window and printed by
    // its Print command on the type; more changes the header before.
    void printInMainWindow(std::uint16_t type, const std::function<void(labelformat::FmtHeader&)>& more = {})
    {
        app::MainWindow window(std::nullopt);
        window.resize(900, 600);
        window.show();
        QApplication::processEvents();
        Frame& f = window.frame();
        ASSERT_EQ(f.document().OpenFormatFileFnSW(saved), 0);
        ASSERT_EQ(f.document().count(), kLabelObjects);
        f.workspace().density = kMouseLabelDensity;
        f.workspace().labelSizeFromSheet();
        window.redrawLabel();
        labelformat::FmtHeader& h = f.document().header();
        h.condition.printerType = type;
        h.condition.printerNumber = 1;
        if (more) more(h);
        f.FmtCommandFnV(2080);
        f.document().SetChangedFnV(false);
    }
    std::string status()
    {
        return platform::ini::readString((env.dir / "MARQUILL.INI").string(), "Print Condition", "Status", "");
    }

    CleanEngine engine;
    fs::path saved;
    std::vector<std::pair<int, bool>> enabled;
    int redraws = 0;
    app::PrintCommands commands{env.frame, &widget, [this](int id, bool on) { enabled.emplace_back(id, on); },
                                [this] { ++redraws; }};
};

// Print's menu item and tool button are off while it runs.
const std::vector<std::pair<int, bool>> kPrintEnabling{{2080, false}, {3046, false}, {2080, true}, {3046, true}};

TEST_F(PrintedMouseLabel, ReopensByteEqualAndTheEnginesRasterReads)
{
    const std::string bytes = platform::testing::readFile(saved);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(reopenedAndSaved(saved, kLabelObjects), bytes);
    expectMouseLabelRaster(printedRaster(saved), env.dir.path());
}

// The designer's Print on the raster type, the road of an installation
// without label hardware: the label goes to a file of its own in the
// print folder, its symbols read, and the user is told where it went.
TEST_F(PrintedMouseLabel, PrintOnTheRasterTypeWritesALabelThatReadsAndSaysWhere)
{
    const fs::path folder = env.dir / "Print";
    std::ofstream(env.dir / "MARQUILL.INI", std::ios::app)
        << "[PRINTER DATA]\r\nRasterFolder=" << folder.string() << "\r\n";
    platform::ui::ScriptedResponder boxes;
    boxes.then(platform::ui::Button::Ok);
    printOn(170);
    EXPECT_EQ(enabled, kPrintEnabling);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(status(), "0");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".ras");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("ラベルを次のファイルに出力しました。"), std::string::npos);
    EXPECT_NE(boxes.shown()[0].text.find(files[0].string()), std::string::npos) << boxes.shown()[0].text;
    expectMouseLabelRaster(platform::testing::readFile(files[0]), env.dir.path());
}

// A type whose device is missing here says so once: the engine's road
// tells why it could not initialise the printer, and the designer does
// not say it again.
TEST_F(PrintedMouseLabel, PrintOnAMissingScsiPrinterSaysSoOnce)
{
    platform::ui::ScriptedResponder boxes;
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Ok);
    printOn(1);
    EXPECT_EQ(status(), "0");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("プリンタを初期化できませんでした"), std::string::npos)
        << boxes.shown()[0].text;
}

TEST_F(PrintedMouseLabel, PrintBitmapIsTheCanvasImageAtFullZoom)
{
    w().zoom = 1.0;
    w().scrollX = w().scrollY = 0;
    ASSERT_TRUE(canvas.redraw());
    RecordingLibrary lib;
    lib.printerDensity = kMouseLabelDensity;
    print::Printing p{.w = w(), .lib = lib, .messages = &env.messages};
    p.previewFolder = env.dir.path();
    doc().header().condition.printerType = 1;
    print::PrintFormatFnV(p, 1);
    ASSERT_TRUE(lib.sentRows);
    const gdi::BitmapDesc& d = lib.sent;
    ASSERT_EQ(d.width, kMouseLabelDots);
    ASSERT_EQ(d.height, kMouseLabelDots);
    int differ = 0, black = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const bool canvasBlack = gdi::getPixel(canvas.image().dc(), x, y) == gdi::rgb(0, 0, 0);
            black += canvasBlack;
            differ += canvasBlack != blackAt(*lib.sentRows, d, x, y);
        }
    EXPECT_GT(black, 10000) << "the symbols, the text, the box and the line";
    EXPECT_EQ(differ, 0);
}

TEST_F(PrintedMouseLabel, QueueOfTypeOneTwentyEightGetsOnePageWhoseSymbolsRead)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdftoppm");
    st::useNoServer(env.dir.path());
    std::string why;
    auto printer = st::IppPrinter::start(env.dir / "printer", {}, &why);
    ASSERT_TRUE(printer) << why;
    printInMainWindow(128, [&](labelformat::FmtHeader& h) {
        std::snprintf(h.printerName, sizeof h.printerName, "%s", printer->uri().c_str());
    });
    EXPECT_EQ(status(), "0");
    const auto documents = printer->documents();
    ASSERT_EQ(documents.size(), 1u);
    const fs::path page = env.dir / "page";
    const std::string command =
        "pdftoppm -r 254 -png -singlefile '" + documents[0].string() + "' '" + page.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Reads zbar;
    EXPECT_EQ(readSymbols(page.string() + ".png", &zbar), (Reads{{"Code128", kCode}, {"QRCode", kQr}}));
    EXPECT_EQ(zbar, (Reads{{"CODE-128", kCode}, {"QR-Code", kQr}}));
}

// Type 130 prints on the user's default CUPS queue, whatever its name: the
// job waits there (its printer is a port nobody listens on) with the page
// the designer drew, whose symbols read.
TEST_F(PrintedMouseLabel, TypeOneThirtyPrintsOnTheDefaultQueue)
{
    NEED_PROGRAMS("cupsd", "pdftoppm");
    std::string why;
    auto server = st::CupsServer::start(env.dir / "cups", {{"labels", "Label Printer"}}, &why);
    ASSERT_TRUE(server) << why;
    st::useServer(server->socket());
    static std::vector<int> sent;
    sent.clear();
    platform::spool::setJobSentObserver([](int job) { sent.push_back(job); });
    printInMainWindow(130);
    platform::spool::setJobSentObserver(nullptr);
    EXPECT_EQ(status(), "0");
    ASSERT_EQ(sent.size(), 1u);
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "labels", 0, CUPS_WHICHJOBS_ALL);
    std::vector<int> queued;
    for (int i = 0; i < n; ++i) queued.push_back(jobs[i].id);
    cupsFreeJobs(n, jobs);
    EXPECT_EQ(queued, sent);
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", sent[0]);
    const fs::path document = env.dir / "cups" / "spool" / name;
    ASSERT_TRUE(fs::exists(document));
    const fs::path page = env.dir / "page";
    const std::string command = "pdftoppm -r 254 -png -singlefile '" + document.string() + "' '" + page.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Reads zbar;
    readSymbols(page.string() + ".png", &zbar);
    EXPECT_EQ(zbar, (Reads{{"CODE-128", kCode}, {"QR-Code", kQr}}));
}

// A new format on an installation whose settings name no printer yet
// takes the printer the installation's own formats were made for: the
// default queue when there is one, else the raster file; a printer the
// settings name stays.
TEST_F(PrintedMouseLabel, ANewFormatTakesTheInstallationsPrinter)
{
    EngineConditions conditions;
    st::useNoServer(env.dir.path());
    EXPECT_EQ(conditions.load().printerType, 170);
    NEED_PROGRAMS("cupsd");
    std::string why;
    auto server = st::CupsServer::start(env.dir / "cups", {{"labels", "Label Printer"}}, &why);
    ASSERT_TRUE(server) << why;
    st::useServer(server->socket());
    EXPECT_EQ(conditions.load().printerType, 130);
    std::ofstream(env.dir / "MARQUILL.INI", std::ios::app) << "PrinterType=1\r\n";
    EXPECT_EQ(conditions.load().printerType, 1);
}

TEST_F(PrintedMouseLabel, RzSeventyFourPlugInsPrinterRebuildsALabelThatReads)
{
    RzSeventyFourPrinter rz(env.dir.path());
    ASSERT_TRUE(rz.listening);
    printInMainWindow(259);
    rz.printer.stop();
    EXPECT_EQ(status(), "0");
    ASSERT_EQ(rz.printer.labelsPrinted(), 1);
    const auto label = rz.printer.label();
    // Each symbol's rows apart: ZXingReader fails on the whole label's
    // lines and bars together.
    struct Rows {
        int from, to;  // mm
        std::string formats, text;
    };
    const Rows symbols[] = {{0, 22, "Code128", kCode}, {25, 55, "QRCode", kQr}};
    for (const Rows& s : symbols)
        for (const char* reader : {"zbarimg", "ZXingReader"}) {
            const int perMm = kMouseLabelDensity / 10;
            const std::string read =
                rz74::testing::decoded(reader, label, env.dir.path(), s.from * perMm, s.to * perMm, s.formats);
            EXPECT_NE(read.find(s.text), std::string::npos) << reader << ": " << read;
        }
}

}  // namespace
}  // namespace designer::testing

int main(int argc, char** argv)
{
    std::string why;
    // Before gtest or Qt starts a thread.
    if (!platform::spool::testing::enterPrivateNetwork(&why))
        std::fprintf(stderr, "designer print end-to-end tests: %s\n", why.c_str());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The program loads the symbol maker at start: the canvas paints the
    // QR Code with it.
    if (LoadQRMakerDLL() != 1) std::fprintf(stderr, "designer print end-to-end tests: no symbol maker\n");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
