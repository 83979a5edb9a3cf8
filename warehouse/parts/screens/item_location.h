// The part dialog's locations: the default pair (the warehouse list and
// the cell box of its fields, with a check box saying the part has one)
// and the standby pair, kept hidden. Loaded for the part shown, opened or
// locked by its stock, the cell candidates asked when the list opens, and
// what changed since the load or the last save.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/parts/item.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace parts::screens {

class ItemLocation {
public:
    explicit ItemLocation(Cls_Item& item) : item_(item) {}

    static void addRows(std::vector<kit::ControlSpec>& rows);
    // stock and cell: the default pair among the dialog's fields; a tick
    // of either check box opens or locks its pair and calls changed.
    void bind(const kit::ControlMap& controls, QComboBox& stock, QComboBox& cell, QObject& context,
              std::function<void()> changed);
    // The standby warehouses: those of the default list.
    void fillStandby();

    // The part of the record's code and type: a new row takes the first
    // free cell of the chosen warehouse; a stored one the row's pair.
    void load(bool onNewRow, const std::string& rowStock, const std::string& rowCell);
    // A part with stock rows keeps its location.
    void stockTest();
    void lock(const std::string& code, const std::string& type);
    // The default warehouse chosen: its first free cell, or the row's own
    // cell when a stored part is given its own warehouse back.
    void warehouseChanged(bool modifying, const std::string& rowStock, const std::string& rowCell);
    // The candidate cells, asked afresh; false when there are none.
    bool fillCells(bool adding, const std::string& code, const std::string& type);
    // The lists emptied for the next part.
    void clearForNext();

    bool located() const;
    bool standbyLocated() const;
    bool changed() const;
    // After a save: the record's pair and both ticks are the new start.
    void saved();

    // While false the default warehouse's changes leave the cell alone.
    bool ready = false;

private:
    Cls_Item& item_;
    QComboBox* stock_ = nullptr;
    QComboBox* cell_ = nullptr;
    QComboBox* stock2_ = nullptr;
    QComboBox* cell2_ = nullptr;
    QCheckBox* check_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QLabel* cellCaption2_ = nullptr;
    std::string oldStock2_, oldCell2_;
    bool oldCheck2_ = false, oldCheck_ = false;
};

}  // namespace parts::screens
