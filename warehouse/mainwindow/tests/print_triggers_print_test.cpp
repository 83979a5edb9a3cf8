// The print-trigger service end to end: the main window shown offscreen,
// the print engine the build made printing to the test printer plug-in,
// one request of each kind in the Ini folder. The window's own timer serves
// them all: every request file goes, timer.log has a line for each, and
// every label the plug-in kept is read back by zbarimg, its Code 128
// giving the lot number of its row (the destination code on the container
// label), in the order the rows were printed.
#include "../../goodslines/tests/result_label_format.h"
#include "real_engine.h"
#include "trigger_fixture.h"

#include "symbol_testing.h"

#include <QTest>
#include <QTimer>

#include <algorithm>

namespace mainwindow {
namespace {

using namespace mainwindow::testing;

class TriggerPrint : public TriggerDbTest<Dialect> {
protected:
    void SetUp() override
    {
        TriggerDbTest::SetUp();
        if (!db_) return;
        engine_.open(root_.exe(), root_.path() / "labels");
        // The result labels: 35 fields on goods-in, 34 on goods-out, the
        // part name as a QR Code (field 10) and the lot as a Code 128 (27);
        // the container label: 10 fields, the destination code a Code 128.
        platform::testing::writeFile(root_.rft() / "in.fmt", goodslines::testing::resultLabelFormat(35, 10, 27));
        platform::testing::writeFile(root_.rft() / "out.fmt", goodslines::testing::resultLabelFormat(34, 10, 27));
        platform::testing::writeFile(root_.rft() / "box.fmt", goodslines::testing::resultLabelFormat(10, 3, 2));
        writeSettings(settings("2", "2"));
    }
    void TearDown() override
    {
        engine_.close();
        TriggerDbTest::TearDown();
    }
    bool allServed() const
    {
        return std::none_of(kFiles.begin(), kFiles.end(), [this](const std::string& f) { return waiting(f); });
    }
    static std::vector<std::string> code128(const fs::path& label)
    {
        std::vector<std::string> texts;
        for (const auto& r : cubemark::testing::zbar(label.string()))
            if (r.format == "CODE-128") texts.push_back(r.text);
        return texts;
    }

    const std::vector<std::string> kFiles = {"NYIN1.007", "ENIN1.007", "SHOUT1.003", "ESOUT1.003", "MPD01.199"};
    frame::testing::RealEngine engine_;
};

TEST_P(TriggerPrint, TheMainWindowsTimerServesEveryKindAndEachLabelReadsBackItsRow)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    auto* main = new Frm_sys;
    main->show();
    ASSERT_EQ(main->timer()->interval(), 2000);
    ASSERT_TRUE(main->timer()->isActive());
    for (const std::string& f : kFiles) request(f);

    // Served by the window's own ticks, no call of ours.
    ASSERT_TRUE(QTest::qWaitFor([&] { return allServed(); }, 20000));
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(timerLog().size(), kFiles.size());
    for (const std::string& f : kFiles) EXPECT_FALSE(unprinted(f)) << f;

    // The rows, as independent queries find them, in the service's order:
    // the box request, then goods-in planned and urgent, then goods-out.
    std::vector<std::string> expected = {"D01"};
    for (const char* sql :
         {"SELECT lotno FROM t_input_detail WHERE orderno = 'IN1' AND indexno = 7 AND typeflag = '0' ORDER BY subindex",
          "SELECT lotno FROM t_input_detail WHERE orderno = 'IN1' AND indexno = 7 AND typeflag = '2' ORDER BY subindex",
          "SELECT lotno FROM t_output_detail WHERE orderno = 'OUT1' AND indexno = 3 AND typeflag = '0' ORDER BY "
          "subindex",
          "SELECT lotno FROM t_output_detail WHERE orderno = 'OUT1' AND indexno = 3 AND typeflag = '2' ORDER BY "
          "subindex"})
        for (const std::string& lot : firstColumn(sql)) expected.push_back(lot);

    const std::vector<fs::path> labels = engine_.labels();
    ASSERT_EQ(labels.size(), expected.size()) << "one label per row";
    for (std::size_t l = 0; l < labels.size(); ++l)
        EXPECT_EQ(code128(labels[l]), std::vector<std::string>{expected[l]}) << labels[l];
}

INSTANTIATE_TEST_SUITE_P(Databases, TriggerPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace mainwindow
