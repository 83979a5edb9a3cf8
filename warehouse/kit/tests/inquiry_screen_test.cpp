// The inquiry screens' paging, once for every inquiry: the page read and
// shown, a page past the end read again as the last, a failed look-up,
// Enter in the page box, and the digits-only box.
#include "warehouse/kit/inquiry_screen.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/kit/grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kit {
namespace {

// The first three names are those Inquiry gives its base class for paging, so they must match
// letter for letter. edt_Other takes no part in paging; it gives the focus somewhere to go when it
// leaves the page box.
const ControlSpec kRows[] = {
    {.kind = ControlKind::TextBox, .name = "PageEdit", .rect = {60, 60, 720, 330}, .limit = 6},
    {.kind = ControlKind::Label, .name = "TotalPage", .rect = {840, 60, 720, 300}},
    {.kind = ControlKind::Button, .name = "SearchBTN", .rect = {1620, 60, 1200, 400}},
    {.kind = ControlKind::TextBox, .name = "edt_Other", .rect = {60, 600, 720, 330}},
};

// An inquiry over a made-up list of listed rows, with no file or server behind it. Its overrides
// note each call, so a test can tell which pages the base class asked for, in what order, and how
// often it searched.
class Inquiry : public InquiryScreen {
public:
    explicit Inquiry(std::int32_t listed)
        : InquiryScreen("Frm_Inquiry", "照会", {}, {"PageEdit", "TotalPage", "SearchBTN"}), listed(listed)
    {
        // The controls are built before bindPaging, which ties the paging to them by name.
        buildControls(kRows);
        bindPaging();
    }
    Page read() { return readPage(); }
    void type(const QString& page) { control<QLineEdit>("PageEdit").setText(page); }
    QString shownPage() { return control<QLineEdit>("PageEdit").text(); }
    QString shownTotal() { return control<QLabel>("TotalPage").text(); }

    std::int32_t listed;  // below 0: the look-up fails
    std::vector<int> fetched;
    int counts = 0, searches = 0;

protected:
    Page fetchPage(int page) override
    {
        fetched.push_back(page);
        if (listed < 0) return {-1, 0};
        // Page 3 of 2 500 rows starts at 2000 and holds 500. Page 9 starts at 8000, which leaves
        // -5500 and is clamped to 0 rows, an empty page with a valid total. The 64-bit product
        // can't overflow for any int page.
        const std::int64_t first = std::int64_t{page - 1} * paging::kPageRows;
        const auto rows = static_cast<std::int32_t>(std::clamp<std::int64_t>(listed - first, 0, paging::kPageRows));
        return {rows, listed};
    }
    std::int32_t countRows() override
    {
        ++counts;
        return listed;
    }
    void search() override { ++searches; }
};

// One typed page and what should come of it: the pages fetched in order, a second reading
// included, then the rows and total returned, then the texts of the page box and the page count.
struct PageCase {
    std::string name;
    std::int32_t listed;
    std::string typed;
    std::vector<int> fetched;
    std::int32_t rows, total;
    std::string page, pages;
};
WMS_CASE_PRINTS_NAME(PageCase)

class InquiryPaging : public ::testing::TestWithParam<PageCase> {};

TEST_P(InquiryPaging, ReadsTheTypedPage)
{
    const PageCase& c = GetParam();
    testing::KitEnv env;
    Inquiry s(c.listed);
    s.type(QString::fromStdString(c.typed));
    const InquiryScreen::Page read = s.read();
    EXPECT_EQ(s.fetched, c.fetched);
    EXPECT_EQ(read.rows, c.rows);
    EXPECT_EQ(read.total, c.total);
    EXPECT_EQ(s.shownPage().toStdString(), c.page);
    EXPECT_EQ(s.shownTotal().toStdString(), c.pages);
}

// 2 500 rows make 3 pages of up to 1 000. A typed 9 is fetched, found empty and replaced by a
// fetch of page 3, while 0 is raised to 1 before anything is fetched. With nothing listed there is
// no last page to go back to, so page 4 is fetched once and 000 is shown. After a failure the
// total read is -1, although fetchPage itself answers with 0.
INSTANTIATE_TEST_SUITE_P(Kit, InquiryPaging,
                         ::testing::Values(PageCase{"FirstPage", 2500, "1", {1}, 1000, 2500, "001", "/003"},
                                           PageCase{"LastPageHoldsTheRest", 2500, "3", {3}, 500, 2500, "003", "/003"},
                                           PageCase{
                                               "PastTheEndReadsTheLast", 2500, "9", {9, 3}, 500, 2500, "003", "/003"},
                                           PageCase{"ZeroReadsTheFirst", 2500, "0", {1}, 1000, 2500, "001", "/003"},
                                           PageCase{"NothingListed", 0, "1", {1}, 0, 0, "000", "/000"},
                                           PageCase{"NothingListedPastTheEnd", 0, "4", {4}, 0, 0, "000", "/000"},
                                           PageCase{"FailedLookUp", -1, "2", {2}, -1, -1, "000", "/000"}),
                         platform::testing::CaseName{});

TEST(InquiryScreenTest, EnterInThePageBoxSearchesOnlyWithDigitsAndAnEnabledSearch)
{
    testing::KitEnv env;
    Inquiry s(10);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    auto& box = *Control<QLineEdit>(s, "PageEdit");
    EXPECT_EQ(box.text(), "001") << "the box starts at the first page";
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(s.searches, 1);
    box.setText("x");
    // The answer is queued before the key press, since the warning opens while the key is being
    // handled.
    env.boxes.then(platform::ui::Button::Ok);
    QTest::keyClick(&box, Qt::Key_Return);
    // The count stays at 1 from the first Enter: letters bring the warning instead of a search.
    EXPECT_EQ(s.searches, 1);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, kDigitsOnly);
    box.setText("2");
    // Enter obeys the search button's state, so even a valid page number starts nothing while the
    // button is disabled.
    Control<QPushButton>(s, "SearchBTN")->setEnabled(false);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(s.searches, 1) << "no search while the search is disabled";
    EXPECT_EQ(env.boxes.unexpected(), 0);
}

TEST(InquiryScreenTest, LeavingThePageBoxWithLettersWarnsAndKeepsTheFocus)
{
    testing::KitEnv env;
    Inquiry s(10);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    auto& box = *Control<QLineEdit>(s, "PageEdit");
    box.setFocus();
    box.setText("1a");
    env.boxes.then(platform::ui::Button::Ok);
    // Moving the focus away is what sets off the check, and the box has been shown by the time
    // this call returns.
    Control<QLineEdit>(s, "edt_Other")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, kDigitsOnly);
    // The focus may come back only once events have been handled, so the test waits for it instead
    // of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &box; }));
    box.setText("3");
    Control<QLineEdit>(s, "edt_Other")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(env.boxes.shown().size(), 1u) << "digits leave quietly";
    EXPECT_EQ(env.boxes.unexpected(), 0);
}

// A page total follows every change of a row's amount: the old amount out,
// the new one in, shown as the rows' amounts are.
TEST(PageTotalTest, AddsAndChangesAmountsExactly)
{
    PageTotal total;
    EXPECT_EQ(total.text(), "0");
    total.add(1000.3);
    total.add(2000.3);
    // The sum is 3000.6 and is rounded only when shown. Adding the amounts as the rows show them,
    // 1,000 and 2,000, would give 3,000.
    EXPECT_EQ(total.text(), "3,001");
    // The caller supplies the old amount and the total simply takes it out, so it must be the very
    // value added before: 3000.6 - 2000.3 + 10 = 1010.3.
    total.change(2000.3, 10);
    EXPECT_EQ(total.text(), "1,010");
    // A row typed over many times: each change takes the old amount out.
    double amount = 10;
    for (int i = 1; i <= 10000; ++i) {
        const double next = 10 + i * 0.0001;
        total.change(amount, next);
        // The amount just put in becomes the old one of the next change; the loop ends with it at
        // 11.
        amount = next;
    }
    total.change(amount, 10.5);
    total.add(-0.5);
    EXPECT_EQ(total.text(), "1,010") << "1000.3 + 10.5 - 0.5";
    total.clear();
    EXPECT_EQ(total.text(), "0");
    EXPECT_EQ(AmountText(1234567.4), "1,234,567");
}

// A row's amount as filled is added and shown; worked out again from its
// quantity and price, it moves the total by exactly the change, never by
// the whole yen the row shows, however often it is worked out.
TEST(PageTotalTest, FollowsTheRowsAmounts)
{
    testing::KitEnv env;
    platform::ui::FlexGrid grid;
    grid.setCols(3);
    grid.setRows(3);
    constexpr PageTotal::AmountColumns cols{.qty = 0, .price = 1, .amount = 2};
    grid.setTextMatrix(1, 2, "1234.6");
    grid.setTextMatrix(2, 2, "x");
    PageTotal total;
    // addRow adds the amount exactly and then rewrites the cell as 1,235, after which the cell no
    // longer holds the 1234.6 that went into the total.
    total.addRow(grid, 1, cols.amount);
    total.addRow(grid, 2, cols.amount);
    EXPECT_EQ(grid.textMatrix(1, 2), "1,235");
    EXPECT_EQ(grid.textMatrix(2, 2), "0") << "no number counts as nothing";
    EXPECT_EQ(total.text(), "1,235");
    grid.setTextMatrix(2, 0, "3");
    grid.setTextMatrix(2, 1, "0.45");
    // The new amount is 3 x 0.45 = 1.35, shown as 1, and the total becomes 1235.95.
    total.repriceRow(grid, 2, cols);
    EXPECT_EQ(grid.textMatrix(2, 2), "1");
    EXPECT_EQ(total.text(), "1,236") << "1234.6 + 3 x 0.45";
    // Nothing has changed in the row, so the total must not move. Taking out the shown 1 and
    // adding 1.35 each time would gain 0.35 a round, reaching 1237 after three.
    for (int i = 0; i < 3; ++i) total.repriceRow(grid, 2, cols);
    EXPECT_EQ(total.text(), "1,236") << "the row's 1.35 taken out each time, not its shown 1";
    grid.setTextMatrix(1, 0, "2");
    grid.setTextMatrix(1, 1, "1000.2");
    // The row now makes 2 x 1000.2 = 2000.4 and the total 2001.75. Had the shown 1,235 been taken
    // out instead of 1234.6, the total would be 2001.35 and show 2,001.
    total.repriceRow(grid, 1, cols);
    EXPECT_EQ(grid.textMatrix(1, 2), "2,000");
    EXPECT_EQ(total.text(), "2,002") << "2000.4 + 1.35: the row's 1234.6 went out whole";
    // A quantity of 0 takes the row out of the total; only 1 x 0.45 from row 2 remains, which
    // rounds to 0.
    grid.setTextMatrix(1, 0, "0");
    total.repriceRow(grid, 1, cols);
    grid.setTextMatrix(2, 0, "1");
    total.repriceRow(grid, 2, cols);
    EXPECT_EQ(total.text(), "0") << "0.45";
}

// The save walk hands over exactly the corrected rows, in order: a marked
// row and one whose quantity differs from the one read; every row goes
// back to the plain colour, a handed row's quantity counts as read after,
// and what failed is said once.
TEST(SaveCorrectedRowsTest, HandsOverTheCorrectedRowsAndSaysWhatFailed)
{
    testing::KitEnv env;
    constexpr int kMark = 0, kQty = 1;
    platform::ui::FlexGrid grid, plain;
    // The second grid is never handed to the save walk. It is painted with status 6 and serves as
    // the model of the plain colour, so the test needs no colour number.
    for (FlexGrid* g : {&grid, &plain}) {
        g->setCols(2);
        g->setRows(5);
    }
    // Each row gives the mark, the quantity shown and the quantity as read, which is kept in the
    // cell data. Row 1 is unmarked and unchanged, row 2 is only marked, row 3 went from 4 to 5,
    // and row 4 had its 2 emptied.
    const char* const rows[][3] = {{"0", "4", "4"}, {"1", "4", "4"}, {"0", "5", "4"}, {"", "", "2"}};
    for (int r = 1; r <= 4; ++r) {
        grid.setTextMatrix(r, kMark, rows[r - 1][0]);
        grid.setTextMatrix(r, kQty, rows[r - 1][1]);
        grid.setCellData(r, kQty, rows[r - 1][2]);
        ColorGridRowByStatus(grid, r, 5);
        ColorGridRowByStatus(plain, r, 6);
    }
    std::vector<int> handed;
    // One answer is enough for the whole walk, as the failures are gathered into one text and
    // shown at the end.
    env.boxes.then(platform::ui::Button::Ok);
    const std::string message = SaveCorrectedRows(nullptr, grid, {.markCol = kMark, .qtyCol = kQty, .plainColour = 6},
                                                  [&](int row, std::string& m) {
                                                      // The callback reports a failure by adding to the
                                                      // message; an untouched message means that the row
                                                      // was saved.
                                                      handed.push_back(row);
                                                      if (row == 3) m += "3 failed\n";
                                                  });
    EXPECT_EQ(handed, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(message, "3 failed\n");
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, "3 failed\n");
    for (int r = 1; r <= 4; ++r) {
        // This holds for row 3 too: a row that failed also has its quantity counted as read, so
        // the next walk won't hand it over again for that difference.
        EXPECT_EQ(grid.cellData(r, kQty), grid.textMatrix(r, kQty)) << "row " << r;
        EXPECT_EQ(grid.cellForeColor(r, kQty), plain.cellForeColor(r, kQty)) << "row " << r;
    }
    EXPECT_EQ(grid.cellData(1, kQty), "4");
    EXPECT_EQ(grid.cellData(4, kQty), "") << "an emptied quantity counts as read too";
    handed.clear();
    // The walk leaves the marks as they are. Rows 3 and 4 now match their read quantities and drop
    // out, while row 2 is handed over again until something clears its mark.
    EXPECT_EQ(SaveCorrectedRows(nullptr, grid, {.markCol = kMark, .qtyCol = kQty, .plainColour = 6},
                                [&](int row, std::string&) { handed.push_back(row); }),
              "");
    EXPECT_EQ(handed, (std::vector<int>{2})) << "only the mark is left";
    EXPECT_EQ(env.boxes.shown().size(), 1u) << "nothing failed, nothing said";
}

}  // namespace
}  // namespace kit
