// The stocktaking results inquiry: the confirmed stocktaking lines by slip
// number, item code, work reason, stocktaking days and warehouse; a line
// whose lots are tracked opens into the lots counted for it, read afresh
// each time it opens. It reads only: nothing is edited, saved or printed.
#pragma once

#include "warehouse/kit/result_inquiry_screen.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kit {
class DatePicker;
}

namespace stocktaking {

class Cls_Check;

namespace csearch {

// Column 0 and the nineteen fields of the confirmed lines' list.
enum Col : int {
    kNo = 0,
    kExpand,
    kOrder,
    kCode,
    kType,
    kName,
    kStock,
    kKind,
    kCell,
    kReasonCode,
    kReasonName,
    kCount,
    kLot,
    kCountDate,
    kPeriod,
    kMix,
    kLine,
    kStatus,
    kTrack,
    kOperator,
    kCols
};

// The slip number box takes this many characters (slip numbers have up to
// 16: longer ones are found by the other conditions).
inline constexpr int kOrderLength = 10;

}  // namespace csearch

// A lot counted for an opened line.
struct ResultLotEntry {
    std::string lotNo;
    int line = 0;
    std::string quantity;  // plain decimal text
    std::string period, stockNo, cellNo, mixNo;
};

class Frm_CSearch : public kit::ResultInquiryScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_CSearch";

    explicit Frm_CSearch(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_CSearch() override;

    void SearchBTN_Click();
    // F7: the current row's line opened or closed.
    void Cmd_Expand_Click() { toggleCurrentLine(); }
    void SCmd_Exit_Click() { close(); }

    // The lots of the line opened last.
    const std::vector<ResultLotEntry>& lots() const { return lots_; }

protected:
    void openByUser() override {}
    void firstShown() override;

private:
    struct Controls {
        platform::ui::FlexGrid& grid;
        QLineEdit& orderNo;
        QLineEdit& code;
        kit::DatePicker& from;
        kit::DatePicker& to;
        QComboBox& reasons;
        QLineEdit& reason;
        QComboBox& stock;
        QPushButton& search;
    };
    static Controls bind(const kit::ControlMap& controls);
    void layoutGrid();
    void SearchResults();
    std::size_t readResultLots(int head);
    void insertLotRow(int at, std::size_t n, int head);

    Controls c_;
    std::unique_ptr<Cls_Check> check_;
    std::vector<ResultLotEntry> lots_;
};

}  // namespace stocktaking
