// The urgent goods-in result screen: goods that came without a goods-in
// instruction. Pick or type an order number (today's is loaded on
// opening), see its urgent result lines, type new lines into the grid's
// new-entry row by choosing an item, give them their quantity and lot, and
// confirm them into stock at once. Data goes only through the screen's own
// goods-in object.
#pragma once

#include "warehouse/goodsin/input.h"
#include "warehouse/kit/result_screen.h"
#include "warehouse/kit/urgent_result_screen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace goodsin {

namespace iplanfact {

// The grid's columns: column 0 and fields 1 to 25 of the urgent list.
enum Col : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
    kWeight,
    kContent,
    kReal,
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
    kCols
};

}  // namespace iplanfact

class Frm_IPlanFact : public kit::UrgentResultScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IPlanFact";

    explicit Frm_IPlanFact(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IPlanFact() override;

    // The confirm (F1) of the new lines into stock; true when it stood
    // (or there was nothing to write).
    bool SCmd_Confirm_Click();
    void SearchBTN_Click();
    // The row delete (F3) of the selected rows.
    void SCmd_Del_Click() { deleteSelectedRows(); }
    // The result labels (F5) of every line of the order in the box, and
    // (F6) of the current row's line.
    void SCmd_Prt_Click();
    void SCmd_RePrt_Click();
    void SCmd_Exit_Click() { close(); }
    // The target kind of new lines: "t_item", "t_semigoods" or "t_goods".
    const std::string& targetTable() const { return TargetTable; }

private:
    void buildGrid();
    void bindEditors();
    void refillOrderList() override;
    void fillOrder(const std::string& number) override;
    bool confirmEdits() override { return SCmd_Confirm_Click(); }
    void planTypeChosen(int index);
    bool IsLotManagedRow(int row) const;

    // The editors (iplanfact_edit.cpp).
    kit::EditorKind OpenCellEditor(int row, int col);
    kit::TextCheck CheckComboCell(int row, int col, const std::string& text);
    kit::TextCheck CheckTextCell(int row, int col, const std::string& text);
    kit::TextCheck checkEdit(const kit::CellEdit& edit);
    bool typedLine(int row) const;
    std::optional<kit::GridCell> nextEditCell(int row, int col) const;
    void takeItemCode(int row, const std::string& code);

    // The confirm (iplanfact_confirm.cpp): the new lines read whole first.
    bool readNewLine(int row);
    goodslines::EnteredResults enteredLines() const;

    // The controls the screen reaches, bound once the control table is built.
    struct Controls {
        QComboBox& planType;
        QLineEdit& nameFilter;
    };
    std::optional<Controls> ui_;
    std::unique_ptr<Cls_Input> input_;
    using NewLine = kit::ResultLine<goodslines::EnteredLot>;
    std::vector<NewLine> newLines_;
    std::string TargetTable = "t_item";
};

}  // namespace goodsin
