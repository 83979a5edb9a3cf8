#include "warehouse/kit/inquiry_screen.h"

#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>

namespace kit {

namespace {

std::int64_t tenThousandths(double amount)
{
    return std::llround(amount * 10000.0);
}

}  // namespace

std::string AmountText(double amount)
{
    return platform::vb::Format(amount, "#,###,###,##0");
}

void PageTotal::add(double amount)
{
    sum_ += tenThousandths(amount);
}

void PageTotal::change(double before, double after)
{
    sum_ += tenThousandths(after) - tenThousandths(before);
}

std::string PageTotal::text() const
{
    return AmountText(static_cast<double>(sum_) / 10000.0);
}

// A row with an amount in decimals keeps it exactly as the data of its
// amount cell, so that a change takes out what the row added, not the
// whole yen it shows.
void PageTotal::addRow(platform::ui::FlexGrid& grid, int row, int amountCol)
{
    const double amount = values::ToDoubleOrZero(grid.textMatrix(row, amountCol));
    add(amount);
    showRow(grid, row, amountCol, amount);
}

void PageTotal::repriceRow(platform::ui::FlexGrid& grid, int row, AmountColumns cols)
{
    const std::string& kept = grid.cellData(row, cols.amount);
    const double before = values::ToDoubleOrZero(kept.empty() ? grid.textMatrix(row, cols.amount) : kept);
    const double amount = values::ToDoubleOrZero(grid.textMatrix(row, cols.qty)) *
                          values::ToDoubleOrZero(grid.textMatrix(row, cols.price));
    change(before, amount);
    showRow(grid, row, cols.amount, amount);
}

void PageTotal::showRow(platform::ui::FlexGrid& grid, int row, int amountCol, double amount)
{
    // A whole amount reads back from the shown text as it is; another one
    // keeps the shortest text that reads back as the same amount (none when
    // it is too long to write, and the shown one counts).
    const bool whole = amount == std::nearbyint(amount) && std::fabs(amount) < 1e15;
    if (!whole) {
        char exact[128];
        const auto written = std::to_chars(std::begin(exact), std::end(exact), amount, std::chars_format::fixed);
        grid.setCellData(row, amountCol, written.ec == std::errc() ? std::string(exact, written.ptr) : std::string());
    } else if (!grid.cellData(row, amountCol).empty()) {
        grid.setCellData(row, amountCol, std::string());
    }
    grid.setTextMatrix(row, amountCol, AmountText(amount));
}

std::string SaveCorrectedRows(QWidget* owner, platform::ui::FlexGrid& grid, CorrectedRows rows,
                              const std::function<void(int row, std::string& message)>& save)
{
    std::string message;
    {
        platform::ui::WaitCursor wait;
        ProgressRun progress(owner);
        const int last = grid.rows() - 1;
        for (int r = 1; r <= last; ++r) {
            ColorGridRowByStatus(grid, r, rows.plainColour);
            if (grid.textMatrix(r, rows.markCol) == "1" ||
                grid.textMatrix(r, rows.qtyCol) != grid.cellData(r, rows.qtyCol)) {
                save(r, message);
                grid.setCellData(r, rows.qtyCol, grid.textMatrix(r, rows.qtyCol));
            }
            progress.step(r, last);
        }
    }
    if (!message.empty()) frame::ErrorBox(message);
    return message;
}

InquiryScreen::InquiryScreen(const char* formName, const char* caption, const ScreenContext& context,
                             PageControls paging, QWidget* parent)
    : GridScreen(formName, caption, context, parent), paging_(paging)
{
}

void InquiryScreen::bindPaging()
{
    auto& box = *(pageBox_ = &controls().get<QLineEdit>(paging_.pageBox));
    totalLabel_ = &controls().get<QLabel>(paging_.totalLabel);
    search_ = &controls().get<QPushButton>(paging_.search);
    box.setText(qs(paging::PageText(1)));
    box.installEventFilter(this);
}

InquiryScreen::Page InquiryScreen::readPage()
{
    QLineEdit& box = *pageBox_;
    const double typed = std::clamp(platform::vb::Val(box.text().toStdString()), -1e15, 1e15);
    const auto asked = static_cast<std::int64_t>(paging_.pageRounded ? std::nearbyint(typed) : typed);
    // Only the asked page's rows are read, with the listing's count; a page
    // past the end is counted first and read again as the last one.
    int page = static_cast<int>(std::clamp<std::int64_t>(asked, 1, INT32_MAX / paging::kPageRows));
    Page read = fetchPage(page);
    if (read.rows == 0 && page > 1) {
        const std::int32_t total = countRows();
        page = paging::ClampPage(asked, paging::PageCount(total));
        read = total > 0 ? fetchPage(page) : Page{0, total};
    }
    if (read.rows < 0) read.total = -1;
    const int pages = paging::PageCount(read.total);
    totalLabel_->setText(qs(paging::TotalPageText(pages)));
    box.setText(qs(paging::PageText(paging::ClampPage(page, pages))));
    return read;
}

QPushButton& InquiryScreen::searchButton() const
{
    return *search_;
}

bool InquiryScreen::pageBoxValid()
{
    QLineEdit& box = *pageBox_;
    if (platform::vb::IsNumeric(box.text().toStdString())) return true;
    frame::WarningBox(kDigitsOnly);
    box.setFocus();
    return false;
}

bool InquiryScreen::enterKey(QWidget* focus)
{
    // Paging is typing the page and Enter.
    if (!focus || focus != pageBox_) return GridScreen::enterKey(focus);
    if (pageBoxValid() && search_->isEnabled()) search();
    return true;
}

bool InquiryScreen::leavesThePageForAnotherControl(Qt::FocusReason why) const
{
    // Another window taking the focus (the page's own warning box, a
    // drop-down) is no move away, and the search, which the page is for,
    // checks it itself: either would show the same warning a second time.
    const QWidget* now = QApplication::focusWidget();
    return now && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason &&
           now != search_;
}

bool InquiryScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != pageBox_) return GridScreen::eventFilter(watched, event);
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut && !platform::vb::IsNumeric(box->text().toStdString()) &&
               leavesThePageForAnotherControl(static_cast<QFocusEvent*>(event)->reason())) {
        frame::WarningBox(kDigitsOnly);
        box->setFocus();
    }
    return false;
}

}  // namespace kit
