// A whole label for the port printers' roads: a format with a Code 128
// above a QR Code, loaded and given its values, and the readers' view of
// each label the simulated printer or card rebuilt from what it was sent.
#pragma once

#include "engine_fixture.h"
#include "label_objects.h"

#include "draw/barcode/tests/support.h"
#include "draw/symbols.h"
#include "labelformat/tests/fmt_builder.h"
#include "platform/device/simulated_hardware.h"
#include "platform/testing.h"
#include "printengine/yvbprdll.h"
#include "symbol_testing.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace printengine::testing {

inline const std::string kE2eLot = "LOT-4711", kE2ePallet = "PALLET-0042";
// 60 x 60 mm: the Code 128 in the top 25 mm, the QR Code below it.
inline constexpr std::uint16_t kE2eWidth = 600, kE2eHeight = 600;

// The format bound to the printer type, selected, its two codes given
// their values.
inline void loadE2eLabel(const std::filesystem::path& file, std::uint16_t type)
{
    lt::Spec spec;
    spec.objects = {barcodeObject(8, 40, 20, 12), symbolObject(20, 40, 260, 16)};
    spec.sheetWidth = kE2eWidth;
    spec.sheetHeight = kE2eHeight;
    spec.printerType = type;
    std::string bytes = lt::build(spec);
    lt::put16(bytes, 86, 0xFFFF);  // no inserted label
    platform::testing::writeFile(file, bytes);
    ASSERT_EQ(YvSetFmtDbs(file.string().c_str(), 0), 0);
    ASSERT_EQ(YvSetPrintHeadData((kE2eLot + "," + kE2ePallet).c_str()), 1);
}

// A road's fixture with the symbol library loaded for the suite, as the
// warehouse programs load it before they print.
template <class Road, class Case>
class E2eOn : public Road, public ::testing::WithParamInterface<Case> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
};

// The label's size in dots at the density the printer preparation set.
inline std::uint32_t e2eDots(std::uint16_t tenthsMm, std::uint16_t density)
{
    return static_cast<std::uint32_t>(tenthsMm) * density / 100;
}

// The texts one reader found of one kind.
inline std::vector<std::string> e2eTexts(const std::vector<cubemark::testing::Read>& found, const std::string& kind)
{
    std::vector<std::string> texts;
    for (const auto& r : found)
        if (r.format == kind) texts.push_back(r.text);
    return texts;
}

// Both readers on a rebuilt label: zbarimg on the whole page, ZXingReader
// on the part each code stands alone in (on the whole page its Code 128
// search trips over the QR Code's rows), brought to 8 dots a mm: on the
// finer heads its downscaled pass finds the Code 128 a second time and
// aborts on merging the two.
inline void expectE2eCodes(const platform::device::testing::Picture& label, const std::filesystem::path& pbm)
{
    {
        std::ofstream out(pbm, std::ios::binary);
        out << label.pbm();
    }
    const auto byZbar = cubemark::testing::zbar(pbm.string());
    EXPECT_EQ(e2eTexts(byZbar, "CODE-128"), std::vector<std::string>{kE2eLot}) << pbm;
    EXPECT_EQ(e2eTexts(byZbar, "QR-Code"), std::vector<std::string>{kE2ePallet}) << pbm;
    struct Half {
        const char* side;
        const char* share;
        const char* kind;
        const std::string& text;
    };
    for (const Half half : {Half{"North", "40%", "Code128", kE2eLot}, Half{"South", "60%", "QRCode", kE2ePallet}}) {
        const std::string png = pbm.string() + "." + half.side + ".png";
        const auto run = draw::barcode::testing::runTool(
            "convert", {pbm.string(), "-gravity", half.side, "-crop", std::string("100%x") + half.share + "+0+0",
                        "+repage", "-resize", std::to_string(kE2eWidth * 8 / 10) + "x", png});
        ASSERT_EQ(run.exitCode, 0) << png;
        EXPECT_EQ(e2eTexts(cubemark::testing::zxing(png), half.kind), std::vector<std::string>{half.text}) << png;
    }
}

}  // namespace printengine::testing
