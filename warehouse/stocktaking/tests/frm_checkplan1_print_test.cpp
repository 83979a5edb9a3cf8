// The request list printed through the real print engine to label pictures
// of printer type 170: a format of the slip number as its head and two
// slots of a line's ten fields prints three lines on two pictures of the
// format's size.
#include "check_fixture.h"
#include "label_pictures.h"
#include "screen_fixture.h"

#include "labelformat/tests/fmt_builder.h"
#include "labelformat/tests/installed_formats.h"
#include "printengine/engine/tests/label_objects.h"
#include "printengine/engine/tests/repeat_fixture.h"
#include "warehouse/stocktaking/frm_checkplan1.h"

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <string>
#include <vector>

namespace stocktaking {
namespace {

using namespace stocktaking::testing;
using platform::ui::Button;
namespace fs = std::filesystem;
namespace lt = labelformat::testing;
namespace pt = printengine::testing;

constexpr std::uint16_t kPictureType = 170;
constexpr int kFields = 10;       // a line's record
constexpr std::uint16_t kSlots = 2;
// Used three times, so the parts stay in step: as the row distance in the repeat record, as the
// top of the first slot and as the unit of the sheet height.
constexpr int kPitch = 200;

// The slip number keyed in at the top, then the slots of a line's fields.
std::string requestFormat()
{
    lt::Spec spec;
    spec.objects.push_back(pt::textObject(pt::kKeyedIn, 40, 40, 16, "SLIP"));
    // Objects count from one in the order they are pushed: the slip number is 1, this repeat 2,
    // the fields 3 to 12. Another object pushed before the fields would shift that range.
    lt::Object rows = pt::repeatObject(3, 3 + kFields - 1, kSlots);
    // The pitch has to be in the record before the push, because the vector takes a copy.
    lt::put16(rows.record, 6, kPitch);
    spec.objects.push_back(rows);
    // Two rows of five fields below the head: f = 7 lands at x = 40 + 80 * 2 = 200 and y = 200 +
    // 40 + 60 = 300.
    for (int f = 0; f < kFields; ++f)
        spec.objects.push_back(pt::textObject(pt::kKeyedIn, 40 + 80 * (f % 5), kPitch + 40 + 60 * (f / 5), 8,
                                              "F" + std::to_string(f + 1)));
    spec.sheetWidth = 900;
    // One pitch for the head and one for each slot: (2 + 1) * 200 = 600.
    spec.sheetHeight = static_cast<std::uint16_t>((kSlots + 1) * kPitch);
    spec.printerType = kPictureType;
    return lt::build(spec);
}

class CheckPlanRealPrint : public kit::testing::ScreenFixture<Frm_CheckPlan1, CheckTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        labels_ = kit::testing::InstallPrintEngine(root_, kPictureType);
        ASSERT_FALSE(labels_.empty()) << "the engine did not open";
        platform::testing::writeFile(root_.rft() / "request.fmt", requestFormat());
        setSettings("DEBUG=1", "[Format]\r\nCheckRequestList=request.fmt\r\n");
        for (int i = 1; i <= 3; ++i) add({.orderno = "S1", .indexno = i, .lot = "K" + std::to_string(i)});
    }
    void TearDown() override
    {
        // GoogleTest runs this even when SetUp returned early or failed, so the engine may never
        // have been installed here.
        kit::testing::ClosePrintEngine(root_);
        ScreenFixture::TearDown();
    }
    fs::path labels_;
};

TEST_P(CheckPlanRealPrint, ThreeLinesOnTwoPicturesOfTheFormatsSize)
{
    ASSERT_EQ(std::system("command -v identify > /dev/null"), 0) << "ImageMagick's identify is needed";
    open();
    auto* number = control<QComboBox>("cmb_DJ");
    number->setFocus();
    number->setEditText("S1");
    QTest::keyClick(number->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(grid().rows(), 5);
    // The answers are queued before the click, in the order the boxes come up: the print question
    // first, then the note.
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Print_Click();
    std::vector<std::string> expectedBoxes{"リストを印刷します、よろしいですか？"};
    for (const std::string& note : kit::testing::LabelFolderNotes(root_)) expectedBoxes.push_back(note);
    EXPECT_EQ(boxTexts(), expectedBoxes);
    std::vector<fs::path> pictures;
    for (const fs::path& f : kit::testing::FilesIn(labels_))
        if (f.extension() != ".pbm" && f.extension() != ".png") pictures.push_back(f);
    // Three lines at two slots a picture need a second, half-filled one.
    ASSERT_EQ(pictures.size(), 2u) << "two slots a picture";
    // The half-filled picture must have the full sheet size too. Building the format again is
    // sound, since requestFormat() depends on constants alone.
    for (const fs::path& p : pictures)
        EXPECT_EQ(kit::testing::Identify(kit::testing::Label170AsPbm(p, root_.tmp())),
                  lt::SheetPicture(requestFormat()));
}

INSTANTIATE_TEST_SUITE_P(CheckPlan, CheckPlanRealPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace stocktaking
