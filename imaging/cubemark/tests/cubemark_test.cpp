// Cubemark's entry points: their life, the request values they read, the
// refusals, and the pictures they keep or write.
#include "cubemark/cubemark.h"

#include "platform/gdi/dib.h"
#include "platform/testing.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

namespace cubemark {
namespace {

namespace gdi = platform::gdi;
namespace rq = request;
using testing::Field;
using testing::makeRequest;

// The defaults draw a model 2 symbol at 4 dots a module, unturned and unadjusted, with version 0
// leaving the size to the data. A test changes only the argument it is about, so a refusal or a
// width can be traced to that one value.
std::vector<std::uint8_t> qrRequest(std::string_view data, int model = 2, int version = 0, int module = 4,
                                    int adjust = 0, int rotation = 0)
{
    return makeRequest(rq::kQr, data,
                       {{rq::qr::kModel, 4, model},
                        {rq::qr::kRotation, 4, rotation},
                        {rq::qr::kModuleDots, 2, module},
                        {rq::qr::kDotAdjust, 2, adjust},
                        {rq::qr::kVersion, 2, version},
                        {rq::qr::kEccValue, 4, 3}});
}

// The picture kept by the last call, taken and freed.
struct Taken {
    // Header and bytes are copies, so they stay usable after the block itself is freed. The bytes
    // are the whole packed DIB: info header, colour table and rows.
    gdi::BitmapInfoHeader header;
    std::vector<std::uint8_t> bytes;
    bool present = false;
};
// Taking empties the place where the last picture is kept and makes the caller the block's owner,
// hence the free at the end. With nothing kept, the result has present false and no bytes.
// Everything is copied out before the unlock, since p points into the block.
Taken take()
{
    Taken t;
    platform::HGLOBAL b = TakeSymbolDibFnH();
    if (!b) return t;
    const auto* p = static_cast<const std::uint8_t*>(platform::globalLock(b));
    t.bytes.assign(p, p + platform::globalSize(b));
    t.header = *gdi::readInfoHeader(p, t.bytes.size());
    t.present = true;
    platform::globalUnlock(b);
    platform::globalFree(b);
    return t;
}

// Each test gets its own creation and deletion, so a picture one test leaves behind is dropped
// before the next begins.
class Cubemark : public ::testing::Test {
protected:
    void SetUp() override { CreateObjectOCX(); }
    void TearDown() override { DeleteObjectOCX(0); }
};

// A plain TEST and not the fixture, whose SetUp would already have created the object and hidden
// the first refusal.
TEST(CubemarkLife, SymbolCallsFailBeforeCreationAndAfterDeletion)
{
    const auto q = qrRequest("ABC");
    EXPECT_EQ(denso_DrawQR(q.data()), -1);
    EXPECT_EQ(CreateObjectOCX(), 0);
    EXPECT_EQ(denso_DrawQR(q.data()), 0);
    EXPECT_EQ(DeleteObjectOCX(0), 0);
    EXPECT_EQ(DeleteObjectOCX(0), 0);  // twice: nothing to do, still 0
    EXPECT_EQ(denso_DrawQR(q.data()), -1);
    EXPECT_FALSE(take().present);  // deletion drops a picture not taken
}

TEST_F(Cubemark, QrVersionFollowsTheSymbolSize)
{
    // Version 3 is 29 modules: at 4 dots with the dot adjustment -1 the
    // picture is 29 x 4 - 1 = 115 dots square.
    ASSERT_EQ(denso_DrawQR(qrRequest("HELLO", 2, 3, 4, -1).data()), 0);
    // A QR Code side is 17 + 4 x version modules, so 29 modules give (29 - 17) / 4 = 3.
    EXPECT_EQ(GetQRversionEx(), 3);
    const Taken t = take();
    ASSERT_TRUE(t.present);
    EXPECT_EQ(t.header.width, 115);
    EXPECT_EQ(t.header.height, 115);
    EXPECT_EQ(t.header.bitCount, 1);
    ASSERT_EQ(denso_DrawQR(qrRequest("HELLO", 2, 0, 2).data()), 0);
    EXPECT_EQ(GetQRversionEx(), 1);  // 21 modules
    take();
}

TEST_F(Cubemark, RefusalsKeepNothingAndLeaveTheVersion)
{
    // Version 2 is given because none of the refused calls below asks for it; finding 2 at the end
    // shows that they left the number alone.
    ASSERT_EQ(denso_DrawQR(qrRequest("HELLO", 2, 2).data()), 0);
    // The good picture is removed here; otherwise the last check would find this one and could not
    // tell whether a refusal kept something.
    take();
    // Model 1 cannot be made; a version too small for the data is not
    // silently enlarged; an unknown model is refused.
    EXPECT_EQ(denso_DrawQR(qrRequest("HELLO", 1).data()), -1);
    // Version 1 holds at most 25 alphanumeric characters, even at the lowest correction level, so
    // 100 cannot fit.
    EXPECT_EQ(denso_DrawQR(qrRequest(std::string(100, 'A'), 2, 1).data()), -1);
    EXPECT_EQ(denso_DrawQR(qrRequest("HELLO", 4).data()), -1);
    EXPECT_EQ(denso_DrawQR(qrRequest("").data()), -1);
    EXPECT_EQ(GetQRversionEx(), 2);
    EXPECT_FALSE(take().present);
}

TEST_F(Cubemark, DataEndsAtItsFirstZeroByte)
{
    auto q = qrRequest("ABCDE");
    // Offset 5 is the byte just after ABCDE. The X behind the zero stands for leftovers in the
    // data area, which must reach neither the value read nor the symbol drawn.
    q[rq::kQr.data() + 5] = 0;
    q[rq::kQr.data() + 6] = 'X';
    EXPECT_EQ(rq::data(q.data(), rq::kQr), "ABCDE");
    const auto ref = qrRequest("ABCDE");
    ASSERT_EQ(denso_DrawQR(q.data()), 0);
    const Taken a = take();
    ASSERT_EQ(denso_DrawQR(ref.data()), 0);
    // Whole blocks are compared, so header, colour table and every dot must agree with the request
    // that has no leftovers.
    EXPECT_EQ(a.bytes, take().bytes);
}

TEST_F(Cubemark, TurnsSwapTheSidesOfAnOblongSymbol)
{
    const auto pdf = [](int rotation) {
        return makeRequest(rq::kPdf417, "PALLET 0042",
                           {{rq::pdf417::kVariant, 4, 1},
                            {rq::pdf417::kRotation, 4, rotation},
                            {rq::pdf417::kModuleDots, 2, 2},
                            {rq::pdf417::kRowValue, 2, 1},
                            {rq::pdf417::kAspect, 2, -1}});
    };
    ASSERT_EQ(denso_DrawPDF(pdf(0).data()), 0);
    const Taken flat = take();
    ASSERT_EQ(denso_DrawPDF(pdf(1).data()), 0);
    const Taken turned = take();
    // Without this the two checks below would prove nothing: a square picture has equal sides
    // whether it was turned or not.
    EXPECT_GT(flat.header.width, flat.header.height);
    EXPECT_EQ(turned.header.width, flat.header.height);
    EXPECT_EQ(turned.header.height, flat.header.width);
}

// PDF417 grows by whole rows and by columns of 17 modules, so a picture only comes near the ratio
// asked for. The limits are therefore loose: above 3 for 8:1 and below 0.5 for 1:8.
TEST_F(Cubemark, AspectChoosesTheColumns)
{
    const std::string data(120, '7');
    const auto pdf = [&](int aspect) {
        return makeRequest(rq::kPdf417, data,
                           {{rq::pdf417::kVariant, 4, 1},
                            {rq::pdf417::kModuleDots, 2, 1},
                            {rq::pdf417::kRowValue, 2, 1},
                            {rq::pdf417::kAspect, 2, aspect}});
    };
    ASSERT_EQ(denso_DrawPDF(pdf(1).data()), 0);  // 8:1
    const Taken wide = take();
    ASSERT_EQ(denso_DrawPDF(pdf(7).data()), 0);  // 1:8
    const Taken tall = take();
    EXPECT_GT(double(wide.header.width) / wide.header.height, 3.0);
    EXPECT_LT(double(tall.header.width) / tall.header.height, 0.5);
}

TEST_F(Cubemark, Code93TakesItsDataAsTextWhateverTheModeByte)
{
    // The last field is given by its raw offset: one byte at 18, set to 2. If it changed how the
    // text is read, the number of characters could change, and each one adds 9 modules, or 18
    // dots, to the width checked below.
    auto c =
        makeRequest(rq::kCode93, "ABC-93", {{rq::code93::kValue, 4, 30}, {rq::code93::kModuleDots, 2, 2}, {18, 1, 2}});
    ASSERT_EQ(denso_DrawCode93(c.data()), 0);
    const Taken t = take();
    // The height is the given value in dots, not multiplied by the 2 dots of a module.
    EXPECT_EQ(t.header.height, 30);
    // Start, A, B, C, -, 9, 3, two check characters and the stop, 9
    // modules each, and the termination bar: 10 x 9 + 1 = 91 modules.
    EXPECT_EQ(t.header.width, 91 * 2);
}

TEST_F(Cubemark, WritesABmpFileWhenThePathAreaNamesOne)
{
    platform::testing::TempDir dir;
    const std::string path = (dir / "symbol.bmp").string();
    auto q = qrRequest("FILE", 2, 1, 3);
    std::copy(path.begin(), path.end(), q.begin() + std::ptrdiff_t(rq::kQr.path()));
    ASSERT_EQ(denso_DrawQR(q.data()), 0);
    // Writing the file does not replace keeping the picture; both come from the one call and are
    // compared below.
    const Taken t = take();
    const std::string file = platform::testing::readFile(path);
    // A BMP file is a 14-byte file header followed by the packed DIB as it stands.
    ASSERT_EQ(file.size(), t.bytes.size() + 14);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(rq::get32(reinterpret_cast<const std::uint8_t*>(file.data()), 2), std::int32_t(file.size()));
    // Offset 10 holds where the rows begin: 14 bytes of file header, 40 of info header and two
    // colours of 4 bytes, 62 in all.
    EXPECT_EQ(rq::get32(reinterpret_cast<const std::uint8_t*>(file.data()), 10), 14 + 40 + 8);
    EXPECT_EQ(file.substr(14), std::string(t.bytes.begin(), t.bytes.end()));
    // A path that cannot be written fails the call.
    auto bad = qrRequest("FILE");
    // The directory is never created, so the file cannot be opened.
    const std::string nowhere = (dir / "missing" / "x.bmp").string();
    std::copy(nowhere.begin(), nowhere.end(), bad.begin() + std::ptrdiff_t(rq::kQr.path()));
    EXPECT_EQ(denso_DrawQR(bad.data()), -1);
}

}  // namespace
}  // namespace cubemark
