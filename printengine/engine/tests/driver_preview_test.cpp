// Label previews as BMP files, read back by ImageMagick for their size and
// picture, and the condition dialog's list of printers filled from a
// private CUPS server (inside the test program's own network namespace).
#include "job_fixture.h"
#include "label_objects.h"

#include "conditions.h"
#include "driver_print.h"
#include "job_run.h"
#include "label_preview.h"
#include "surface.h"

#include "platform/spool/test_printers.h"
#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QWidget>

#include <cstdio>
#include <sstream>

namespace printengine::testing {
namespace {

namespace st = platform::spool::testing;
namespace ui = platform::ui;

// ---- the size of the picture -----------------------------------------------------

struct SizeCase {
    const char* name;
    std::uint16_t width, height;           // asked for, pixels
    std::int32_t sheetWidth, sheetLength;  // 0.1 mm
    std::uint16_t density;                 // dots per 10 mm
    std::int32_t wantWidth, wantHeight;
};
WMS_CASE_PRINTS_NAME(SizeCase)

const SizeCase kSizeCases[] = {
    {"width_alone_takes_the_sheets_proportions", 400, 0, 1000, 500, 80, 400, 200},
    {"height_alone_takes_the_sheets_proportions", 0, 100, 1000, 500, 80, 200, 100},
    {"neither_gives_the_sheet_in_dots_of_an_8_dot_head", 0, 0, 1000, 500, 80, 800, 400},
    {"neither_counts_whole_millimetres_only", 0, 0, 1009, 505, 80, 800, 400},
    {"a_square_box_keeps_a_wide_sheet_wide", 400, 400, 1000, 500, 80, 400, 200},
    {"a_wide_box_keeps_a_tall_sheet_tall", 400, 100, 500, 1000, 80, 50, 100},
    {"a_sheet_without_width_gives_no_picture", 400, 0, 0, 500, 80, 0, 0},
    {"a_picture_rounded_to_nothing_is_none", 1, 0, 1000, 500, 80, 0, 0},
};

class PreviewSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PreviewSizes, FollowTheSheet)
{
    const SizeCase& c = GetParam();
    const PreviewSize s = previewSize(c.width, c.height, c.sheetWidth, c.sheetLength, c.density);
    EXPECT_EQ(s.width, c.wantWidth);
    EXPECT_EQ(s.height, c.wantHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewSizes, ::testing::ValuesIn(kSizeCases), platform::testing::CaseName{});

// ---- the picture written ---------------------------------------------------------

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// A 100 x 50 mm label with a box from 20 x 10 mm to 80 x 40 mm.
class Preview : public JobTest {
protected:
    void loadSheet(std::uint16_t density)
    {
        lt::Spec spec;
        spec.objects = {boxObject(200, 100, 600, 300)};
        spec.sheetWidth = 1000;
        spec.sheetHeight = 500;
        std::string bytes = lt::build(spec);
        lt::put16(bytes, 86, 0xFFFF);
        platform::testing::writeFile(dir / "label.fmt", bytes);
        ASSERT_EQ(YvSetFmtDbs((dir / "label.fmt").string().c_str(), 0), 0);
        printTo(128);
        // The head's density, and the surface made again at it, as
        // initialising a printer does.
        state().printData.density = density;
        SetDrawSizeFnV(1000, 500);
    }
    std::string bmp() const { return (dir / "preview.bmp").string(); }
};

struct PictureCase {
    const char* name;
    std::uint16_t width, height, density;
    int wantWidth, wantHeight;
};
WMS_CASE_PRINTS_NAME(PictureCase)

const PictureCase kPictureCases[] = {
    {"width_400_on_the_100_by_50_sheet", 400, 0, 100, 400, 200},
    {"the_sheet_in_dots_of_an_8_dot_head", 0, 0, 80, 800, 400},
    {"both_given_keep_the_proportions", 300, 300, 100, 300, 150},
};

class PreviewPictures : public Preview, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PreviewPictures, ImageMagickReadsTheSizeAndFindsTheBox)
{
    if (const std::string missing = st::missingPrograms({"identify", "convert"}); !missing.empty())
        GTEST_SKIP() << missing;
    const PictureCase& c = GetParam();
    loadSheet(c.density);
    EXPECT_EQ(SaveLabelImagesFnSW(1, 1, c.width, c.height, bmp().c_str()), -1);
    ASSERT_TRUE(fs::exists(bmp()));
    EXPECT_EQ(run("identify -format '%w %h' " + bmp()),
              std::to_string(c.wantWidth) + " " + std::to_string(c.wantHeight));
    // The dark pixels' bounding box (ImageMagick's trim of the white
    // around them): the box at 20 %..80 % across and 20 %..80 % down.
    std::istringstream trim(run("convert " + bmp() + " -threshold 50% -trim -format '%w %h %X %Y' info:"));
    int w = 0, h = 0, x = 0, y = 0;
    trim >> w >> h >> x >> y;
    const int slackX = c.wantWidth / 50 + 1, slackY = c.wantHeight / 50 + 1;
    EXPECT_NEAR(x, c.wantWidth * 2 / 10, slackX);
    EXPECT_NEAR(y, c.wantHeight * 2 / 10, slackY);
    EXPECT_NEAR(w, c.wantWidth * 6 / 10, 2 * slackX);
    EXPECT_NEAR(h, c.wantHeight * 6 / 10, 2 * slackY);
    // Inside the outline the label stays white.
    const std::string centre = run("convert " + bmp() + " -format '%[fx:p{" + std::to_string(c.wantWidth / 2) + "," +
                                   std::to_string(c.wantHeight / 2) + "}.intensity]' info:");
    EXPECT_EQ(centre, "1");
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewPictures, ::testing::ValuesIn(kPictureCases), platform::testing::CaseName{});

// ---- the preview export ------------------------------------------------------------

TEST_F(Preview, TheExportWritesThePictureAndLeavesTheEngineFree)
{
    if (const std::string missing = st::missingPrograms({"identify"}); !missing.empty()) GTEST_SKIP() << missing;
    loadSheet(100);
    EXPECT_EQ(YvPreviewLabel(400, 0, bmp().c_str()), 0);
    EXPECT_EQ(run("identify -format '%w %h' " + bmp()), "400 200");
    EXPECT_EQ(state().PrintingBL, 0u);
    EXPECT_EQ(state().PreviewBL, 0u);
    EXPECT_TRUE(state().PreviewReq.path.empty());
    EXPECT_TRUE(traced("[IF] YvPreviewLabel"));
}

struct RefusalCase {
    const char* name;
    bool loaded;
    std::int32_t width, height;
    const char* file;  // below the test's folder; null: no path at all
};
WMS_CASE_PRINTS_NAME(RefusalCase)

// A preview that writes no file says so: the caller deletes the file and
// draws nothing on -1.
const RefusalCase kRefusals[] = {
    {"no_format_loaded", false, 400, 0, "preview.bmp"},
    {"a_folder_that_does_not_exist", true, 400, 0, "missing/preview.bmp"},
    {"no_path", true, 400, 0, nullptr},
    {"a_negative_width", true, -400, 0, "preview.bmp"},
    {"a_height_past_16_bits", true, 0, 70000, "preview.bmp"},
};

class PreviewRefusals : public Preview, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PreviewRefusals, WriteNothingAndGiveMinusOne)
{
    const RefusalCase& c = GetParam();
    if (c.loaded) loadSheet(80);
    const std::string path = c.file ? (dir / c.file).string() : std::string();
    const char* given = c.file ? path.c_str() : nullptr;
    EXPECT_EQ(YvPreviewLabel(c.width, c.height, given), -1);
    if (c.width >= 0 && c.height >= 0 && c.width <= 0xFFFF && c.height <= 0xFFFF) {
        EXPECT_EQ(
            SaveLabelImagesFnSW(1, 1, static_cast<std::uint16_t>(c.width), static_cast<std::uint16_t>(c.height), given),
            -1);
    }
    if (c.file) {
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(state().PrintingBL, 0u);
    EXPECT_EQ(state().PreviewBL, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewRefusals, ::testing::ValuesIn(kRefusals), platform::testing::CaseName{});

TEST_F(Preview, CopiesSentDuringAPreviewBecomeThePictureAndNoLabel)
{
    if (const std::string missing = st::missingPrograms({"identify"}); !missing.empty()) GTEST_SKIP() << missing;
    loadSheet(100);
    printTo(259);
    state().PreviewBL = 1;
    state().PreviewReq = {300, 0, bmp()};
    EXPECT_EQ(PrintCopiesFnSW(2, 1), -1) << "the picture's result";
    state().PreviewBL = 0;
    EXPECT_EQ(run("identify -format '%w %h' " + bmp()), "300 150");
    EXPECT_EQ(labels(), "") << "nothing went to the printer";
}

// ---- the dialog's list of printers -----------------------------------------------

// The dialog as far as the list knows it: the printer-type combo on
// type 128 and the printer-name combo, holding a stale entry.
class PrinterList : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        st::useNoServer(dir.path());
        types = new QComboBox(&dialog);
        ui::setControlId(types, cond_item::kPrinter);
        types->addItem("128");
        types->setCurrentIndex(0);
        SetBuiltInTypeKeyFnV(128, 1);
        names = new QComboBox(&dialog);
        ui::setControlId(names, cond_item::kWinPrinter);
        names->addItem("stale");
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> e;
        for (int i = 0; i < names->count(); ++i) e.push_back(names->itemText(i).toStdString());
        return e;
    }
    // The printer name the dialog gives the format for the entry chosen.
    std::string chosenName(int index)
    {
        names->setCurrentIndex(index);
        PrintCondition c{};
        c.type = 128;
        char name[64];
        EXPECT_EQ(ReadCondDialogFnSW(&dialog, &c, name, 1, 0, -1, nullptr), 1);
        return name;
    }
    QWidget dialog;
    QComboBox* types = nullptr;
    QComboBox* names = nullptr;
};

TEST_F(PrinterList, TheDefaultQueueComesFirstBelowTheDefaultPrinterEntry)
{
    if (const std::string missing = st::missingPrograms({"cupsd"}); !missing.empty()) GTEST_SKIP() << missing;
    std::string why;
    // The server's default sorts last by name.
    auto server = st::CupsServer::start(dir / "cups", {{"Zebra", "Zebra ZT410"}, {"Dock", "Brother QL-820"}}, &why);
    ASSERT_TRUE(server) << why;
    st::useServer(server->socket());
    EXPECT_EQ(FillWinPrinterListFnSL(&dialog), -1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_THAT(entries(), ::testing::ElementsAre(message(4476), "Zebra", "Dock"));
    EXPECT_EQ(names->currentIndex(), 0);
    // The default-printer entry leaves the format's name empty, so that
    // the label goes to whatever queue is the default when it prints.
    EXPECT_EQ(chosenName(0), "");
    EXPECT_EQ(chosenName(2), "Dock");
}

TEST_F(PrinterList, WithoutAServerTheListStaysEmptyWith40272)
{
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(FillWinPrinterListFnSL(&dialog), -1);
    EXPECT_TRUE(entries().empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40272));
}

}  // namespace
}  // namespace printengine::testing
