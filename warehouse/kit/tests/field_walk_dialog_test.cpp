// A walk dialog built from a field table: each row's caption, red mark,
// box and unit placed in its column, a field kept but never shown, the
// fields filled from and read back as the walked row's values, the key
// fields opened alone, and a field asked for as a control of another kind
// refused.
#include "warehouse/kit/field_walk_dialog.h"
#include "kit_fixture.h"

#include "platform/ui/flex_grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

namespace kit {
namespace {

struct Row {
    FieldRow field;
};

enum : std::size_t { fCode, fName, fKind, fCell, fWeight, fHidden };
// clang-format off
constexpr std::array<Row, 6> kTable = {{
    {.field = {.name = "edt_Code", .caption = "コード：", .limit = 4, .required = true, .key = true, .column = 1}},
    {.field = {.name = "edt_Name", .caption = "名称：", .limit = 10, .column = 2}},
    {.field = {.name = "cmb_Kind", .caption = "種類：", .kind = FieldControl::List, .column = 3}},
    {.field = {.name = "cmb_Cell", .caption = "棚番：", .kind = FieldControl::EditList, .limit = 6, .key = true, .column = 4}},
    {.field = {.name = "edt_Weight", .caption = "重量：", .limit = 8, .keys = FieldKeys::Decimal, .column = 5, .right = true, .unit = "kg", .side = 1}},
    {.field = {.name = "edt_Start", .limit = 2, .column = 6}},
}};
// clang-format on

class TableDialog : public FieldWalkDialog {
public:
    TableDialog(QWidget& list, platform::ui::FlexGrid& grid)
        : FieldWalkDialog(list, grid, EditMode::Modify, {"Frm_Table", "表", 9000, 6000})
    {
        const FieldLayout layout = {.lefts = {240, 4740},
                                    .top = 300,
                                    .rowHeight = 400,
                                    .labelWidth = 1500,
                                    .boxGap = 1600,
                                    .boxWidth = 2000,
                                    .textByLimit = false,
                                    .markPrefix = "lblMark_"};
        bottom = addFields(kTable, layout);
        buildRows();
        fieldList(fKind).addItems({"", "1：板", "2：棒"});
    }
    using FieldWalkDialog::fieldValue;
    using FieldWalkDialog::openKeyFields;
    using FieldWalkDialog::showField;
    void fill(bool) override
    {
        for (std::size_t i = 0; i < kTable.size(); ++i) showField(i, rowText(kTable[i].field.column));
    }
    void keyFields(bool open) override { openKeyFields(open); }
    void focusAfterMove() override {}
    SaveOutcome write() override { return SaveOutcome::Saved; }
    void fieldChanged(std::size_t field) override { changed.push_back(field); }

    int bottom = 0;
    std::vector<std::size_t> changed;
};

class FieldWalkDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setRows(2);
        grid.setCols(7);
        for (const auto& [column, text] :
             {std::pair{1, "A1"}, {2, "名称が十文字を超える長い名前"}, {3, "2"}, {4, "0102"}, {5, "1.5"}, {6, "3"}})
            grid.setTextMatrix(1, column, text);
        grid.setRow(1);
    }
    testing::KitEnv env{""};
    QWidget list;
    platform::ui::FlexGrid grid{&list};
};

TEST_F(FieldWalkDialogTest, PlacesEachRowInItsColumnWithItsCaptionMarkAndUnit)
{
    TableDialog d(list, grid);
    const ControlMap& m = d.controls();
    const auto rect = [&](const char* name) { return m.spec(name)->rect; };
    // Across the two columns in turn, unless a row names its own.
    for (const auto& [name, left, top] : {std::tuple{"edt_Code", 240, 300},
                                          {"edt_Name", 4740, 300},
                                          {"cmb_Kind", 240, 700},
                                          {"cmb_Cell", 4740, 700},
                                          {"edt_Weight", 4740, 1100}}) {
        EXPECT_EQ(rect(std::string("lbl_").append(name).c_str()).left, left) << name;
        EXPECT_EQ(rect(name).left, left + 1600) << name;
        EXPECT_EQ(rect(name).top, top) << name;
        EXPECT_EQ(rect(name).width, 2000) << name;
    }
    EXPECT_EQ(d.bottom, 1500) << "the lowest column's next row";
    EXPECT_EQ(m.get<QLabel>("lblMark_edt_Code").text().toStdString(), "*");
    EXPECT_EQ(m.find("lblMark_edt_Name"), nullptr) << "only a required field is marked";
    EXPECT_EQ(rect("lblUnit_edt_Weight").left, 4740 + 1600 + 2000 + 60);
    EXPECT_EQ(m.get<QLineEdit>("edt_Weight").alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(m.get<QLineEdit>("edt_Code").maxLength(), 4);
    EXPECT_EQ(m.get<QComboBox>("cmb_Cell").lineEdit()->maxLength(), 6);
    // A field without a caption is kept, hidden and uncaptioned.
    EXPECT_TRUE(m.get<QLineEdit>("edt_Start").isHidden());
    EXPECT_EQ(m.find("lbl_edt_Start"), nullptr);
}

TEST_F(FieldWalkDialogTest, FillsFromTheRowAndReadsBackEachKindsValue)
{
    TableDialog d(list, grid);
    d.changed.clear();
    d.fill(false);
    EXPECT_EQ(d.fieldValue(fCode), "A1");
    EXPECT_EQ(d.fieldValue(fName), "名称が十文字を超える長い名前") << "a text the program shows stays whole";
    EXPECT_EQ(d.fieldValue(fKind), "2") << "a list gives its item's code";
    EXPECT_EQ(d.fieldList(fKind).currentText().toStdString(), "2：棒");
    EXPECT_EQ(d.fieldValue(fCell), "0102") << "an edit list gives its text";
    EXPECT_EQ(d.fieldValue(fHidden), "3");
    EXPECT_FALSE(d.changed.empty()) << "the program's filling reports the changes";
    d.showField(fKind, "9");
    EXPECT_EQ(d.fieldValue(fKind), "") << "a code no item has shows the blank item";
}

TEST_F(FieldWalkDialogTest, OpensOnlyTheKeyFieldsAndRefusesAFieldOfAnotherKind)
{
    TableDialog d(list, grid);
    d.openKeyFields(false);
    for (const auto& [field, open] : {std::pair{fCode, false}, {fName, true}, {fKind, true}, {fCell, false}})
        EXPECT_EQ(d.fieldControl(field).isEnabled(), open) << field;
    d.openKeyFields(true);
    EXPECT_TRUE(d.fieldControl(fCell).isEnabled());
    EXPECT_THROW(d.fieldBox(fKind), std::logic_error);
    EXPECT_THROW(d.fieldList(fName), std::logic_error);
    EXPECT_THROW(d.fieldBox(kTable.size()), std::out_of_range);
}

}  // namespace
}  // namespace kit
