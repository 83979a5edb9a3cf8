// The goods-out result inquiry: confirmed goods-out lines by order, result
// days, warehouse, code, goods kind, destination and work reason; each line
// opens into the lots issued for it, read afresh every time; the four memos
// corrected in the grid and saved; the listed results printed as a list.
#pragma once

#include "warehouse/kit/record_on_use.h"
#include "warehouse/kit/result_inquiry_screen.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kit {
class DatePicker;
}
namespace parts {
class Cls_Item;
}

namespace goodsout {

class Cls_SOInput;

// Columns of the grid.
enum OSearchCol : int {
    kOsNo = 0,
    kOsExpand,
    kOsOrder,
    kOsCode,
    kOsType,
    kOsName,
    kOsDestCode,
    kOsDestName,
    kOsStock,
    kOsKind,
    kOsCell,
    kOsReasonCode,
    kOsReasonName,
    kOsDenote,
    kOsReal,
    kOsLot,
    kOsRealDate,
    kOsPeriod,
    kOsMemo1,
    kOsMemo2,
    kOsMemo3,
    kOsMemo4,
    kOsMix,
    kOsLine,
    kOsStatus,
    kOsTrack,
    kOsTypeFlag,
    kOsOperator,
    kOsCols
};

// A lot read for an opened line.
struct InquiryLotEntry {
    std::int16_t line = 0;
    std::string lotNo;
    double denote = 0;
    double real = 0;
    std::string stockNo, cellNo, mixNo, realDate;
    std::int16_t subIndex = 0;
    bool usable = true;
};

class Frm_OSearch : public kit::ResultInquiryScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OSearch";

    explicit Frm_OSearch(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OSearch() override;

    // Handlers, as the buttons and keys run them.
    void SearchBTN_Click();
    // True when every changed line was written.
    bool cmd_save_Click();
    void SCmd_Print_Click();
    void Cmd_Expand_Click() { toggleCurrentLine(); }
    void cmd_AllExpand_Click();
    void SCmd_Exit_Click() { close(); }

    // The lots read for opened lines; position 0 is never used.
    std::vector<InquiryLotEntry> LotTable{1};

    platform::ui::FlexGrid& vsFG() const { return *grid(); }

protected:
    void openByUser() override;
    bool enterKey(QWidget* focus) override;
    void firstShown() override;

private:
    struct Controls {
        platform::ui::FlexGrid& grid;
        QLineEdit& orderNo;
        QLineEdit& code;
        QLineEdit& type;
        kit::DatePicker& from;
        kit::DatePicker& to;
        QComboBox& stock;
        QComboBox& planType;
        QComboBox& dest;
        QComboBox& reason;
        QPushButton& save;
        QPushButton& print;
        QLineEdit& editor;
    };
    static Controls bind(const kit::ControlMap& controls);
    void layoutGrid();
    void fillCombos();
    void SearchResults();
    std::size_t LoadResultLots(int head);
    void buildLotRow(int at, std::size_t n, int head);
    // The lots of a line read into LotTable: their indexes.
    std::vector<std::size_t> readLots(int head);
    // Before all lines open: the lots of the closed lines read a few
    // hundred lines a look-up, for their openings to take.
    void prefetchLots();
    using LineKey = std::tuple<std::string, std::int16_t, std::string>;
    LineKey keyOf(int head) const;
    std::map<LineKey, std::vector<InquiryLotEntry>> prefetched_;

    // Editing.
    void makeEditor();
    kit::EditorKind OpenCellEditor(int row, int col);
    bool editable(int row, int col) const;
    void CommitTextEdit(const kit::CellEdit& edit);
    std::optional<kit::GridCell> NextEditCell(int row, int col) const;
    void gridKey(int key, Qt::KeyboardModifiers modifiers);

    // The memos of each listed line as the search read them, by the row
    // data of its line's row (from 1), and whether it was corrected.
    struct ListedLine {
        std::array<std::string, 4> loaded;
        bool changed = false;
    };
    ListedLine* listedAt(int row);
    std::vector<ListedLine> listed_;

    // Printing.
    std::string lineRecord(int head, const InquiryLotEntry* lot) const;

    Controls c_;
    kit::RecordOnUse<Cls_SOInput> input_;
    kit::RecordOnUse<parts::Cls_Item> item_;
    std::vector<std::size_t> opening_;  // the lots of the line being opened
};

}  // namespace goodsout
