// The receive screen: one screen per mode (parts or products instructions,
// masters, stock, production) shows its mode's import buttons and result
// frames; each import button asks, holds the program still while its
// import runs, reports and lists the kind's error log, which F4 prints.
#pragma once

#include "warehouse/import/combi_import.h"
#include "warehouse/import/goods_import.h"
#include "warehouse/import/guide_import.h"
#include "warehouse/import/item_import.h"
#include "warehouse/import/partner_import.h"
#include "warehouse/import/plan_import.h"
#include "warehouse/import/relation_import.h"
#include "warehouse/import/stock_import.h"
#include "warehouse/kit/grid_screen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace hostimport {

// What the screen needs of the program around it; the main window fills it
// in when it opens the screen.
struct ReceiveHost {
    // Disabled while an import runs.
    std::function<QWidget*()> mainWindow;
};
void SetReceiveHost(ReceiveHost host);

// The modes the screen is opened in.
enum ReceiveModes : std::int16_t {
    kMastersMode = 12,
    kPartsInstructionsMode = 13,
    kStockMode = 15,
    kProductionMode = 20,
    kProductsInstructionsMode = 25,
    kInListMode = 131,   // the error list of a goods-in run alone
    kOutListMode = 132,  // the error list of a goods-out run alone
    kGoodsListMode = 140,     // the error list of the products master
    kRelationListMode = 141,  // the error list of the recipes
};

// True for the modes whose imports the screen runs so far.
bool ReceiveModeBuilt(std::int16_t mode);

struct ImportButton;

class Frm_IOSwitch : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IOSwitch";

    explicit Frm_IOSwitch(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IOSwitch() override;

    std::int16_t ReceiveMode() const { return receiveMode_; }
    GuideImport& guideImport() { return import_; }
    PartnerImport& partnerImport() { return partners_; }
    ItemImport& itemImport() { return items_; }
    StockImport& stockImport() { return stock_; }
    PlanImport& planImport() { return plans_; }
    GoodsImport& goodsImport() { return goods_; }
    RelationImport& relationImport() { return relations_; }
    CombiImport& combiImport() { return combinations_; }

    void Scmd_In_Click();
    void Scmd_Out_Click();
    void Scmd_Both_Click();
    void Scmd_Item_Click();
    void Scmd_dest1_Click();
    void Scmd_supply1_Click();
    void Scmd_Total_Click();
    void Scmd_product_Click();
    void SSCmd_Goods_Click();
    void SSCmd_Relation_Click();
    void SCmd_Combi_Click();
    void Scmd_ErrList_Click();
    void Scmd_PrintErr_Click();
    void SCmd_Exit_Click();

    // The counter displays of the result frames.
    void ShowInCounts(std::int32_t errors, std::int32_t added);
    void ShowOutCounts(std::int32_t errors, std::int32_t added);
    void ShowItemCounts(std::int32_t errors, std::int32_t added, std::int32_t received);
    void ShowTotalCounts(std::int32_t errors, std::int32_t done);
    void ShowProductCounts(std::int32_t errors, std::int32_t added);

    // The imports the instruction buttons run, with the screen's kind of
    // goods: true when a file was found and read.
    bool importIn();
    bool importOut();
    bool importBoth();
    bool importItems();
    bool importDest();
    bool importSupply();
    // Whether every stock row goes first: asked after the start question;
    // the deleting answer needs the administrator's level. False ends the
    // button's road.
    bool askStockClearing();
    // The stock file, with the clearing answered before.
    bool importTotal();
    bool importPlans();
    bool importGoods();
    // Whether the recipes are replaced: asked once the program is held
    // still; the deleting answer needs the administrator's level, and
    // anything else imports nothing.
    bool askRecipeDeletion();
    // The recipe file, after the deletion question.
    bool importRelations();
    // True, after its box, while the day's goods-out lines are allocated
    // by case ([FACTGETSET] OALLOWANCECASE 1).
    bool combinationsRefused();
    bool importCombinations();
    // Line breaks out of the texts the host may send with them.
    void stripGoodsLineBreaks();
    void stripRelationLineBreaks();

    // The parts button's road, its question included: true when the screen
    // is in the masters mode afterwards.
    bool Sys_Item_Get();

private:
    // A result frame's counter displays.
    struct Counts {
        QLabel& received;
        QLabel& errors;
        QLabel& added;
    };
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QLabel& caption;
        QPushButton& exit;
        std::vector<QWidget*> imports;  // every import button, shown or not
        Counts in, out, item, total, product;
    };
    static Controls bind(const kit::ControlMap& controls);

    // The road every import button runs: ask, hold the program still, run,
    // report, list.
    void runImport(const ImportButton& button);
    std::int16_t dataType() const;
    static void showCounts(const Counts& counts, std::int32_t received, std::int32_t e, std::int32_t a);
    void switchButtons(bool on);

    std::int16_t receiveMode_;
    Controls c_;
    QListWidget* errorList_ = nullptr;
    GuideImport import_;
    PartnerImport partners_;
    ItemImport items_;
    StockImport stock_;
    PlanImport plans_;
    GoodsImport goods_;
    RelationImport relations_;
    CombiImport combinations_;
    bool clearStock_ = false;
    bool replaceRecipes_ = false;
};

}  // namespace hostimport
