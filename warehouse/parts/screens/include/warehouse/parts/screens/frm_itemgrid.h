// The parts list: search by name, type, code range, class, department and
// supplier, a page of 1000 parts at a time; deleting the selected parts
// (those with stock only when the user says so), the list print and the
// barcode labels of every part of the search.
#pragma once

#include "warehouse/kit/grid.h"
#include "warehouse/kit/inquiry_screen.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/kit/record_on_use.h"
#include "warehouse/parts/item.h"
#include "warehouse/values/code_table.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace parts::screens {

class Frm_BI_Item;

inline constexpr const char* kDeleteParts = "指定したデータを削除します、よろしいですか？";
inline constexpr const char* kDeleteWithStock = "在庫数がゼロでない部品も削除しますか？";
inline constexpr const char* kPartsKept = "件の部品は在庫を持っているため、削除されませんでした。";
inline constexpr const char* kNoDeleteRight = "一般権限のユーザーは部品を削除できません。";

class Frm_ItemGrid : public kit::InquiryScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_ItemGrid";

    explicit Frm_ItemGrid(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_ItemGrid() override;

    void Cmd_Search_Click();
    void SCmd_Add_Click();
    void SCmd_Modify_Click();
    void SCmd_Del_Click();
    void SCmd_Print_Click();
    void SCmd_PrintBarcode_Click();
    void SCmd_Exit_Click();

    platform::ui::FlexGrid& vsFG() const;
    // Modify and Delete are available exactly while the grid has a data row.
    void setRowCommands();
    // The running numbers of column 0 from 1.
    void renumber();
    // The part dialog open on the list now (null when none).
    Frm_BI_Item* openDialog() const { return dialog_; }
    // The head record and the records the two prints send, for the rows
    // of the last search.
    std::string ItemListHeadRecord() const;
    std::vector<std::string> ItemListRecords();
    std::vector<std::string> ItemBarcodeRecords();

protected:
    Page fetchPage(int page) override;
    std::int32_t countRows() override;
    void search() override { Cmd_Search_Click(); }
    bool enterKey(QWidget* focus) override;

private:
    struct Controls;
    void runDialog(kit::EditMode mode);
    void fillCombos();
    void SetupItemGrid();
    Cls_Item::ListFilters filtersTyped() const;
    std::int16_t sortChosen() const;
    void setSearchCommands(bool enabled);
    void markButton(QPushButton& button);
    // Every row of the last search, as the grid shows them, in a grid of
    // its own.
    std::unique_ptr<platform::ui::FlexGrid> allRowsOfSearch();
    void printSearch(const char* formatKey, bool withHead, std::vector<std::string> (Frm_ItemGrid::*records)());
    std::vector<values::CHashArray> flagTables() const;

    std::unique_ptr<Controls> ui_;
    kit::RecordOnUse<Cls_Item> item_;
    Frm_BI_Item* dialog_ = nullptr;
    std::vector<kit::GridNumberFormat> formats_;
    Cls_Item::ListFilters searched_;
    std::int16_t searchedSort_ = 0;
};

}  // namespace parts::screens
