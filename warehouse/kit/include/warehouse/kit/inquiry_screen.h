// The base of the inquiry screens: results a page of 1000 rows at a time,
// the page typed in a page box (digits only, checked when the box is left
// and before a search), Enter in the box searching again, the page past
// the end clamped to the last and read again, and the page count shown
// beside the box. The member screen gives fetchPage, countRows and search.
#pragma once

#include "warehouse/kit/grid_screen.h"

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {

// The amount of a row as the inquiry screens show it: "#,###,###,##0".
std::string AmountText(double amount);

// The total of a page's amounts, added in ten-thousandths so that it stays
// exact however often a row's amount changes.
class PageTotal {
public:
    void clear() { sum_ = 0; }
    void add(double amount);
    // A row's amount changed from before to after.
    void change(double before, double after);
    std::string text() const;

    // The columns of a grid row's amount.
    struct AmountColumns {
        int qty, price, amount;
    };
    // The amount a filled row holds, added and shown as AmountText.
    void addRow(platform::ui::FlexGrid& grid, int row, int amountCol);
    // The row's amount worked out again as its quantity times its price;
    // the total moves by exactly the change, however often it runs.
    void repriceRow(platform::ui::FlexGrid& grid, int row, AmountColumns cols);

private:
    static void showRow(platform::ui::FlexGrid& grid, int row, int amountCol, double amount);

    std::int64_t sum_ = 0;
};

// The rows of an inquiry that hold a correction: a "1" in markCol, or a
// quantity shown other than the one read, which the row keeps as the data
// of its quantity cell.
struct CorrectedRows {
    int markCol;
    int qtyCol;
    int plainColour;  // the ColorGridRowByStatus number every row goes back to
};

// The save of an inquiry's corrections: each row from 1 back on the plain
// colour and, when it holds a correction, handed to save, which adds what
// failed to the message; its quantity then counts as read. The wait cursor
// and the progress window run meanwhile, and what failed is said in one
// box at the end. The message: empty when everything was written.
std::string SaveCorrectedRows(QWidget* owner, platform::ui::FlexGrid& grid, CorrectedRows rows,
                              const std::function<void(int row, std::string& message)>& save);

class InquiryScreen : public GridScreen {
    Q_OBJECT
public:
    // The names in the screen's control table.
    struct PageControls {
        const char* pageBox;     // a TextBox
        const char* totalLabel;  // a Label: "/003"
        const char* search;      // the Button that searches
        // How a typed page with decimals is taken: its whole part, or the
        // nearest page with a half to the even one.
        bool pageRounded = false;
    };
    // A page read: its rows (below 0: the look-up failed) and the rows of
    // the whole listing.
    struct Page {
        std::int32_t rows = 0;
        std::int32_t total = 0;
    };

    InquiryScreen(const char* formName, const char* caption, const ScreenContext& context, PageControls paging,
                  QWidget* parent = nullptr);

protected:
    // After buildControls: the page box starts at "001" and is watched.
    void bindPaging();
    // The screen's look-up of one page into the result file.
    virtual Page fetchPage(int page) = 0;
    // The rows of the whole listing.
    virtual std::int32_t countRows() = 0;
    virtual void search() = 0;

    // The typed page read (a page past the end as the last one), with the
    // page box and the page count set to what was read; total -1 when the
    // look-up failed.
    Page readPage();
    // Digits in the page box; else the warning, and the box keeps the focus.
    bool pageBoxValid();
    QPushButton& searchButton() const;
    QLineEdit& pageBox() const { return *pageBox_; }

    bool enterKey(QWidget* focus) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool leavesThePageForAnotherControl(Qt::FocusReason why) const;

    PageControls paging_;
    // The paging controls, bound by bindPaging.
    QLineEdit* pageBox_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    QPushButton* search_ = nullptr;
};

}  // namespace kit
