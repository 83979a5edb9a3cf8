// The protocol skeleton: the shared raster taken from a label bitmap, the
// job settings from a print condition, the table's answer for a family not
// built, and a port road's step (a protocol over a channel) on the
// simulated USB printer.
#include "printengine/protocols/protocol.h"

#include "platform/usb/printer.h"

#include <gtest/gtest.h>

#include <memory>

namespace printengine::protocols {
namespace {

namespace gdi = platform::gdi;
using namespace std::chrono_literals;

struct BitmapDeleter {
    void operator()(gdi::HBITMAP b) const { gdi::deleteObject(b); }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<gdi::HBITMAP>, BitmapDeleter>;

// 10 x 2 dots, rows of two bytes (padded to 16-bit words), 0 black: the top row has its
// first and tenth dots black, the bottom row its second.
OwnedBitmap tenByTwo()
{
    const std::uint8_t rows[] = {0x7F, 0xBF, 0xBF, 0xFF};
    return OwnedBitmap(gdi::createBitmap(10, 2, 1, 1, rows));
}

TEST(Raster, BlackDotsOfTheBitmapAreInk)
{
    const OwnedBitmap label = tenByTwo();
    const std::optional<MonoRaster> r = rasterOf(label.get());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->width, 10);
    EXPECT_EQ(r->height, 2);
    EXPECT_EQ(r->rowBytes(), 2u);
    // The padding of the bitmap's rows is gone and the spare bits are clear.
    EXPECT_EQ(r->bits, (std::vector<std::uint8_t>{0x80, 0x40, 0x40, 0x00}));
    EXPECT_TRUE(r->ink(0, 0));
    EXPECT_TRUE(r->ink(9, 0));
    EXPECT_FALSE(r->ink(1, 0));
    EXPECT_TRUE(r->ink(1, 1));
}

TEST(Raster, OnlyOneBitBitmapsAreTaken)
{
    const OwnedBitmap colour(gdi::createBitmap(4, 4, 1, 24, nullptr));
    EXPECT_FALSE(rasterOf(colour.get()).has_value());
    EXPECT_FALSE(rasterOf(nullptr).has_value());
}

TEST(Settings, FromThePrintCondition)
{
    PrintCondition c{};
    c.speed = 4;
    c.contrast = 7;
    c.printerNo = 2;
    const JobSettings s = settingsOf(c, 3);
    EXPECT_EQ(s.speed, 4);
    EXPECT_EQ(s.contrast, 7);
    EXPECT_EQ(s.printerNumber, 2);
    EXPECT_EQ(s.copies, 3);
    EXPECT_EQ(settingsOf(c, 0).copies, 1);  // a label is printed at least once
}

TEST(Protocols, FamilyNotBuiltIsNamed)
{
    std::string why;
    EXPECT_EQ(findProtocol("NOSUCH", why), nullptr);
    EXPECT_NE(why.find("NOSUCH"), std::string::npos) << why;
    for (const ProtocolRow& row : protocolTable()) {
        EXPECT_EQ(findProtocol(row.family, why), row.protocol) << row.family;
    }
}

// A protocol for the test alone: a header with the settings and the size,
// then the rows as they are.
class RowDump final : public Protocol {
public:
    std::vector<std::uint8_t> label(const MonoRaster& r, const JobSettings& s) const override
    {
        std::vector<std::uint8_t> out;
        out.reserve(5 + r.bits.size());
        for (const int field : {int('R'), int(s.speed), int(s.copies), r.width, r.height})
            out.push_back(static_cast<std::uint8_t>(field));
        for (const std::uint8_t b : r.bits) out.push_back(b);
        return out;
    }
};

TEST(PortRoad, ProtocolBytesGoOverTheChannel)
{
    const OwnedBitmap label = tenByTwo();
    const MonoRaster r = *rasterOf(label.get());
    platform::usb::SimulatedUsbPrinter printer;
    const IoResult sent = sendLabel(RowDump{}, printer, r, JobSettings{.speed = 5, .copies = 2}, 1s);
    ASSERT_TRUE(sent.ok()) << sent.why;
    EXPECT_EQ(printer.received(), std::string("R\x05\x02\x0A\x02\x80\x40\x40\x00", 9));
}

TEST(PortRoad, StalledPrinterEndsTheStepWithItsStatus)
{
    const OwnedBitmap label = tenByTwo();
    platform::usb::SimulatedUsbPrinter printer;
    printer.stallAfter(4);
    const IoResult sent = sendLabel(RowDump{}, printer, *rasterOf(label.get()), JobSettings{}, 10ms);
    EXPECT_EQ(sent.status, IoStatus::TimedOut);
    EXPECT_EQ(sent.bytes, 4u);
}

}  // namespace
}  // namespace printengine::protocols
