// The stocktaking count entry screen: choose a stocktaking number, see its
// lines with the book stock of each line's stock row, type the counted
// quantity of the lines no terminal holds, and confirm them: each changed
// line becomes confirmed with its count and its stock row takes the count
// as its book stock, line by line, each line whole or not at all.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/order_screen.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kit {
class DatePicker;
}

namespace stocktaking {

class Cls_Check;

namespace checkfact {

// Column 0 and the 17 fields of the result list of the lines.
enum Col : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
    kStock,
    kKind,
    kCell,
    kBook,
    kCount,
    kLot,
    kReasonCode,
    kReasonName,
    kPeriod,
    kMix,
    kLine,
    kStatus,
    kTrack,
    kCols
};

// The count editor takes at most this many characters.
inline constexpr int kCountLength = 8;

}  // namespace checkfact

class Frm_CheckFact1 : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_CheckFact1";

    explicit Frm_CheckFact1(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_CheckFact1() override;

    void Cmd_Search_Click();
    // The confirmation (F1) of the changed lines; false when the user
    // declined it, so that whatever asked for it stays where it was.
    bool SCmd_Confirm_Click();
    void SCmd_Exit_Click() { close(); }

    // The lines of a stocktaking number (with the warehouse filter set).
    void LoadLines(const std::string& orderNo);
    const std::string& LoadedOrderNo() const;

    // The lines the last confirmation left as they were, because a
    // terminal had taken them meanwhile or a statement failed, and those
    // whose stock row was missing, so that no stock changed; as named to
    // the user.
    const std::vector<std::string>& notConfirmed() const { return notConfirmed_; }
    const std::vector<std::string>& withoutStock() const { return withoutStock_; }

protected:
    bool enterKey(QWidget* focus) override;
    void firstShown() override;

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        platform::ui::FlexGrid& grid;
        QComboBox& orders;
        QComboBox& stock;
        kit::DatePicker& date;
        QLabel& status;
        QPushButton& search;
        QPushButton& confirm;
    };
    static Controls bind(const kit::ControlMap& controls);

    void buildGrid();
    void bindEditor();
    void refillOrderList();
    void numberEntered(const std::string& typed);
    void warehouseChosen(int index);
    bool canEdit(int row) const;
    kit::EditorKind openEditor(int row, int col);
    kit::TextCheck checkCount(const kit::CellEdit& edit) const;
    void commitCount(const kit::CellEdit& edit, const kit::TextCheck& check);
    std::string lineName(int row) const;
    void confirmRow(int row);
    void reportLeftLines() const;

    std::unique_ptr<Cls_Check> check_;
    std::unique_ptr<kit::OrderGrid> lines_;
    std::unique_ptr<kit::CellEditors> editors_;
    kit::OrderCombo* order_ = nullptr;
    std::vector<std::string> notConfirmed_;
    std::vector<std::string> withoutStock_;
    Controls c_;
};

}  // namespace stocktaking
