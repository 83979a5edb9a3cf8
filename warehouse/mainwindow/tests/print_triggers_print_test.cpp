// The print-trigger service end to end: the main window shown offscreen,
// the print engine the build made printing to the test printer plug-in,
// one request of each kind in the Ini folder. The window's own timer serves
// them all: every request file goes, timer.log has a line for each, and
// every label the plug-in kept is read back by zbarimg, its Code 128
// giving the lot number of its row (the destination code on the container
// label), in the order the rows were printed.
#include "../../goodslines/tests/result_label_format.h"
#include "label_pictures.h"
#include "labelformat/tests/installed_formats.h"
#include "platform/ini.h"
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

// A container request on the settings and formats make-install writes for
// a new installation: the destination's list of its box and its container
// label print, each as a label picture in Tmp/Print of its installed
// format's size, with no box on screen.
TEST_P(TriggerPrint, AContainerRequestPrintsOnTheInstalledFormats)
{
    ASSERT_EQ(std::system("command -v identify > /dev/null"), 0) << "ImageMagick's identify is needed";
    ASSERT_TRUE(labelformat::testing::TakeNewInstallation(root_, db_->dsn(), db_->dbType()));
    const std::string ksb = (root_.ini() / "KSB.ini").string();
    frame::program().settings.load(frame::program().paths.settingsFile);
    const fs::path pictures = root_.tmp() / "Print";
    fs::create_directories(pictures);
    for (const char* item : {"I4", "I5", "I6"}) boxRow("B2", item[1] - '0', "099", item, "2");

    request("MPD01.199");
    PrintTriggerService().tick();
    // The first label says where the pictures went, and no box else.
    std::vector<std::string> said;
    for (const platform::ui::MessageRequest& box : boxes_.shown()) said.push_back(box.text);
    EXPECT_EQ(said, kit::testing::LabelFolderNotes(root_));
    EXPECT_FALSE(waiting("MPD01.199"));
    EXPECT_FALSE(unprinted("MPD01.199"));

    // Three items, two rows: one list label; then the container label.
    const std::vector<fs::path> printed = kit::testing::FilesIn(pictures);
    const char* keys[] = {"ItemDetail", "ItemDetailRZ"};
    ASSERT_EQ(printed.size(), std::size(keys));
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const std::string name = platform::ini::readString(ksb, "Format", keys[i]);
        EXPECT_EQ(kit::testing::Identify(kit::testing::Label170AsPbm(printed[i], root_.tmp())),
                  labelformat::testing::SheetPicture(platform::testing::readFile(root_.rft() / name)))
            << keys[i] << "=" << name;
    }
}

// The installed formats take the fields the triggers send: the list's head
// record, its rows of two items and its foot; the label's one record.
TEST(TriggerFormats, TheInstalledFormatsTakeEveryFieldOfTheirRecords)
{
    platform::testing::TempDir site;
    const fs::path installation = site.path() / "root";
    ASSERT_EQ(labelformat::testing::MakeInstallWithFormats(installation), 0);
    const std::vector<std::string> row = {"B2", "D01",    "出庫先一", "099",    "2026/02/03", "m1",
                                          "m2", "m3",     "m4",       "I4",     "B",          "品I4",
                                          "2",  "担当一", "1000001",  "東京都", "03",         "04"};
    const DestinationListRecords list = DestinationList({row});
    const std::string label =
        ContainerLabelRecord({"B2", "D01", "出庫先一", "099", "2026/02/03", "担当一", "1000001", "東京都", "03", "04"});
    auto fieldsOf = [](const std::string& record) {
        return static_cast<std::size_t>(std::count(record.begin(), record.end(), ',')) + 1;
    };
    const std::string ksb = (installation / "Ini" / "KSB.ini").string();
    auto inputsOf = [&](const char* key) {
        const std::string name = platform::ini::readString(ksb, "Format", key);
        EXPECT_FALSE(name.empty()) << key;
        return labelformat::testing::InputsOf(platform::testing::readFile(installation / "Rft" / name));
    };
    const labelformat::testing::Inputs listInputs = inputsOf("ItemDetail"), labelInputs = inputsOf("ItemDetailRZ");
    ASSERT_TRUE(listInputs.read && listInputs.repeats);
    EXPECT_EQ(listInputs.head, fieldsOf(list.head)) << list.head;
    EXPECT_EQ(listInputs.slot, fieldsOf(list.data.at(0))) << list.data.at(0);
    EXPECT_EQ(listInputs.foot, fieldsOf(list.foot)) << list.foot;
    ASSERT_TRUE(labelInputs.read);
    EXPECT_FALSE(labelInputs.repeats);
    EXPECT_EQ(labelInputs.slot, fieldsOf(label)) << label;
}

INSTANTIATE_TEST_SUITE_P(Databases, TriggerPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace mainwindow
