#include "warehouse/kit/result_inquiry_screen.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/date_picker.h"

#include <QDate>
#include <QPushButton>

#include <numeric>
#include <vector>

namespace kit {

using platform::ui::FlexGrid;

ResultInquiryScreen::ResultInquiryScreen(const char* formName, const char* caption, const ScreenContext& context,
                                         QWidget* parent)
    : InquiryEdits(formName, caption, context, parent)
{
}

ResultInquiryScreen::~ResultInquiryScreen() = default;

bool ResultInquiryScreen::sameLine(int row, int other) const
{
    const FlexGrid& g = *grid();
    return g.textMatrix(row, cols_.line) == g.textMatrix(other, cols_.line) &&
           g.textMatrix(row, cols_.kind) == g.textMatrix(other, cols_.kind) &&
           g.cellData(row, cols_.order) == g.cellData(other, cols_.order);
}

int ResultInquiryScreen::FirstRowOfLine(int row) const
{
    if (row < 1 || !grid() || row >= grid()->rows()) return -1;
    int head = row;
    while (head > 1 && sameLine(head - 1, row)) --head;
    return head;
}

bool ResultInquiryScreen::IsLineRow(int row) const
{
    return row == 1 || (row > 1 && FirstRowOfLine(row) == row);
}

void ResultInquiryScreen::bindLines(LineColumns columns, LotsOf lots, RowBuilder build)
{
    cols_ = columns;
    FlexGrid& g = *grid();
    bindLineGroups(
        {.mark = columns.mark, .group = columns.line},
        [lots = std::move(lots)](int head) {
            std::vector<std::size_t> order(lots(head));
            std::iota(order.begin(), order.end(), std::size_t{0});
            return order;
        },
        [this, &g, build = std::move(build)](int at, std::size_t n, int head) {
            g.setCellData(at, cols_.order, g.cellData(head, cols_.order));
            g.setTextMatrix(at, cols_.line, g.textMatrix(head, cols_.line));
            g.setTextMatrix(at, cols_.kind, g.textMatrix(head, cols_.kind));
            build(at, n, head);
        },
        // Every row with a mark opens and closes by itself (a line may
        // stand in several rows, one for each finished row); closing takes
        // the rows of its line below it.
        [this, &g](int row, int other) {
            return sameLine(row, other) && (row > other || g.textMatrix(other, cols_.mark).empty());
        });
}

void ResultInquiryScreen::keepOrderNumbers()
{
    FlexGrid& g = *grid();
    for (int r = 1; r < g.rows(); ++r) g.setCellData(r, cols_.order, g.textMatrix(r, cols_.order));
}

void ResultInquiryScreen::startOnToday(DatePicker& from, DatePicker& to)
{
    const platform::LocalTime now = frame::program().clock->now();
    const QDate today(now.year, now.month, now.day);
    for (DatePicker* p : {&from, &to}) {
        p->setChecked(true);
        p->setDate(today);
    }
}

CellEditors& ResultInquiryScreen::bindEditors(CellEditors::Hooks hooks)
{
    return InquiryEdits::bindEditors(std::move(hooks), {.spaceCol = -1, .scrollDrops = true});
}

void ResultInquiryScreen::bindSave(QPushButton& save, std::function<bool()> doSave)
{
    InquiryEdits::bindSave(save, std::move(doSave), false);
}

}  // namespace kit
