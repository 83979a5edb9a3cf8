// The shortage list screen: the items whose open goods-out demand exceeds
// their stock, or the confirmed lines shipped short, within an order and a
// date range; an item of the shortage list opens into its open order
// lines; the list prints through the engine with the list type's format.
#pragma once

#include "warehouse/goodsout/fact_lack.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/lot_rows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kit {
class DatePicker;
}

namespace goodsout {

namespace lfact {
// Grid columns: column 0 the running number, 1 to 16 the list query's
// sixteen columns in order.
enum Col : int {
    kNo = 0,
    kExpand,    // "+" / "-" on an item row of the shortage list
    kOrder,     // an expanded row's order number
    kCount,     // the item's line count; the order number of a line shipped short
    kRealDate,  // the result day of a line shipped short
    kCode,
    kType,
    kName,
    kStockName,
    kStockNo,
    kKind,
    kCell,
    kDenote,  // open demand, or the instructed quantity
    kStock,   // stock, or the result quantity
    kShort,   // what is short
    kLot,
    kKey,  // the row key an item row shares with its expanded rows
    kCols
};
}  // namespace lfact

// An open order line fetched for an expanded item, kept until the next
// search: the item row it belongs to by its row key.
struct LackOrderLine {
    std::string orderNo;
    double qty = 0;
    bool loaded = true;
    std::string key;
};

class Frm_LFact : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_LFact";

    explicit Frm_LFact(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_LFact() override;

    void SearchBTN_Click();
    void SCmd_Print_Click();
    void Cmd_Expand_Click();
    void cmd_AllExpand_Click();
    void SCmd_Exit_Click();
    void Opt_Type_Click();

    // "欠品" chosen: the confirmed lines shipped short.
    bool outOfStockList() const;
    // An item row opened or closed: by a click in the expand column, or
    // forced (the expand key and expand-all).
    void ToggleItemRow(int row, bool forced);
    // The print record of a grid row, its fields quoted and joined by commas.
    std::string PrintRecord(int row) const;
    platform::ui::FlexGrid& vsFG() const { return *grid(); }

    // True while the next expand-all opens.
    bool ExpandAllState = true;
    // The open order lines fetched since the last search.
    kit::LotTable<LackOrderLine, &LackOrderLine::key> OrderLines;

protected:
    void firstShown() override;

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QRadioButton& shortage;
        QRadioButton& outOfStock;
        QPushButton& expand;
        QPushButton& expandAll;
        QLineEdit& orderFrom;
        QLineEdit& orderTo;
        kit::DatePicker& dateFrom;
        kit::DatePicker& dateTo;
        QPushButton& search;
        QPushButton& print;
    };
    static Controls bind(const kit::ControlMap& controls);

    void setRanges();
    void setHeadersByType();
    std::vector<std::size_t> linesOf(int head);
    void buildLineRow(int at, std::size_t line, int head);

    Cls_FactLack lack_;
    std::unique_ptr<kit::LotRows> itemRows_;
    std::vector<kit::GridNumberFormat> formats_;
    Controls c_;
};

}  // namespace goodsout
