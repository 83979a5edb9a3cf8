// The printers of the device tests: the RZ74 plug-in's simulated printer
// on loopback, the engine built into the designer set back to no device
// and no plug-in, and both symbol readers over what a printer received.
#pragma once

#include "platform/spool/test_printers.h"
#include "print.h"
#include "printengine/builtin.h"
#include "symbol_testing.h"

#include "decode.h"
#include "printengine/protocols/rz74/params.h"
#include "simulator.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace designer::testing {

#define NEED_PROGRAMS(...)                                                                                      \
    if (const std::string missing = platform::spool::testing::missingPrograms({__VA_ARGS__}); !missing.empty()) \
    GTEST_SKIP() << missing

using Reads = std::vector<std::pair<std::string, std::string>>;

// Both readers over a picture (any format Qt reads), as PNG: ZXingReader's
// reads, and zbarimg's in byZbar, each sorted.
inline Reads readSymbols(const std::filesystem::path& picture, Reads* byZbar)
{
    const std::filesystem::path png = picture.string() + ".png";
    QImage image(QString::fromStdString(picture.string()));
    EXPECT_FALSE(image.isNull()) << picture;
    image.save(QString::fromStdString(png.string()));
    Reads zxing;
    for (const auto& r : cubemark::testing::zxing(png.string())) zxing.emplace_back(r.format, r.text);
    for (const auto& r : cubemark::testing::zbar(png.string())) byZbar->emplace_back(r.format, r.text);
    std::sort(zxing.begin(), zxing.end());
    std::sort(byZbar->begin(), byZbar->end());
    return zxing;
}

// The engine built into the designer without a device or a plug-in, and
// so again when the test ends.
struct CleanEngine {
    printengine::BuiltInState& engine = print::builtInEngine();
    CleanEngine() { freePlugIn(); }
    ~CleanEngine()
    {
        printengine::ClosePrintDeviceFnV(engine.printData.type);
        freePlugIn();
        printengine::setPlugInFolder({});
    }
    CleanEngine(const CleanEngine&) = delete;
    CleanEngine& operator=(const CleanEngine&) = delete;
    void freePlugIn()
    {
        printengine::FreePrinterPlugInFnBL(&engine.plugIn);
        engine.plugIn = printengine::PrinterPlugIn{};
    }
    // The plug-in of a test build copied alone into a folder of the test's.
    static void usePlugIn(const std::filesystem::path& built, const std::filesystem::path& folder)
    {
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(built, folder / built.filename());
        printengine::setPlugInFolder(folder);
    }
};

// The RZ74 plug-in (type 259) and a simulated RZ74 of 12 dots per mm on a
// loopback TCP port, its settings in the INI of the given folder.
struct RzSeventyFourPrinter {
    rz74::testing::Simulator printer;
    bool listening = false;

    explicit RzSeventyFourPrinter(const std::filesystem::path& iniFolder)
    {
        namespace proto = printengine::protocols::rz74;
        CleanEngine::usePlugIn(std::filesystem::path(WMS_RZ74_PLUGIN_DIR) / "libYVPRRZ74S.so", iniFolder / "plugins");
        const proto::HeadModel& head = proto::head12();
        printer.change([&](rz74::testing::PrinterState& s) {
            s.model = rz74::testing::Model::Rz74;
            s.header = std::string(head.header);
            s.headWidth = head.headWidth;
            s.rowsPerBlock = head.rowsPerBlock;
        });
        const std::uint32_t address = rz74::testing::ownLoopbackAddress();
        listening = printer.listenTcp(address);
        if (!listening) return;
        printer.start();
        proto::PortSettings port = proto::RzDefaultPortSettings(head);
        port.address = address;
        std::ofstream(iniFolder / "MARQUILL.INI", std::ios::app)
            << "[Maintenance]\r\nRZ7_SW_TUNE=0 0 0\r\n[System Data]\r\nUSETCP=1\r\n[RZ74SE Info]\r\nRZ00="
            << proto::settingsText(head, port) << "\r\nCUTDIST00=1#220#415\r\n";
    }
    ~RzSeventyFourPrinter()
    {
        if (listening) printer.stop();
    }
    RzSeventyFourPrinter(const RzSeventyFourPrinter&) = delete;
    RzSeventyFourPrinter& operator=(const RzSeventyFourPrinter&) = delete;
};

}  // namespace designer::testing
