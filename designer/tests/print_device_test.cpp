// The designer's print through the engine built into it, to printers of
// the test's own: the test plug-in's simulated printer (which keeps every
// label it is sent as a picture), an IPP Everywhere printer (ippeveprinter)
// as a type-128 queue, and the raster type 170, which prints nothing. The
// symbols of what the printers received are read by zbarimg and
// ZXingReader.
#include "designer/canvas.h"
#include "designer_env.h"
#include "device_printers.h"
#include "fixed_objects.h"
#include "platform/ini.h"
#include "platform/spool/test_printers.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "print.h"
#include "printengine/builtin.h"
#include "symbol_testing.h"

#include "decode.h"
#include "draw/symbols.h"
#include "printengine/protocols/rz74/params.h"
#include "simulator.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace designer::testing {
namespace {

namespace fs = std::filesystem;
namespace st = platform::spool::testing;

const Reads kZxingReads{{"Code128", "WMS-0042"}, {"QRCode", "PALLET-7"}};
const Reads kZbarReads{{"CODE-128", "WMS-0042"}, {"QR-Code", "PALLET-7"}};

struct DeviceEnv {
    DesignerEnv env;
    CleanEngine engine;
    print::EnginePrintLibrary lib;
    print::Printing p{.w = env.w(), .lib = lib, .messages = &env.messages};
    int redraws = 0;

    explicit DeviceEnv(std::uint16_t type)
    {
        Spec spec;
        spec.sheetWidth = 500;
        spec.sheetHeight = 300;
        spec.printerType = type;
        spec.objects = {code128(40, 30), qr(300, 150)};
        env.open(spec);
        // A format opened with type 128 comes back as 266; the queue type
        // is chosen after the opening, as the condition dialog does.
        env.doc().header().condition.printerType = type;
        env.doc().header().condition.printerNumber = 1;
        lib.drawPagesFor(&p);
        p.previewFolder = env.dir.path();
        p.redrawCanvas = [this] { ++redraws; };
        // A busy mark of another run, which the print gives back.
        std::ofstream(env.dir.path() / "MARQUILL.INI", std::ios::app) << "[Print Condition]\r\nStatus=1F2E\r\n";
    }
    std::string status()
    {
        return platform::ini::readString((env.dir.path() / "MARQUILL.INI").string(), "Print Condition", "Status", "");
    }
};

// The notice names the file and says that the variable fields printed
// with the canvas's samples, not the values a job would give them.
TEST(PrintDevice, RasterTypePrintsNothingRedrawsAndGivesTheLockBack)
{
    DeviceEnv e(170);
    platform::ui::ScriptedResponder boxes;
    boxes.then(platform::ui::Button::Ok);
    print::PrintFormatFnV(e.p, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("見本の値"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find(".ras"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(e.redraws, 1);
    EXPECT_EQ(e.status(), "0");
    EXPECT_FALSE(e.p.outputDrawing);
}

// A SCSI printer that is not there: the engine's road says why it could
// not be initialised, and the designer does not say it again.
TEST(PrintDevice, AFailedInitialisationIsShownOnce)
{
    DeviceEnv e(0);
    platform::ui::ScriptedResponder boxes;
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Ok);
    print::PrintFormatFnV(e.p, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("プリンタを初期化できませんでした"), std::string::npos)
        << boxes.shown()[0].text;
    EXPECT_EQ(e.status(), "0") << "the lock given back";
    // A second print fails the same way and says so again, once.
    print::PrintFormatFnV(e.p, 1);
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST(PrintDevice, PlugInsSimulatedPrinterGetsTheSheetAndItsSymbolsRead)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    DeviceEnv e(268);
    const fs::path kept = e.env.dir.path() / "received";
    CleanEngine::usePlugIn(fs::path(WMS_TEST_PLUGIN_DIR) / "libYVPRTEST268.so", e.env.dir.path() / "plugins");
    ::setenv("YVPR_TEST_BITMAPS", kept.c_str(), 1);
    const fs::path labels = e.env.dir.path() / "labels.txt";
    ::setenv("YVPR_TEST_LABELS", labels.c_str(), 1);
    print::PrintFormatFnV(e.p, 3);
    ::unsetenv("YVPR_TEST_BITMAPS");
    ::unsetenv("YVPR_TEST_LABELS");
    EXPECT_TRUE(e.env.messages.errors.empty());
    EXPECT_EQ(e.status(), "0");
    EXPECT_EQ(e.redraws, 1);
    // One send of three copies, 50 x 30 mm at the model's 12 dots per mm.
    std::ifstream in(labels);
    int port = 0, copies = 0;
    std::string size;
    in >> port >> copies >> size;
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(size, "608x360");
    const fs::path picture = kept / "label-0001.pbm";
    ASSERT_TRUE(fs::exists(picture));
    Reads zbar;
    EXPECT_EQ(readSymbols(picture, &zbar), kZxingReads);
    EXPECT_EQ(zbar, kZbarReads);
}

// The RZ74 plug-in sends the label over TCP on loopback to the test's
// printer, which rebuilds it from what it received.
TEST(PrintDevice, RzSeventyFourPlugInsPrinterRebuildsASheetThatReads)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    DeviceEnv e(259);
    RzSeventyFourPrinter rz(e.env.dir.path());
    ASSERT_TRUE(rz.listening);
    print::PrintFormatFnV(e.p, 1);
    rz.printer.stop();
    EXPECT_EQ(e.status(), "0");
    ASSERT_EQ(rz.printer.labelsPrinted(), 1);
    const printengine::protocols::rz74::LabelImage label = rz.printer.label();
    const std::string zbar = rz74::testing::decoded("zbarimg", label, e.env.dir.path());
    EXPECT_NE(zbar.find("WMS-0042\n"), std::string::npos) << zbar;
    EXPECT_NE(zbar.find("PALLET-7\n"), std::string::npos) << zbar;
    const std::string zxing = rz74::testing::decoded("ZXingReader", label, e.env.dir.path());
    EXPECT_NE(zxing.find("WMS-0042"), std::string::npos) << zxing;
    EXPECT_NE(zxing.find("PALLET-7"), std::string::npos) << zxing;
}

TEST(PrintDevice, QueueOfTypeOneTwentyEightGetsOnePageWhoseSymbolsRead)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdftoppm");
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    DeviceEnv e(128);
    st::useNoServer(e.env.dir.path());
    std::string why;
    auto printer = st::IppPrinter::start(e.env.dir.path() / "printer", {}, &why);
    ASSERT_TRUE(printer) << why;
    std::snprintf(e.env.doc().header().printerName, sizeof e.env.doc().header().printerName, "%s",
                  printer->uri().c_str());
    print::PrintFormatFnV(e.p, 5);
    EXPECT_EQ(e.status(), "0");
    const auto documents = printer->documents();
    ASSERT_EQ(documents.size(), 1u) << "one page, whatever the copies";
    const fs::path page = e.env.dir.path() / "page";
    const std::string command =
        "pdftoppm -r 254 -png -singlefile '" + documents[0].string() + "' '" + page.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Reads zbar;
    EXPECT_EQ(readSymbols(page.string() + ".png", &zbar), kZxingReads);
    EXPECT_EQ(zbar, kZbarReads);
}

}  // namespace
}  // namespace designer::testing

int main(int argc, char** argv)
{
    std::string why;
    // Before gtest or Qt starts a thread.
    if (!platform::spool::testing::enterPrivateNetwork(&why))
        std::fprintf(stderr, "designer print device tests: %s\n", why.c_str());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    LoadQRMakerDLL();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
