// The goods-in instruction screen: pick or type an order, see its planned
// lines, type new lines into the entry row through the cell editors, change
// open lines and the status of lines a terminal holds, and save them as one
// whole; delete lines or the whole order. The screen is the order-screen
// base with its columns, checks and tables; data goes only through its own
// goods-in object.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/order_screen.h"

#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class TypeAheadCombo;
}  // namespace platform::ui

namespace kit {
class CellEditors;
struct CellEdit;
struct GridCell;
struct TextCheck;
}  // namespace kit

namespace goodsin {

class Cls_Input;

// Columns of the grid, in the order of the plain line list after column 0.
enum IPlanCol : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
    kQty,
    kLot,
    kSupCode,
    kSupName,
    kStock,
    kKind,
    kCell,
    kReasonCode,
    kReasonName,
    kPeriod,
    kGroup,
    kMemo1,
    kMemo2,
    kMemo3,
    kMemo4,
    kMix,
    kLine,
    kStatus,
    kTrack,
    kProc,
    kProcWord,
    kNewStatus,
    kStatusWord,
    kProcLoaded,
    kIPlanCols
};

class Frm_IPlan : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IPlan";

    explicit Frm_IPlan(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IPlan() override;

    void LoadOrder(const std::string& orderNo);
    void InitOrderCombo();
    const std::string& LoadedOrderNo() const;

    // The button handlers; a save answers whether every marked line stands.
    bool SCmd_Confirm_Click();
    void SCmd_Del_Click();
    void SCmd_DelOrd_Click();
    void SCmd_Exit_Click();
    void Cmd_Search_Click();

    // Opens the current cell's editor (Space on the grid).
    void OpenCurrentCell();
    void UpdateDeleteButton();
    kit::OrderGrid& lines() const { return *lines_; }

protected:
    bool enterKey(QWidget* focus) override;
    void firstShown() override;

private:
    void buildGrid();
    void HandleOrderKey(const std::string& typed);
    void applyWarehouseFilter();
    kit::EditorKind BeginCellEdit(int row, int col);
    bool CellOpens(int row, int col) const;
    kit::TextCheck checkEdit(const kit::CellEdit& edit);
    void commitEdit(const kit::CellEdit& edit, const kit::TextCheck& check);
    kit::TextCheck CheckComboCell(int row, int col, const std::string& text) const;
    kit::TextCheck CheckTextCell(int row, int col, const std::string& text);
    void takeComboCell(int row, int col, const std::string& text);
    void takeTextCell(int row, int col, const kit::TextCheck& check);
    void takeItemCode(int row, const std::string& code);
    std::optional<kit::GridCell> nextCell(int row, int col) const;
    int NextShownMemoColumn(int from, bool flagSet) const;
    bool FlatShelf(int row) const;
    void dropCellsOfOtherRows(int row);
    void showKindOfWarehouse(int row);
    void refillCodeList(const QString& typed);
    enum class SaveOutcome { Saved, Failed, Taken };
    struct SaveFailure {
        std::string row;            // the row the save stopped at
        const char* box = nullptr;  // the box of a line changed since read
    };
    SaveOutcome writeLines(SaveFailure& failed);
    void takeLineValues(int head);
    void takeRowValues(int row);
    std::int32_t writeChangedLine(int head);
    void reloadShown();

    std::unique_ptr<Cls_Input> input_;
    std::unique_ptr<kit::OrderGrid> lines_;
    kit::OrderCombo* order_ = nullptr;
    platform::ui::TypeAheadCombo* codeList_ = nullptr;
    std::unique_ptr<kit::CellEditors> editors_;
    std::string TargetTable = "t_item";
    std::string LastCodeText;
};

}  // namespace goodsin
