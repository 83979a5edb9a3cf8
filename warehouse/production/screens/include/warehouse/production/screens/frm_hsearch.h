// The mixing results inquiry: the weighing results as a tree, one head row
// per order, product and product batch, each opening into the results of
// its materials (read once per search and kept), one row or all at once;
// read-only, with a list print of the rows shown.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/lot_rows.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kit {
class DatePicker;
}  // namespace kit

namespace production {

class Cls_Combination;

enum HSearchColumn : int {
    kSNo,
    kSMark,
    kSOrder,
    kSProduct,
    kSProductName,
    kSProductLot,
    kSMaterial,
    kSMaterialName,
    kSMaterialLot,
    kSDate,
    kSTarget,
    kSActual,
    kSHead,
    kSWorkFlag,
    kSWorkWord,
    kSCharge,
    kSChargeWord,
    kSPerson,
    kHSearchCols
};

// One weighing result of a head row, as its detail read gave it.
struct MixResultLine {
    bool loaded = false;
    std::string materialLot;
    std::string serial;  // the head key of its head row
    double target = 0;
    double actual = 0;
    std::string material;
    std::string materialName;
    std::string spare;
    std::string madeAt;
    std::string workFlag;
    std::string person;
    std::string charge;
};

// The words of a result's work flag and charge flag; empty for a flag the
// lists do not know.
std::string WorkWord(const std::string& workFlag);
std::string ChargeWord(const std::string& charge);

class Frm_HSearch : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_HSearch";
    // What an empty first and last date picker stand for.
    static constexpr const char* kFirstDay = "1900-01-01";
    static constexpr const char* kLastDay = "2079-06-06";

    explicit Frm_HSearch(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_HSearch() override;

    void SearchBTN_Click();
    void SCmd_Print_Click();
    void Cmd_Expand_Click();
    void cmd_AllExpand_Click();
    void SCmd_Exit_Click() { close(); }

    // The results fetched since the last search.
    const kit::LotTable<MixResultLine>& DetailCache() const { return cache_; }
    // Which way the next expand-all goes (true: open).
    bool ExpandAllNext = true;

private:
    struct Controls {
        kit::DatePicker& firstDay;
        kit::DatePicker& lastDay;
        QLineEdit& product;
        QLineEdit& material;
        QLineEdit& productLot;
        QLineEdit& materialLot;
        QLineEdit& order;
        QLineEdit& person;
        QPushButton& search;
        QPushButton& print;
    };
    bool enterKey(QWidget* focus) override;
    void gridKey(int key, Qt::KeyboardModifiers modifiers);
    std::vector<std::size_t> detailsOf(int head);
    void buildDetailRow(int at, std::size_t line, int head);
    void gridClicked(int row, int col);
    std::string printRecord(int row) const;
    void fetchAllDetails();
    // A result line into the cache for the head key: its fields after skip
    // leading ones, as GetLotData gives them; its place.
    std::size_t keep(const std::string& serial, const kit::ResultRow& row, int skip);

    std::unique_ptr<Cls_Combination> mix_;
    std::optional<Controls> ui_;
    kit::LotTable<MixResultLine> cache_;
    // The places in cache_ of each head row's results, by head key.
    std::map<std::string, std::vector<std::size_t>> byHead_;
    // The last search's product filters, which the reads of a head row
    // take over.
    struct Searched {
        std::string product, productLot;
    } searched_;
    std::unique_ptr<kit::LotRows> rows_;
};

}  // namespace production
