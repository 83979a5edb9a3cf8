// The product class lists: one master-list row per mode over the class
// record, pointed at the finished or semi-finished classes and checked for
// use in the products of the same kind only.
#include "warehouse/products/screens/product_screens.h"

#include "warehouse/masters/masters.h"
#include "warehouse/masters/screens/record_port.h"

#include <stdexcept>
#include <string>

namespace products::screens {
namespace {

using kit::CodeCheck;
using kit::KeyFilter;
using platform::ui::CellAlign;

// The texts and tables in which the two class lists differ; makeClassSpec puts them into an
// otherwise common specification. table holds the classes themselves, products the items that may
// refer to them.
struct ClassMode {
    const char* table;
    const char* products;
    const char* caption;
    const char* menuKey;
    const char* codeHeader;
    const char* nameHeader;
    int nameBlanks;
    const char* dialogCaption;
    const char* codeLabel;
    const char* nameLabel;
};
// From the list's format strings "^No.|^製品分類コード  |<製品分類名称" and
// "^No.|^半製品分類コード  |<半製品分類名称" with their trailing blanks.
constexpr ClassMode kClassModes[] = {
    {"t_goods_class", "t_goods", "製品分類マスタ管理", "(&J)製品分類マスタ管理", "製品分類コード", "製品分類名称", 30,
     "【製品分類】登録・修正", "製品分類コード：", "製品分類名称："},
    {"t_semigoods_class", "t_semigoods", "半製品分類マスタ管理", "(&K)半製品分類マスタ管理", "半製品分類コード",
     "半製品分類名称", 5, "【半製品分類】登録・修正", "半製品分類コード：", "半製品分類名称："},
};

// Builds a new class record, points it at both tables and hands its ownership to the port. The
// property names "Code" and "Name" are the ones the dialog fields in makeClassSpec refer to, so
// the two must agree.
std::unique_ptr<kit::MasterRecordPort> classPort(const ClassMode& m)
{
    using Port = masters::screens::RecordPort<masters::Cls_Class>;
    auto record = std::make_unique<masters::Cls_Class>();
    record->TableName = m.table;
    record->CheckTableName = m.products;
    return std::make_unique<Port>(std::move(record),
                                  std::vector<Port::Property>{{"Code", &masters::CodeNameFields::Code, "code"},
                                                              {"Name", &masters::CodeNameFields::Name, "name"}},
                                  [](masters::Cls_Class& c) { return c.DelCheck(); });
}

kit::MasterSpec makeClassSpec(std::int16_t mode)
{
    // Modes count from 1 and the index is not checked here: mode 2 reads entry 1. The record
    // lambda below keeps a reference to this entry, which stays valid because kClassModes has
    // static storage.
    const ClassMode& m = kClassModes[mode - 1];
    return {
        .form = kGoodsClassGrid,
        .caption = m.caption,
        .menuKey = m.menuKey,
        .record = [&m] { return classPort(m); },
        .columns = {{m.codeHeader, CellAlign::Center, 2}, {m.nameHeader, CellAlign::Left, m.nameBlanks}},
        .deleteCheck = true,
        .formatKey = "ClassList",
        .printColumns = {1, 2},
        // One heading serves both kinds.
        .headRecord = "＊＊＊＊＊製品分類リスト＊＊＊＊＊",
        .dialog = {.form = "Frm_BI_GoodsClass",
                   .caption = m.dialogCaption,
                   .widthTwips = 6045,
                   .heightTwips = 2685,
                   .fields = {{.box = "edt_Code",
                               .label = m.codeLabel,
                               .property = "Code",
                               .column = 1,
                               .filter = KeyFilter::Code,
                               .onLeave = CodeCheck::Number,
                               .onSave = CodeCheck::NumberWarned,
                               .required = true,
                               .key = true},
                              {.box = "edt_ClassName",
                               .label = m.nameLabel,
                               .property = "Name",
                               .column = 2,
                               .trim = true,
                               .required = true}}},
    };
}

}  // namespace

// Both specifications are built on the first valid call and kept for the life of the program, so
// the returned reference can be held by a list.
const kit::MasterSpec& GoodsClassGridSpec(std::int16_t mode)
{
    // Checked before the array access below, where mode 0 would index -1. The test is shared with
    // the product list, so both accept the same modes.
    if (!ProductGridModeBuilt(mode))
        throw std::logic_error("Frm_GoodsClassGrid opens in mode 1 or 2, not " + std::to_string(mode));
    static const kit::MasterSpec specs[] = {makeClassSpec(1), makeClassSpec(2)};
    return specs[mode - 1];
}

QWidget* OpenGoodsClassGrid(const kit::ScreenContext& context)
{
    // A mode other than 1 or 2 is turned into 1 before the lookup, so GoodsClassGridSpec does not
    // throw from here. The screen still gets the context unchanged, with the mode it came with.
    return new kit::MasterListScreen(GoodsClassGridSpec(ProductGridModeBuilt(context.mode) ? context.mode : 1),
                                     context);
}

}  // namespace products::screens
