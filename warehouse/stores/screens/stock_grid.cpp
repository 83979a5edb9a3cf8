#include "warehouse/frame/messages.h"
#include "warehouse/stores/screens/frm_bi_stock.h"
#include "warehouse/stores/screens/stores_screens.h"
#include "warehouse/stores/stock.h"
#include "warehouse/users/person.h"
#include "warehouse/values/warehouse_codes.h"

#include <memory>
#include <stdexcept>

namespace stores::screens {
namespace {

namespace codes = values::warehouse;
using kit::MasterListColumn;
using platform::ui::CellAlign;

// The warehouse record as the list skeleton reaches it: the list, the
// delete with its checks; the dialog keeps its own record for saving.
class StockPort final : public kit::MasterRecordPort {
public:
    std::int32_t list() override { return stock_.GetDatList(); }
    std::int32_t add() override { return -1; }
    std::int32_t update() override { return -1; }
    // The warehouse goes with its cells, checked again inside the delete.
    std::int32_t remove() override { return stock_.DeleteUnused(); }
    // Stock, a cell with a part, or a part that keeps it as its default
    // warehouse refuse the delete; a look-up that fails refuses it too.
    std::int32_t useCheck() override { return stock_.DelCheck() == 1 && stock_.PartsCheck() == 1 ? 1 : -1; }
    std::int32_t rowsChanged() const override { return 1; }
    bool itemExist() const override { return false; }
    void clearItemExist() override {}
    std::string get(std::string_view property) const override
    {
        if (property == "StockNo") return stock_.StockNo;
        throw std::logic_error("the warehouse list reads no property " + std::string(property));
    }
    void set(std::string_view property, const std::string& value) override
    {
        if (property != "StockNo")
            throw std::logic_error("the warehouse list sets no property " + std::string(property));
        stock_.StockNo = value;
    }
    std::size_t bytes(std::string_view) const override { return 0; }

private:
    Cls_Stock stock_;
};

std::string callOrderList()
{
    return codes::CallOrderList();
}

// Grid columns 1 to 30 as the warehouse query delivers them; the hidden
// ones keep the codes the dialog reads back.
std::vector<MasterListColumn> stockColumns()
{
    using C = MasterListColumn;
    const auto raw = [](const char* header, int blanks = 0) {
        return C{.header = header, .align = CellAlign::Left, .blanks = blanks, .hidden = true};
    };
    return {
        {.header = "倉庫番号", .align = CellAlign::Center},
        {.header = "倉庫名称", .blanks = 2},
        {.header = "倉庫種類", .blanks = 7, .codes = codes::kTypeList},
        {.header = "開始棚番号", .align = CellAlign::Right, .hidden = true},
        {.header = "最大棚数", .align = CellAlign::Right},
        {.header = "最大列数", .align = CellAlign::Right},
        {.header = "最大段数", .align = CellAlign::Right},
        {.header = "最大混載数", .align = CellAlign::Right},
        {.header = "重量単位", .codes = codes::kWeightUnitList},
        {.header = "セル長さ", .align = CellAlign::Right},
        {.header = "セル高さ", .align = CellAlign::Right},
        {.header = "セル幅", .align = CellAlign::Right},
        {.header = "セル最大支え重量", .align = CellAlign::Right},
        raw("倉庫種類"),
        raw("重量単位"),
        {.header = "入庫指示呼出方法", .codesOf = callOrderList},
        {.header = "出庫指示呼出方法", .codesOf = callOrderList},
        {.header = "入庫作業方式", .blanks = 2, .codes = codes::kHandlingUnitList},
        {.header = "出庫作業方式", .blanks = 2, .codes = codes::kHandlingUnitList},
        raw("Call"),
        raw("Call"),
        raw("入庫作業方式", 2),
        raw("出庫作業方式", 2),
        {.header = "ﾛｹｰｼｮﾝ区分", .blanks = 2, .codes = codes::kLocationList},
        {.header = "出庫順", .blanks = 2, .codes = codes::kPickingList},
        {.header = "混載区分", .blanks = 1, .codes = codes::kMixingList},
        raw("freeflag", 2),
        raw("fifoflag", 2),
        raw("mixflag"),
        {.header = "対象", .align = CellAlign::Center},
    };
}

kit::MasterSpec makeSpec()
{
    return {
        .form = kStockGrid,
        .caption = "【倉庫】管理",
        .menuKey = "(&A)倉庫マスタ管理",
        .record = [] { return std::unique_ptr<kit::MasterRecordPort>(std::make_unique<StockPort>()); },
        .columns = stockColumns(),
        .deleteCheck = true,
        .formatKey = "StockList",
        .printColumns = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17},
        // The skeleton's delete walk takes the warehouse number from
        // column 1; the dialog itself is the warehouse dialog.
        .dialog = {.form = "Frm_BI_Stock",
                   .caption = "【倉庫】登録・修正",
                   .fields = {{.box = "edt_No", .property = "StockNo", .column = 1, .key = true}}},
        .rules = {.editor =
                      [](kit::MasterListScreen& list, kit::EditMode mode) {
                          auto dialog = std::make_unique<Frm_BI_Stock>(list, mode);
                          QPushButton& before = dialog->beforeButton();
                          QPushButton& next = dialog->nextButton();
                          return kit::MasterEditor{std::move(dialog), &before, &next};
                      },
                  .mayDelete = [](const kit::MasterListScreen& list) { return MayDelete(list.context()); }},
    };
}

}  // namespace

bool MayDelete(const kit::ScreenContext& context)
{
    if (users::IsAdministrator(context.userLevel)) return true;
    frame::ErrorBox(kDeleteNotAllowed);
    return false;
}

const kit::MasterSpec& StockGridSpec()
{
    static const kit::MasterSpec spec = makeSpec();
    return spec;
}

QWidget* OpenStockGrid(const kit::ScreenContext& context)
{
    return new kit::MasterListScreen(StockGridSpec(), context);
}

}  // namespace stores::screens
