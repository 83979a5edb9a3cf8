// The result inquiry both sides share: confirmed lines by order, result
// days, warehouse, code, goods kind, partner and work reason; each line
// opens into its lots, read afresh every time; the four memos corrected in
// the grid and saved where the line still reads as listed; the listed
// results printed as a list. What differs between the sides is data
// (ResultSearchSide) and the side's record.
#pragma once

#include "warehouse/goodslines/result_correction.h"
#include "warehouse/kit/record_on_use.h"
#include "warehouse/kit/result_inquiry_screen.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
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

namespace goodslines {

// Columns of the grid: 0 the running number, then the 27 fields of the
// search.
enum ResultCol : int {
    kRcNo = 0,
    kRcExpand,
    kRcOrder,
    kRcCode,
    kRcType,
    kRcName,
    kRcPartnerCode,
    kRcPartnerName,
    kRcStock,
    kRcKind,
    kRcCell,
    kRcReasonCode,
    kRcReasonName,
    kRcDenote,
    kRcReal,
    kRcLot,
    kRcRealDate,
    kRcPeriod,
    kRcMemo1,
    kRcMemo2,
    kRcMemo3,
    kRcMemo4,
    kRcMix,
    kRcLine,
    kRcStatus,
    kRcTrack,
    kRcTypeFlag,
    kRcOperator,
    kRcCols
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

// What one side's inquiry is made of beside its record.
struct ResultSearchSide {
    const char* formName;
    // The window's title, and the words of the result day, the warehouse
    // and the partner boxes.
    const char* caption;
    const char* dayLabel;
    const char* stockLabel;
    const char* partnerLabel;
    // [MEMOSET] keys: the memo captions' stem and the partner's caption.
    const char* memoKey;
    const char* partnerKey;
    // The result day column's header text, with its alignment mark.
    const char* dayHeader;
    // The line table the memos are written to.
    const char* linesTable;
    // [Format] key of the list print.
    const char* reportFormat;
    std::span<const int> hiddenCols;
    // Line rows show the day of the line's result time alone, and the
    // list print's field 10 is that day on every record.
    bool lineDayOnly;
    // The longest text memo n (0 to 3) takes in the program's edition.
    int (*memoLength)(int memo, const std::string& edition);
};

class ResultSearchScreen : public kit::ResultInquiryScreen {
    Q_OBJECT
public:
    ResultSearchScreen(const ResultSearchSide& side, const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~ResultSearchScreen() override;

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
    // The side's record, its partner list (code, name) into the result
    // file, and the partner code of the search.
    virtual ResultCorrection& correction() = 0;
    virtual std::int32_t listPartners() = 0;
    virtual void setPartnerFilter(const std::string& code) = 0;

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
        QComboBox& partner;
        QComboBox& reason;
        QLineEdit& partnerCode;  // the chosen partner, hidden
        QLineEdit& reasonCode;   // the chosen reason, hidden
        QPushButton& search;
        QPushButton& save;
        QPushButton& print;
        QLineEdit& editor;
    };
    static Controls bind(const kit::ControlMap& controls);
    std::string headerFormat() const;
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

    const ResultSearchSide& side_;
    std::vector<kit::ControlSpec> controlRows_;
    Controls c_;
    kit::RecordOnUse<parts::Cls_Item> item_;
    std::vector<std::size_t> opening_;  // the lots of the line being opened
};

}  // namespace goodslines
