// The PDF device: what poppler reads back from a document drawn through it
// is the paper size asked for, one page per page ended, and the dots where
// the drawing put them, moved by the unprintable margins.
#include "pdf_pages.h"

#include "platform/gdi/pdf.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>

namespace {

using namespace platform::gdi;
namespace fs = std::filesystem;

bool toolsPresent()
{
    return !pdf_pages::run("command -v pdfinfo pdftoppm").empty();
}

struct PageCase {
    const char* name;
    double widthMm, heightMm, dotsPerMm;
    std::int32_t offsetX, offsetY;
    int pages;
};
WMS_CASE_PRINTS_NAME(PageCase)

const PageCase kPages[] = {
    {"label_without_margins", 100, 50, 10, 0, 0, 1},
    {"label_with_margins_three_pages", 103, 64, 10, 30, 20, 3},
    {"a4_at_eight_dots", 210, 297, 8, 0, 0, 2},
};

class PdfPages : public ::testing::TestWithParam<PageCase> {
protected:
    platform::testing::TempDir dir;
};

// On each page a box at dots (10 + page, 20) to (60, 45): on paper it lies
// the margins further right and down.
TEST_P(PdfPages, SizeCountAndDotsAreWhatPopplerReads)
{
    if (!toolsPresent()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    const PageCase& c = GetParam();
    const fs::path file = dir / "out.pdf";
    HDC dc = createPdfDC(file.string(), {c.widthMm, c.heightMm, c.dotsPerMm, c.offsetX, c.offsetY, "test"});
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(getDeviceCaps(dc, PHYSICALOFFSETX), c.offsetX);
    EXPECT_EQ(getDeviceCaps(dc, HORZRES), std::lround(c.widthMm * c.dotsPerMm) - 2 * c.offsetX);
    selectObject(dc, stockBrush(BLACK_BRUSH));
    for (int p = 0; p < c.pages; ++p) {
        ASSERT_TRUE(startPage(dc));
        patBlt(dc, 10 + p, 20, 50 - p, 25, BLACKNESS);
        ASSERT_TRUE(endPage(dc));
    }
    EXPECT_EQ(pdfPageCount(dc), c.pages);
    ASSERT_TRUE(endDoc(dc));
    deleteDC(dc);

    const auto info = pdf_pages::info(file);
    ASSERT_TRUE(info) << "pdfinfo could not read the file";
    EXPECT_EQ(info->pages, c.pages);
    // The writer keeps page sizes in whole points: half a point either way.
    constexpr double kHalfPointMm = 25.4 / 72 / 2 + 1e-6;
    EXPECT_NEAR(pdf_pages::mmOf(info->widthPt), c.widthMm, kHalfPointMm);
    EXPECT_NEAR(pdf_pages::mmOf(info->heightPt), c.heightMm, kHalfPointMm);
    const auto pages = pdf_pages::render(file, c.dotsPerMm * 25.4);
    ASSERT_EQ(int(pages.size()), c.pages);
    for (int p = 0; p < c.pages; ++p) {
        const auto ink = pages[std::size_t(p)].ink();
        EXPECT_NEAR(ink.left, c.offsetX + 10 + p, 1) << "page " << p;
        EXPECT_NEAR(ink.top, c.offsetY + 20, 1) << "page " << p;
        EXPECT_NEAR(ink.right, c.offsetX + 60, 1) << "page " << p;
        EXPECT_NEAR(ink.bottom, c.offsetY + 45, 1) << "page " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Pdf, PdfPages, ::testing::ValuesIn(kPages), platform::testing::CaseName{});

// A page repeated is the page last ended once more, without drawing it
// again; there is nothing to repeat before the first page, while one is
// open, or once the document has ended.
TEST(PdfDevice, ARepeatedPageIsTheLastPageAgain)
{
    if (!toolsPresent()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    platform::testing::TempDir dir;
    const fs::path file = dir / "out.pdf";
    HDC dc = createPdfDC(file.string(), {60, 40, 10, 20, 10, "repeat"});
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(repeatPage(dc)) << "no page yet";
    ASSERT_TRUE(startPage(dc));
    patBlt(dc, 10, 20, 40, 25, BLACKNESS);
    EXPECT_FALSE(repeatPage(dc)) << "a page is open";
    ASSERT_TRUE(endPage(dc));
    EXPECT_TRUE(repeatPage(dc));
    EXPECT_TRUE(repeatPage(dc));
    ASSERT_TRUE(startPage(dc));
    patBlt(dc, 100, 5, 10, 10, BLACKNESS);
    ASSERT_TRUE(endPage(dc));
    EXPECT_EQ(pdfPageCount(dc), 4);
    ASSERT_TRUE(endDoc(dc));
    EXPECT_FALSE(repeatPage(dc)) << "the document has ended";
    deleteDC(dc);
    const auto pages = pdf_pages::render(file, 254);
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t p = 0; p < 3; ++p) {
        const auto ink = pages[p].ink();
        EXPECT_NEAR(ink.left, 30, 1) << "page " << p;
        EXPECT_NEAR(ink.top, 30, 1) << "page " << p;
        EXPECT_NEAR(ink.right, 70, 1) << "page " << p;
        EXPECT_NEAR(ink.bottom, 55, 1) << "page " << p;
    }
    EXPECT_NEAR(pages[3].ink().left, 120, 1) << "the next page is drawn afresh";
}

TEST(PdfDevice, RefusesWhatCannotBePrinted)
{
    platform::testing::TempDir dir;
    const std::string file = (dir / "x.pdf").string();
    EXPECT_EQ(createPdfDC(file, {0, 50, 8, 0, 0, ""}), nullptr) << "no width";
    EXPECT_EQ(createPdfDC(file, {10, 10, 8, 40, 0, ""}), nullptr) << "margins wider than the paper";
    EXPECT_EQ(createPdfDC(file, {10, 10, 0, 0, 0, ""}), nullptr) << "no density";
    HDC dc = createPdfDC(file, {10, 10, 8, 0, 0, ""});
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(endPage(dc)) << "no page is open";
    EXPECT_FALSE(endDoc(dc)) << "a document without a page";
    ASSERT_TRUE(startPage(dc));
    EXPECT_FALSE(startPage(dc)) << "a page is open already";
    deleteDC(dc);
    HDC memory = createCompatibleDC(nullptr);
    EXPECT_FALSE(startPage(memory)) << "not a PDF context";
    deleteDC(memory);
}

// A document that the disk has no room for (a file-size limit in a child
// process stands for a full disk) is not reported as ended.
TEST(PdfDevice, ADocumentNotWrittenWholeDoesNotEnd)
{
    platform::testing::TempDir dir;
    const std::string file = (dir / "x.pdf").string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{200, 200};
        ::setrlimit(RLIMIT_FSIZE, &r);
        HDC dc = createPdfDC(file, {100, 50, 8, 0, 0, "full"});
        const bool drawn = dc && startPage(dc) && patBlt(dc, 10, 10, 300, 200, BLACKNESS) && endPage(dc);
        const bool ended = endDoc(dc);
        ::_exit(!drawn ? 2 : ended ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a torn document was reported as ended";
}

}  // namespace
