// The shipping sort and inspection screen: one goods-out order's
// destinations with their combined status, opened on demand into the
// order's lines; for the one destination ticked, container labels (its
// lines then shipped), the handhelds' sort file (its open lines then
// sent) or its delivery list.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/shipping/ship_sort.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace goodsout {
class Cls_Output;
}

namespace shipping {

// Columns of the grid; the second copies of a header stay hidden.
enum SortCol : int {
    kSoNo = 0,
    kSoMark,
    kSoDestCode,
    kSoDestName,
    kSoItem = 5,
    kSoType = 7,
    kSoName = 9,
    kSoLot = 11,
    kSoDenote = 13,
    kSoReal = 15,
    kSoBox = 17,
    kSoDate,
    kSoCode,
    kSoWord,
    kSoIndex,
    kSoTrack,
    kSoOperator,
    kSoMemo1,
    kSoProcFlag = kSoMemo1 + 4,
    kSoCols
};

class Frm_OMng : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OMng";
    // Order numbers as long as the host's instruction files give them.
    static constexpr int kOrderNoLength = 16;
    // What F1 and F3 answer while no destination is ticked (their buttons
    // stand disabled till then).
    static constexpr const char* kTickFirst =
        "出荷先が選択されていません。一覧の出荷先の行の先頭にチェックを付けてから実行してください。";

    explicit Frm_OMng(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OMng() override;

    // Enter in the order box: the order its text names, shown.
    void cmb_DJ_Enter();
    void SCmd_Confirm_Click();
    void SCmd_Send_Click();
    void SCmd_Print_Click();
    void SCmd_Exit_Click();
    void ShowOrder(const std::string& orderNo);
    // A click in the grid, as the mouse gives it.
    void vsFG_Click(int row, int col);

    const std::vector<OrderLineRecord>& orderLines() const { return lines_; }
    const std::string& loadedOrderNo() const { return loadedOrderNo_; }
    // The first destination row ticked; 0 for none.
    int checkedRow() const;

protected:
    bool enterKey(QWidget* focus) override;

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QComboBox& orders;
        QPushButton& confirm;
        QPushButton& send;
        QPushButton& print;
    };
    static Controls bind(const kit::ControlMap& controls);

    void buildGrid();
    void LoadOrderList();
    std::vector<std::size_t> linesOf(const std::string& destCode) const;
    void fillLineRow(int at, std::size_t line, int head);
    void reloadAndDisable();
    void setActionButtons(bool on);
    bool markLine(const OrderLineRecord& line, std::int16_t mode);
    bool loadFormat(const char* name) const;

    std::unique_ptr<goodsout::Cls_Output> output_;
    std::unique_ptr<kit::LotRows> rows_;
    std::vector<OrderLineRecord> lines_;
    std::string loadedOrderNo_;
    bool gridReady_ = false;
    Controls c_;
};

}  // namespace shipping
