// The goods-in result labels through the real print engine: a label
// format with an input object for every field of the record, the lot
// number as a Code 128 and the part name as a QR Code, printed by
// PrintFact to the test printer plug-in. Every label it was sent is read
// back by zbarimg and by ZXingReader: one label per finished lot, in the
// lots' order, each carrying its lot's number and part name as the engine
// took them from the record.
#include "../../goodslines/tests/result_label_format.h"
#include "goodsin_fixture.h"
#include "real_engine.h"

#include "draw/barcode/tests/support.h"
#include "labelformat/tests/fmt_builder.h"
#include "platform/text.h"
#include "printengine/engine/tests/label_objects.h"
#include "symbol_testing.h"

#include <filesystem>
#include <string>
#include <vector>

namespace goodsin {
namespace {

using namespace goodsin::testing;
namespace fs = std::filesystem;
namespace lt = labelformat::testing;
namespace pt = printengine::testing;

constexpr std::size_t kFields = 35;     // fields of the goods-in record
constexpr std::size_t kNameField = 10;  // the part name, from 1
constexpr std::size_t kLotField = 27;   // the lot number

std::string resultLabelFormat()
{
    return goodslines::testing::resultLabelFormat(kFields, kNameField, kLotField);
}

struct LabelCase {
    std::string name;
    std::string partName;
    std::vector<std::string> lots;
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
};

const LabelCase kCases[] = {
    {"PlainLine", "部品一", {"L0001"}},
    {"SeveralLots", "ブヒン", {"L0001", "L0002", "L0003"}},
    {"QuoteInTheLot", "ブヒン\"A", {"5\"X", "L\"2"}},
};

template <class Param>
class LabelPrintBase : public GoodsInTest<Param> {
protected:
    void SetUp() override
    {
        GoodsInTest<Param>::SetUp();
        if (!this->db_) return;
        engine_.open(this->root_.exe(), this->root_.path() / "labels");
        fs::create_directories(this->root_.rft());
        format_ = (this->root_.rft() / "入庫実績.fmt").string();
        platform::testing::writeFile(format_, resultLabelFormat());
    }
    void TearDown() override
    {
        engine_.close();
        GoodsInTest<Param>::TearDown();
    }

    // A symbol of the kind read from the label, by the reader's name for it.
    static std::vector<std::string> read(const std::vector<cubemark::testing::Read>& found, const std::string& kind)
    {
        std::vector<std::string> texts;
        for (const auto& r : found)
            if (r.format == kind) texts.push_back(r.text);
        return texts;
    }
    // What ZXingReader reads from a part of the label, through a PNG that
    // ImageMagick makes of it: the Code 128 from the top, where it stands
    // alone (on the whole label the reader trips over the two codes), the
    // QR Code from the rest.
    static std::vector<cubemark::testing::Read> zxing(const fs::path& label, const std::string& side,
                                                      const std::string& height)
    {
        const std::string png = label.string() + "." + side + ".png";
        const auto run = draw::barcode::testing::runTool(
            "convert", {label.string(), "-gravity", side, "-crop", "100%x" + height + "+0+0", "+repage", png});
        EXPECT_EQ(run.exitCode, 0) << label;
        return cubemark::testing::zxing(png);
    }

    frame::testing::RealEngine engine_;
    std::string format_;
};

class ResultLabelPrint : public LabelPrintBase<std::tuple<Dialect, LabelCase>> {
protected:
    const LabelCase& theCase() const { return std::get<1>(GetParam()); }
};

// The same printing set-up for a line confirmed by the record.
using ConfirmedLabelPrint = LabelPrintBase<Dialect>;

TEST_P(ResultLabelPrint, EachFinishedLotsLabelReadsBackItsLotAndPartName)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const LabelCase& c = theCase();
    db_->exec("INSERT INTO t_item (code, type, name, content, memo1, deleteflag) VALUES ('P1', 'A', '" + c.partName +
              "', 12, '', '0')");
    finishedLine(11, {{"OTHER", 1, ""}});
    std::vector<std::tuple<std::string, double, std::string>> lots;
    for (const std::string& lot : c.lots) lots.emplace_back(lot, 2, "");
    finishedLine(12, lots);

    in_->IIndex = 12;  // the trigger file of line 12
    ASSERT_EQ(in_->GetPrintList(false, true, false), static_cast<std::int32_t>(c.lots.size()));
    EXPECT_FALSE(in_->PrintFact(frame::program().paths.queryResultFile, format_, engineLabelPrinter()));
    EXPECT_EQ(lt::boxNumbers(boxes_), std::vector<int>{}) << "no message, no refused record";

    const std::vector<fs::path> sent = engine_.labels();
    ASSERT_EQ(sent.size(), c.lots.size());
    for (std::size_t l = 0; l < sent.size(); ++l) {
        const auto byZbar = cubemark::testing::zbar(sent[l].string());
        EXPECT_EQ(read(byZbar, "CODE-128"), std::vector<std::string>{c.lots[l]}) << sent[l];
        EXPECT_EQ(read(byZbar, "QR-Code"), std::vector<std::string>{c.partName}) << sent[l];
        EXPECT_EQ(read(zxing(sent[l], "North", "40%"), "Code128"), std::vector<std::string>{c.lots[l]}) << sent[l];
        EXPECT_EQ(read(zxing(sent[l], "South", "60%"), "QRCode"), std::vector<std::string>{c.partName}) << sent[l];
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, ResultLabelPrint, onBothDatabases(kCases), DialectCaseName());

// A line confirmed as one whole (its lots under the row numbers the record
// gives them): one label per lot, read back by both readers.
TEST_P(ConfirmedLabelPrint, EachConfirmedLotPrintsItsLabel)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    db_->exec(
        "INSERT INTO t_item (code, type, name, content, memo1, deleteflag) VALUES ('P1', 'A', '部品一', 12, '', "
        "'0')");
    fillLine(*in_, 12, "LC01", 3);
    ASSERT_EQ(in_->AddNew(false), 1);
    in_->Status = "3";
    ASSERT_EQ(in_->ConfirmResult(
                  {{.lotNo = "LC01", .subIndex = 0, .quantity = 3}, {.lotNo = "LC02", .subIndex = 0, .quantity = 2}}),
              1);
    in_->IIndex = 12;
    ASSERT_EQ(in_->GetPrintList(false, true, false), 2);
    EXPECT_FALSE(in_->PrintFact(frame::program().paths.queryResultFile, format_, engineLabelPrinter()));
    const std::vector<fs::path> sent = engine_.labels();
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<std::string> lots{"LC01", "LC02"};
    for (std::size_t l = 0; l < sent.size(); ++l) {
        EXPECT_EQ(read(cubemark::testing::zbar(sent[l].string()), "CODE-128"), std::vector<std::string>{lots[l]});
        EXPECT_EQ(read(zxing(sent[l], "North", "40%"), "Code128"), std::vector<std::string>{lots[l]}) << sent[l];
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, ConfirmedLabelPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsin
