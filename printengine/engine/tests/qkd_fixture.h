// A QKD printer behind a veth pair in a network namespace of its own
// (10.75.0.2, the engine's end 10.75.0.1), and the engine's settings that
// reach it.
#pragma once

#include "compose_fixture.h"
#include "label_objects.h"
#include "link_clock_fixture.h"
#include "qkd.h"
#include "road.h"

#include "platform/net/namespaces.h"
#include "platform/test_cases.h"
#include "printengine/protocols/qkd/simulator.h"

#include <memory>

namespace printengine::testing {

namespace sim = protocols::qkd::testing;

inline const std::string kQkdLot = "LOT-4711", kQkdPallet = "PALLET-0042";
constexpr std::uint32_t kQkdHostSide = (10u << 24) | (75u << 16) | 1u, kQkdPrinterSide = (10u << 24) | (75u << 16) | 2u;

inline platform::net::testing::FarNetwork& qkdFarSide()
{
    static platform::net::testing::FarNetwork far("10.75.0.1/24", "10.75.0.2/24");
    return far;
}

struct QkdType {
    const char* name;
    std::uint16_t type;
    std::uint16_t dotsPerMm;
    const char* firmware;
    const char* prefix;
};
inline void PrintTo(const QkdType& t, std::ostream* os)
{
    *os << t.name;
}
inline const QkdType kQkdTypes[] = {{"Qkd3000", 14, 8, "2.41", "QKD3000"}, {"Qkd3100", 16, 12, "3.10", "QKD3100"}};

// A value a dialog refuses, and the name its range message gives.
struct QkdRangeCase {
    const char* name;
    int item;
    const char* value;
    const char* named;
};
inline void PrintTo(const QkdRangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class QkdTest : public ComposeTest {
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        QKD3K_ExitContext(nullptr);
        qkdForgetPreviousLabel();
        qkdResetImageSequence();
    }
    void TearDown() override
    {
        QKD3K_ExitContext(nullptr);
        qkdForgetPreviousLabel();
        if (printer) printer->stop();
        printer.reset();
        FreeDrawSurfaceFnV();
        ComposeTest::TearDown();
    }
    // The printer in the far namespace; false (and the reason) when the
    // namespaces cannot be made here.
    bool startPrinter(const QkdType& t)
    {
        if (!qkdFarSide().ok()) return false;
        printer = std::make_unique<sim::Printer>();
        printer->change([&](sim::Script& s) { s.firmware = t.firmware; });
        if (!qkdFarSide().run([&] { return printer->listenUdp(kQkdPrinterSide); })) return false;
        printer->start();
        return true;
    }
    // The printer's UDP settings for printer 1 of the type, and extra keys
    // of the section that replace them.
    std::string udpSettings(const QkdType& t, const std::string& extra = {}) const
    {
        const std::string p = std::string(t.prefix) + "_00_";
        // The first of two equal keys counts: the extra lines go first.
        return "[Printer Data]\r\n" + extra + p + "PROTO=0\r\n" + p + "UDP1=0bb8 0a4b0002\r\n" + p +
               "UDP2=3cc3 0a4b0001 ffffff00\r\n";
    }
    // The end-to-end label (100 x 150 mm, a text, a Code 128 and a QR Code)
    // loaded for printer 1 of the type.
    void loadEndToEndLabel(const QkdType& t)
    {
        lt::Spec spec;
        spec.sheetWidth = 1000;
        spec.sheetHeight = 1500;
        spec.printerType = t.type;
        load({textObject(kKeyedIn, 80, 60, 12, "LOT"), barcodeObject(8, 80, 300, 12), symbolObject(20, 80, 700, 16)},
             spec);
        EngineState& s = state();
        s.printData.type = t.type;
        s.printData.printerNo = 1;
        s.printData.density = static_cast<std::uint16_t>(t.dotsPerMm * 10);
        s.printData.largestWidth = s.printData.largestLength = 0;
        s.condition.printerNo = 1;
        s.condition.type = t.type;
        s.condition.speed = 100;
    }
    int printWith(const std::string& text)
    {
        EXPECT_EQ(YvSetPrintHeadData((text + "," + kQkdLot + "," + kQkdPallet).c_str()), 1);
        return YvPrintLabel();
    }
    RecordingClock clock;
    std::unique_ptr<sim::Printer> printer;
};

// The printer's image (rows from the bottom, a set bit a dot) as the
// readers take it: rows from the top, a set bit white.
inline std::vector<std::uint8_t> asDrawn(const sim::Printed& p)
{
    std::vector<std::uint8_t> out(p.image.size());
    for (std::size_t r = 0; r < p.rows; ++r)
        for (std::size_t i = 0; i < p.bytesPerRow; ++i)
            out[r * p.bytesPerRow + i] = static_cast<std::uint8_t>(~p.image[(p.rows - 1 - r) * p.bytesPerRow + i]);
    return out;
}

// Rows of the image the bands of a print carried.
inline std::size_t rowsSent(const sim::Printed& p)
{
    std::size_t rows = 0;
    for (const sim::Region& r : p.regions) rows += r.rows;
    return rows;
}

}  // namespace printengine::testing
