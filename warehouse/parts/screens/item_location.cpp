/*
 * Keeps the two warehouse and cell pairs of the part dialog in step with the part record and its
 * stock. The widgets belong to the dialog: bind has to run before the other instance methods,
 * which use its pointers unchecked. The record is shared too, and serves as the query's input: a
 * warehouse code is put into its StockNo before free or candidate cells are asked for, so these
 * methods change the record as well as the boxes. load sets the start values that changed later
 * compares with.
 */
#include "item_location.h"

#include "platform/ui/screen.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/item_entry.h"
#include "warehouse/values/code_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <tuple>

namespace parts::screens {
namespace {

// The code part of the chosen entry's text; the callers take an empty result as no warehouse.
std::string code(const QComboBox& combo)
{
    return values::ComboCode(combo.currentText().toStdString());
}

}  // namespace

void ItemLocation::addRows(std::vector<kit::ControlSpec>& rows)
{
    using kit::ControlKind;
    // The default pair's check box and the standby pair hold values the
    // change check and the save read; nobody sees them.
    for (const auto& [kind, name, caption, width] : {std::tuple{ControlKind::CheckBox, "Chk_Stock", "", 1200},
                                                     {ControlKind::CheckBox, "Chk_Stock2", "", 1200},
                                                     {ControlKind::ListCombo, "Cmb_Stock2", "", 1200},
                                                     {ControlKind::EditCombo, "Cmb_Cell2", "", 1200},
                                                     {ControlKind::Label, "lbl_cell2", "棚番：", 600}})
        rows.push_back({.kind = kind,
                        .name = name,
                        .caption = caption,
                        .rect = {0, 0, width, width == 600 ? 300 : 330},
                        .start = kit::StartState::Hidden});
}

// The widgets and the context must outlive their use here, as only pointers are kept. The
// connections end with the context.
void ItemLocation::bind(const kit::ControlMap& m, QComboBox& stock, QComboBox& cell, QObject& context,
                        std::function<void()> changed)
{
    stock_ = &stock;
    cell_ = &cell;
    stock2_ = &m.get<QComboBox>("Cmb_Stock2");
    cell2_ = &m.get<QComboBox>("Cmb_Cell2");
    check_ = &m.get<QCheckBox>("Chk_Stock");
    check2_ = &m.get<QCheckBox>("Chk_Stock2");
    cellCaption2_ = &m.get<QLabel>("lbl_cell2");
    cell2_->lineEdit()->setMaxLength(6);
    // Qt sends clicked for the user's clicks and not for setChecked, so load and lock have to set
    // the enabled states of the pairs themselves.
    for (const auto& [check, pairStock, pairCell] : {std::tuple{check_, stock_, cell_}, {check2_, stock2_, cell2_}})
        QObject::connect(check, &QCheckBox::clicked, &context, [=](bool ticked) {
            pairStock->setEnabled(ticked);
            pairCell->setEnabled(ticked);
            // The callback passed in, not the member function of the same name.
            changed();
        });
}

void ItemLocation::fillStandby()
{
    for (int i = 0; i < stock_->count(); ++i) stock2_->addItem(stock_->itemText(i));
    if (stock2_->count() > 0) stock2_->setCurrentIndex(0);
}

// Opens the default pair again when the record has a stored location, so stockTest, which can only
// close it, has to come after this.
void ItemLocation::load(bool onNewRow, const std::string& rowStock, const std::string& rowCell)
{
    const auto [stored, standbyStock, standbyCell] = LocationsOf(item_);
    stock2_->setEnabled(false);
    cell2_->setEnabled(false);
    stock_->setEnabled(!stored.empty());
    cell_->setEnabled(!stored.empty());
    check_->setChecked(!stored.empty());
    if (onNewRow) {
        cell_->clear();
        if (!stock_->currentText().isEmpty()) {
            item_.StockNo = code(*stock_);
            const std::string first = item_.GetFirstRow();
            cell_->setEditText(kit::qs(first));
            cell2_->setEditText(kit::qs(first));
        }
    } else {
        // Selecting the row's warehouse would otherwise count as the user's choice and replace the
        // cell; the row's own cell is set once the flag is up again.
        ready = false;
        if (!rowStock.empty()) kit::FindComboItem(*stock_, rowStock, true);
        ready = true;
        cell_->setEditText(kit::qs(rowCell));
        if (!standbyStock.empty()) kit::FindComboItem(*stock2_, standbyStock, true);
        cell2_->setEditText(kit::qs(standbyCell));
        // A standby warehouse stored without a cell is offered its first free one.
        if (cell2_->currentText().isEmpty() && !code(*stock2_).empty()) {
            item_.StockNo = code(*stock2_);
            cell2_->setEditText(kit::qs(item_.GetFirstRow()));
        }
    }
    // Taken last, so that cells proposed above belong to the start values and do not count as a
    // change.
    oldStock2_ = code(*stock2_);
    oldCell2_ = cell2_->currentText().toStdString();
    oldCheck2_ = check2_->isChecked();
    oldCheck_ = check_->isChecked();
}

void ItemLocation::stockTest()
{
    if (item_.IsItemNew() > 0) {
        stock_->setEnabled(false);
        cell_->setEnabled(false);
    }
}

// An empty code means a part not stored yet: the default pair is opened and ticked without asking
// the record. Otherwise ChkCell(1) decides on the default pair and ChkCell(2) on the standby pair,
// each closing its check box too.
void ItemLocation::lock(const std::string& partCode, const std::string& type)
{
    if (partCode.empty()) {
        stock_->setEnabled(true);
        cell_->setEnabled(true);
        check_->setChecked(true);
        return;
    }
    item_.Code = partCode;
    item_.itemtype = type;
    if (item_.ChkCell(1) > 0) {
        stock_->setEnabled(false);
        cell_->setEnabled(false);
        check_->setEnabled(false);
    } else {
        // Only the check box is opened; the pair keeps the state it had.
        check_->setEnabled(true);
    }
    if (item_.ChkCell(2) > 0)
        for (QWidget* w : std::initializer_list<QWidget*>{stock2_, cell2_, check2_, cellCaption2_})
            w->setEnabled(false);
}

// With row warehouse 01 and cell A1, choosing 02 proposes the first free cell of 02, and going
// back to 01 brings A1 back. The ready flag is not tested here, so that is up to the caller.
void ItemLocation::warehouseChanged(bool modifying, const std::string& rowStock, const std::string& rowCell)
{
    cell_->clear();
    if (stock_->currentText().isEmpty()) return;
    item_.StockNo = code(*stock_);
    const bool ownWarehouse = modifying && item_.StockNo == rowStock;
    cell_->setEditText(kit::qs(ownWarehouse ? rowCell : item_.GetFirstRow()));
}

bool ItemLocation::fillCells(bool adding, const std::string& partCode, const std::string& type)
{
    // Kept before the list is emptied, to be looked up again among the new candidates.
    const std::string typed = cell_->currentText().toStdString();
    // Holds back the cell box's signals until the return, so refilling it is not taken for input.
    const QSignalBlocker quiet(cell_);
    cell_->clear();
    if (stock_->currentText().isEmpty()) return true;
    platform::ui::WaitCursor wait;
    item_.StockNo = code(*stock_);
    // When adding, the code and type already in the record stay as they are.
    if (!adding) {
        item_.Code = partCode;
        item_.itemtype = type;
    }
    const std::int32_t n = item_.GetStockInfo(false, false);
    ready = false;
    if (n > 0) kit::FillComboFromResult(*cell_, n, false, false, 0);
    ready = true;
    if (cell_->count() == 0) return false;
    kit::FindComboItem(*cell_, typed, true);
    return true;
}

// Keeps the chosen warehouses and asks their candidate cells anew. The default check box is left
// alone, while the standby pair is unticked and closed.
void ItemLocation::clearForNext()
{
    for (const auto& [stock, cellBox] : {std::pair{stock_, cell_}, {stock2_, cell2_}}) {
        cellBox->clear();
        item_.StockNo = code(*stock);
        if (!item_.StockNo.empty()) {
            const std::int32_t n = item_.GetStockInfo(false, false);
            if (n > 0) kit::FillComboFromResult(*cellBox, n, false, false, 0);
        }
    }
    check2_->setChecked(false);
    stock2_->setEnabled(false);
    cell2_->setEnabled(false);
}

bool ItemLocation::located() const
{
    return check_->isChecked();
}

bool ItemLocation::standbyLocated() const
{
    return check2_->isChecked();
}

// Compares the standby pair and both ticks; the default pair's own texts are not looked at here.
bool ItemLocation::changed() const
{
    return check2_->isChecked() != oldCheck2_ || code(*stock2_) != oldStock2_ ||
           cell2_->currentText().toStdString() != oldCell2_ || check_->isChecked() != oldCheck_;
}

void ItemLocation::saved()
{
    oldStock2_ = item_.StockNo;
    oldCell2_ = item_.CellNo;
    oldCheck2_ = check2_->isChecked();
    oldCheck_ = check_->isChecked();
}

}  // namespace parts::screens
