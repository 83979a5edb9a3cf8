// The stocktaking difference list: for a range of stocktaking days every
// confirmed line whose count differs from the book stock it replaced, with
// the difference, the part's price and the amount; printed through the
// print engine or written as a CSV file.
#pragma once

#include "warehouse/kit/grid_screen.h"

#include <memory>
#include <string>

class QPushButton;

namespace kit {
class DatePicker;
}

namespace stocktaking {

class Cls_Check;

// Columns of the list.
enum DiffCol : int {
    kDiffNo = 0,
    kDiffCode,
    kDiffType,
    kDiffName,
    kDiffLot,
    kDiffBooked,
    kDiffCounted,
    kDiffDifference,
    kDiffPrice,
    kDiffAmount,
    kDiffDate,
    kDiffCols
};

class Frm_Diff : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_Diff";

    explicit Frm_Diff(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_Diff() override;

    void SearchBTN_Click();
    void SCmd_Print_Click();
    void SCmd_Output_Click();
    void SCmd_Exit_Click();

    // One CSV line of a grid row: the shown columns from 1 on, each quoted
    // as a print field with a quote inside written twice.
    std::string csvLine(int row) const;

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        kit::DatePicker& from;
        kit::DatePicker& to;
        QPushButton& search;
        QPushButton& print;
    };
    static Controls bind(const kit::ControlMap& controls);

    void buildGrid();
    std::string printRecord(int row) const;

    std::unique_ptr<Cls_Check> check_;
    Controls c_;
};

}  // namespace stocktaking
