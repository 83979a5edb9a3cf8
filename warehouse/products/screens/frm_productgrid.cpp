// The product list: one master-list row per mode over the product record,
// searched by code range, part of the name and class, deleted only where
// nothing uses the product, printed on the product list format.
#include "warehouse/products/screens/product_screens.h"

#include "warehouse/records/record.h"
#include "warehouse/values/text.h"

#include <array>
#include <stdexcept>
#include <string>

namespace products::screens {
namespace {

using kit::MasterListColumn;
using platform::ui::CellAlign;

// The product record as the master skeleton reaches it.
class ProductPort final : public kit::MasterRecordPort {
public:
    // The table name decides whether the record works on finished or semi-finished products, and
    // bytes() needs it too, so it is set before any other call.
    explicit ProductPort(const char* table) { record_.TableName = table; }

    std::int32_t list() override { return record_.GetDatList(); }
    // The dialog saves through its own record.
    std::int32_t add() override { return -1; }
    // Answers -1 without touching the record, just as add does.
    std::int32_t update() override { return -1; }
    std::int32_t remove() override { return record_.Delete(); }
    std::int32_t useCheck() override { return record_.DelCheck(); }
    std::int32_t rowsChanged() const override { return 1; }
    bool itemExist() const override { return record_.ItemExist; }
    void clearItemExist() override { record_.ItemExist = false; }
    // get and set reach the record's string through a pointer to member found by name, so a new
    // property needs only a line in kProperties.
    std::string get(std::string_view name) const override { return record_.*member(name).member; }
    void set(std::string_view name, const std::string& value) override { record_.*member(name).member = value; }
    std::size_t bytes(std::string_view name) const override
    {
        const Property& p = member(name);
        // A property without a column gives 0. BgnCode and EndCode name the column "code", so both
        // range boxes get the width of a product code.
        return p.column ? records::ColumnBytes(record_.TableName, p.column) : 0;
    }

private:
    struct Property {
        const char* name;
        std::string Cls_ProductM::*member;
        const char* column;
    };
    // The names must match, letter for letter, those in the filter and deleteKeys of makeSpec;
    // "symbol" is in lower case in both places.
    static constexpr std::array<Property, 6> kProperties = {{
        {"Code", &Cls_ProductM::Code, "code"},
        {"symbol", &Cls_ProductM::symbol, "symbol"},
        {"BgnCode", &Cls_ProductM::BgnCode, "code"},
        {"EndCode", &Cls_ProductM::EndCode, "code"},
        {"PartName", &Cls_ProductM::PartName, "name"},
        {"ClassCode", &Cls_ProductM::ClassCode, "class_code"},
    }};
    // A linear search over the table. An unknown name throws, so a misspelt property shows at its
    // first use and is not passed over.
    static const Property& member(std::string_view name)
    {
        for (const Property& p : kProperties)
            if (name == p.name) return p;
        throw std::logic_error("the product record has no property " + std::string(name));
    }
    mutable Cls_ProductM record_;
};

// Handed to the columns as a function, not as a number: the specifications are built only once,
// and a number would be fixed at that moment.
int partsDecimals()
{
    return values::QtyDecimals(values::kPartsQty);
}

// The columns of the list, from its format string
// "^No.|<コード            |<型式   |<名称      |<分類名称  |>基準量  |>風袋量  |<単位  |<備考
// |class_code|unit_code|^計量モード|^倉庫|<棚番　".
std::vector<MasterListColumn> productColumns()
{
    // The order must agree with the column constants (kCode, kSymbol, kName and so on) through
    // which the dialog reads and writes cells. The hidden class_code and unit_code columns carry
    // the codes from which showRow rebuilds the "code：name" items, so they cannot be dropped.
    return {
        {.header = "コード", .blanks = 12},
        {.header = "型式", .blanks = 3},
        {.header = "名称", .blanks = 6},
        {.header = "分類名称", .blanks = 2},
        {.header = "基準量", .align = CellAlign::Right, .blanks = 2, .decimalsOf = &partsDecimals},
        {.header = "風袋量", .align = CellAlign::Right, .blanks = 2, .decimalsOf = &partsDecimals},
        {.header = "単位", .blanks = 2},
        {.header = "備考", .blanks = 2},
        {.header = "class_code", .hidden = true},
        {.header = "unit_code", .hidden = true},
        {.header = "計量モード", .align = CellAlign::Center},
        {.header = "倉庫", .align = CellAlign::Center},
        {.header = "棚番　"},
    };
}

// What differs between the two product lists; everything else in makeSpec is common to both.
struct ModeTexts {
    const char* table;
    const char* caption;
    const char* codeLabel;
    const char* nameLabel;
    const char* menuKey;
};
// In mode order: mode 1 is the first entry, mode 2 the second.
constexpr ModeTexts kModes[] = {
    {"t_goods", "製品マスタ管理", "製品コード：", "製品名称一部：", "(&H)製品マスタ管理"},
    {"t_semigoods", "半製品マスタ管理", "半製品コード：", "半製品名称一部：", "(&I)半製品マスタ管理"},
};

kit::MasterSpec makeSpec(std::int16_t mode)
{
    // The mode is not checked here; ProductGridSpec calls this with 1 and 2 only.
    const ModeTexts& m = kModes[mode - 1];
    // The lambdas below copy this pointer. It refers to a string literal and so outlives them.
    const char* table = m.table;
    using kit::FilterKind;
    return {
        .form = kProductGrid,
        .caption = m.caption,
        .menuKey = m.menuKey,
        .record = [table] { return std::make_unique<ProductPort>(table); },
        .columns = productColumns(),
        .deleteCheck = true,
        .formatKey = "ProductMasterList",
        .printColumns = {kCode, kSymbol, kName, kClassName, kMemo},
        .rules = {.editor =
                      [mode](kit::MasterListScreen& list, kit::EditMode editMode) {
                          auto dialog = std::make_unique<Frm_BI_Product>(list, editMode, mode);
                          // The button addresses are taken before the move, which leaves the local
                          // pointer empty. They stay valid because only the ownership changes
                          // hands and the dialog itself stays where it is.
                          QPushButton* before = &dialog->beforeButton();
                          QPushButton* next = &dialog->nextButton();
                          return kit::MasterEditor{std::move(dialog), before, next};
                      }},
        .filter = {{.box = "txt_code1",
                    .labelName = "Label1",
                    .label = m.codeLabel,
                    .property = "BgnCode",
                    .left = 1500,
                    .labelWidth = 1500,
                    .width = 1800},
                   {.box = "txt_code2",
                    .labelName = "Label2",
                    .label = "-->",
                    .property = "EndCode",
                    .left = 3900,
                    .labelWidth = 600,
                    .width = 1800},
                   {.box = "txt_name",
                    .labelName = "Label7",
                    .label = m.nameLabel,
                    .property = "PartName",
                    .left = 7500,
                    .labelWidth = 1800,
                    .width = 2400},
                   {.kind = FilterKind::CodeList,
                    .box = "cmbClassCode",
                    .labelName = "Label3",
                    .label = "所属分類：",
                    .property = "ClassCode",
                    .left = 11400,
                    .labelWidth = 1500,
                    .width = 2700,
                    .items =
                        [table] {
                            // A short-lived record of its own, pointed at this mode's table, asks
                            // for list 0, the same class list that fills the dialog's class combo.
                            Cls_ProductM classes;
                            classes.TableName = table;
                            return classes.InitCBData(0);
                        }}},
        .deleteKeys = {{"Code", kCode}, {"symbol", kSymbol}},
    };
}

}  // namespace

// The one test of the valid modes, used by the class lists as well. A further mode would also need
// an entry in kModes, in kClassModes and in both static specs arrays.
bool ProductGridModeBuilt(std::int16_t mode)
{
    return mode == 1 || mode == 2;
}

const kit::MasterSpec& ProductGridSpec(std::int16_t mode)
{
    // Comes before the array access below, so a mode outside 1 and 2 ends in an exception and not
    // in a read outside specs.
    if (!ProductGridModeBuilt(mode))
        throw std::logic_error("Frm_ProductGrid opens in mode 1 or 2, not " + std::to_string(mode));
    // Built once, on the first valid call, and kept until the program ends, so the returned
    // reference stays valid.
    static const kit::MasterSpec specs[] = {makeSpec(1), makeSpec(2)};
    return specs[mode - 1];
}

QWidget* OpenProductGrid(const kit::ScreenContext& context)
{
    // The main window opens the list in mode 1 or 2 only; made without a
    // mode, it is the finished products' list.
    return new kit::MasterListScreen(ProductGridSpec(ProductGridModeBuilt(context.mode) ? context.mode : 1), context);
}

}  // namespace products::screens
