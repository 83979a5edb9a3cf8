// The stock allocation list: one row per order with order lines in t_lack
// within the filters, opened on demand into the lots (or shortages) its
// allocation reserved; the allocation of the orders on screen recalculated
// as one whole, and the list of one order printed.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/lot_rows.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class QLineEdit;
class QPushButton;

namespace kit {
class DatePicker;
}

namespace goodsout {
class Cls_FactLack;
}

namespace shipping {

// Columns of the list.
enum AllowanceCol : int {
    kAlNo = 0,
    kAlMark,
    kAlOrder,
    kAlItem,
    kAlType,
    kAlName,
    kAlLot,
    kAlStockNo,
    kAlStock,
    kAlCell,
    kAlBooked,
    kAlDate,
    kAlDenote,
    kAlReal,
    kAlLack,
    kAlStatus,
    kAlStatusText,
    kAlKey,
    kAlPosition,
    kAlCols
};

// One allocation row fetched for an order, kept until the next search.
struct AllowanceLot {
    double denotenum = 0;
    double realnum = 0;
    double lacknum = 0;
    std::string lotno;
    std::string stockNo;
    std::string stockName;
    std::string cellNo;
    std::string orderKey;  // column 17 of its order row
    std::int32_t position = 0;
    std::string itemCode;
    std::string itemType;
    std::string itemName;
    std::string realdate;
};

class Frm_Allowance : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_Allowance";
    // After a recalculation that leaves the list empty: the list holds the
    // orders that production and mixing instructions allocate, not a
    // goods-out order typed on its own.
    static constexpr const char* kNoAllocatedOrders =
        "この条件に引当の伝票がありません。引当リストには生産指示・配合指示の伝票が載ります"
        "（出庫指示作成で入力した伝票は対象外です）。";

    explicit Frm_Allowance(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_Allowance() override;

    void SearchBTN_Click();
    void Cmd_Expand_Click();
    void cmd_AllExpand_Click();
    void SCmd_recalculate_Click();
    void SCmd_Print_Click();
    void SCmd_Exit_Click();

    // The order row of a row's group; -1 for a row of 0 or less.
    int OrderRowOf(int row) const;
    bool allCollapsed() const { return allCollapsed_; }
    // How many times the lots of an order were asked of the database since
    // the screen opened.
    int lotFetches() const { return lotFetches_; }

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QLineEdit& orderFrom;
        QLineEdit& orderTo;
        QLineEdit& itemCode;
        kit::DatePicker& dateFrom;
        kit::DatePicker& dateTo;
        QPushButton& search;
        QPushButton& print;
        QPushButton& expandAll;
        QPushButton& recalculate;
    };
    static Controls bind(const kit::ControlMap& controls);

    void buildGrid();
    void setFilters();
    void SearchOrders();
    std::vector<std::size_t> LoadOrderLots(int orderRow);
    void fillLotRow(int at, std::size_t lot);
    void gridClicked(int row, int col);

    std::unique_ptr<goodsout::Cls_FactLack> lack_;
    kit::LotTable<AllowanceLot, &AllowanceLot::orderKey> lotCache_;
    // The order keys whose rows were asked for since the search, those
    // without any row included.
    std::set<std::string> fetched_;
    std::unique_ptr<kit::LotRows> rows_;
    bool allCollapsed_ = true;
    int lotFetches_ = 0;
    Controls c_;
};

}  // namespace shipping
