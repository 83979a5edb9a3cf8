// The work-history inquiry: filters over the history the daily close
// keeps, a page of 1000 rows at a time, and the list print of the page
// shown, and the page shown saved as CSV. It only reads.
#pragma once

#include "warehouse/kit/grid.h"
#include "warehouse/kit/inquiry_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace parts {
class Cls_Item;
}

namespace closing {

class Cls_History;

// The grid's columns: the running number and the 26 fields of a history row.
enum HistoryCol : int {
    kHNo = 0,
    kHCopied = 1,
    kHResult = 2,
    kHKind = 3,
    kHCode = 4,
    kHType = 5,
    kHName = 6,
    kHLot = 7,
    kHQty = 8,
    kHPlanned = 9,
    kHDiff = 10,
    kHStock = 11,
    kHLineKind = 12,
    kHReason = 13,
    kHOrder = 14,
    kHPartner = 15,
    kHGoodsCode = 16,
    kHGoodsName = 17,
    kHGoodsLot = 18,
    kHOperator = 19,
    kHMemo1 = 20,
    kHMemo4 = 23,
    kHTrack = 24,
    kHIndex = 25,
    kHSagKu = 26,
    kHistoryCols = 27,
};

class Frm_HistoryIndex : public kit::InquiryScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_HistoryIndex";

    explicit Frm_HistoryIndex(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_HistoryIndex() override;

    void SearchBTN_Click();
    void SCmd_Print_Click();
    void SCmd_Output_Click();
    void SCmd_Exit_Click() { close(); }
    // The three goods filters follow the chosen work kind.
    void cmb_sagyoukubun_Click();

    platform::ui::FlexGrid& vsFG() const;
    // The print's records of the page shown, one per data row.
    std::vector<std::string> HistoryListRecords() const;
    // The CSV line of grid row row (0: the heading row).
    std::string CsvLine(int row) const;

protected:
    Page fetchPage(int page) override;
    std::int32_t countRows() override;
    void search() override { SearchBTN_Click(); }

private:
    struct Controls;
    void fillLists();
    void setCriteria();

    std::unique_ptr<Controls> ui_;
    kit::RecordOnUse<Cls_History> history_;
    kit::RecordOnUse<parts::Cls_Item> item_;
    std::vector<kit::GridNumberFormat> formats_;
};

}  // namespace closing
