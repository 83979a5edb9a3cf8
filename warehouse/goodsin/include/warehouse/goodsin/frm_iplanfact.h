// The urgent goods-in result screen: goods that came without a goods-in
// instruction. Pick or type an order number (today's is loaded on
// opening), see its urgent result lines, type new lines into the grid's
// new-entry row by choosing an item, give them their quantity and lot, or,
// for a lot-managed line (a lot-tracked part or a free-location warehouse),
// their lots in lot rows under the line, ticked as they are taken; and
// confirm them into stock at once. Data goes only through the screen's own
// goods-in object.
#pragma once

#include "warehouse/goodsin/input.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/result_screen.h"
#include "warehouse/kit/urgent_result_screen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <optional>
#include <set>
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

// One lot of the shown order: loaded with it, read again when a finished
// line is opened, or added on the screen under a new line.
struct LotEntry {
    int index = 0;  // its place in the list
    std::int32_t ID = 0;
    std::string LotNo{};
    bool Taken = false;    // ticked: counted in its line's quantity
    std::string IndexNo{};  // the line it belongs to; "0": dropped from it
    int GridRow = 0;        // the row that shows it, 0 while none does
    double RealNum = 0;
    bool Deleted = false;  // taken off its line by the row delete
    std::string Period{};
    std::int16_t Status = 0;  // 3: already booked
    std::string StockNo{};
    std::string CellNo{};
    std::string MixNo{};
};

using LotList = kit::LotTable<LotEntry, &LotEntry::IndexNo>;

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
    // F2: a lot row added under the current new lot-managed line.
    void Cmd_AddRow_Click();
    // F7: the current lot-managed line's lot rows shown or taken away.
    void Cmd_Expand_Click();
    // F9: every lot-managed line opened, or all closed.
    void cmd_AllExpand_Click();
    // The result labels (F5) of every line of the order in the box, and
    // (F6) of the current row's line.
    void SCmd_Prt_Click();
    void SCmd_RePrt_Click();
    void SCmd_Exit_Click() { close(); }
    // The target kind of new lines: "t_item", "t_semigoods" or "t_goods".
    const std::string& targetTable() const { return TargetTable; }
    // The line row of a row's group (rows of one line share its number);
    // -1 for none.
    int GetGroupHeadRow(int row) const;
    // A line is lot-managed when its part is lot-tracked or its warehouse
    // is a free-location one.
    bool IsLotManagedRow(int row) const;
    // The lots of the shown order, for the screen's tests.
    const iplanfact::LotList& lots() const { return LotTable; }

private:
    void buildGrid();
    void bindEditors();
    void refillOrderList() override;
    void fillOrder(const std::string& number) override;
    bool confirmEdits() override { return SCmd_Confirm_Click(); }
    void rowsDeleted(const std::vector<int>& rows) override;
    void planTypeChosen(int index);
    void updateRowButtons();

    // Lot rows (iplanfact_lots.cpp).
    void loadLotTable(std::int32_t count);
    std::vector<std::size_t> PrepareLotRows(int line);
    void QueryLineLots(int line);
    void fetchReceivedLots();
    void takeStoredLot(const kit::ResultRow& row);
    void buildLotRow(int at, std::size_t lot, int line);
    void gridClicked(int row, int col);
    void toggleTick(int row);
    void showLineTotal(int line);
    void InitLotRow(int at, int line);
    iplanfact::LotEntry* entryOf(int row);
    bool IsGroupUnprocessed(int row) const;

    // The editors (iplanfact_edit.cpp).
    kit::EditorKind OpenCellEditor(int row, int col);
    kit::TextCheck CheckComboCell(int row, int col, const std::string& text);
    kit::TextCheck CheckTextCell(int row, int col, const std::string& text);
    kit::TextCheck checkEdit(const kit::CellEdit& edit);
    bool typedLine(int row) const;
    bool cellOpens(int row, int col) const;
    std::optional<kit::GridCell> nextEditCell(int row, int col) const;
    void takeItemCode(int row, const std::string& code);
    kit::TextCheck takePart(int row, const std::string& item);
    void proposeCell(int row);
    void markLine(int row);
    void setItemOfLine(int row);
    kit::TextCheck takeWarehouse(int row, const std::string& stockNo);
    kit::TextCheck takeCell(int row, const std::string& cell);
    std::string cellsHeldOnScreen(int row, bool typing, int mixflag) const;
    void narrowCellList(const QString& typed);

    // The confirm (iplanfact_confirm.cpp): the new lines read whole first.
    bool readNewLine(int row);
    goodslines::EnteredResults enteredLines() const;

    // The controls the screen reaches, bound once the control table is built.
    struct Controls {
        QComboBox& planType;
        QLineEdit& nameFilter;
        QPushButton& addRow;
        QPushButton& expand;
        QPushButton& allExpand;
    };
    std::optional<Controls> ui_;
    std::unique_ptr<Cls_Input> input_;
    using NewLine = kit::ResultLine<goodslines::EnteredLot>;
    std::vector<NewLine> newLines_;
    std::unique_ptr<kit::LotRows> lotRows_;
    iplanfact::LotList LotTable;
    bool AllExpanded = true;
    // The finished lines whose stored lots were just read for them all.
    std::set<std::string> fetched_;
    std::string LastCellText;  // the cell text the list was last narrowed to
    std::string TargetTable = "t_item";
};

}  // namespace goodsin
