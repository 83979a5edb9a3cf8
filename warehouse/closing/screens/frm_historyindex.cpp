/*
 * Searches the work history by kind, date range, item, product, partner, reason and operator, and
 * shows the result one page at a time. A search copies the filter boxes into the history object,
 * then reads a page through the inquiry base, whose count and page requests are answered by
 * countRows and fetchPage from those stored criteria. The grid is filled from that read, and both
 * the printed list and the CSV file are made from the grid, so they cover the page on show and not
 * the whole result. The work kind also decides whether the product filters and product columns are
 * in use.
 */
#include "warehouse/closing/screens/frm_historyindex.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/closing/history.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/csv_file.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace closing {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;
using ui::CellAlign;

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kBarHeight = 600;
// Holds three rows of boxes at 60, 450 and 840, each 330 high; the last ends at 1170. The grid
// starts at 600 + 1260 = 1860.
constexpr int kFilterHeight = 1260;
// The same length as the ten hyphens of kDash, which heads the work-kind list.
constexpr int kComboDash = 10;
constexpr const char* kNoRows = "指定条件に満たすデータがありません。";
constexpr const char* kNothingToPrint = "印刷対象のデータがありません!";
constexpr const char* kDash = "----------";
constexpr const char* kCsvDone = "ＣＳＶ出力が完了しました。";
// The CSV's fields: the columns from the result time to the tracking flag.
constexpr int kCsvFirst = kHResult;
// The tracking column is hidden, so it adds an empty last field and each CSV line ends with a
// comma.
constexpr int kCsvLast = kHTrack;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "作業履歴照会", .rect = {60, 60, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {2520, 60, 1200, 480}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Output", .caption = "CSV出力(F5)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 5},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "作業区分：", .rect = {60, 90, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_sagyoukubun", .rect = {1620, 60, 1800, 330}, .font = {.points = 9.75}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "作業日：", .rect = {3480, 90, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4740, 60, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "-->", .rect = {6570, 90, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_zsDate2", .rect = {6900, 60, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "部品コード一部：", .rect = {60, 480, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_itemcode", .rect = {1620, 450, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "部品型式一部：", .rect = {3480, 480, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_itemtype", .rect = {4740, 450, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "部品名称一部：", .rect = {6570, 480, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_itemname", .rect = {8100, 450, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "仕入先・出庫先：", .rect = {9960, 90, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_supdestcode", .rect = {11520, 60, 2400, 330}, .font = {.points = 9.75}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "作業者一部：", .rect = {9960, 480, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "txt_sagyounin", .rect = {11520, 450, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label9", .caption = "ﾛｯﾄNo/ｼﾘｱﾙNo：", .rect = {60, 870, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "txt_lotno", .rect = {1620, 840, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label10", .caption = "作業理由：", .rect = {3480, 870, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_reason", .rect = {4740, 840, 1800, 330}, .font = {.points = 9.75}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {14100, 60, 1320, 480}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Label, .name = "Label11", .caption = "製品コード一部：", .rect = {6570, 870, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_goodscode", .rect = {8100, 840, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label12", .caption = "製品名称一部：", .rect = {9960, 870, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_goodsname", .rect = {11520, 840, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label13", .caption = "製品ロット一部：", .rect = {14100, 870, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_goodslotno", .rect = {15660, 840, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "PageEdit", .rect = {15660, 60, 720, 330}, .font = {.points = 12, .bold = true}, .limit = 6, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::Label, .name = "TotalPage", .caption = "/001", .rect = {16410, 90, 720, 300}, .font = {.points = 12, .bold = true}, .parent = "ItemCon"},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + kFilterHeight, 19245, 6000}, .anchor = {.right = true, .down = true}},
};
// clang-format on

const kit::Handler<Frm_HistoryIndex> kHandlers[] = {
    {"SearchBTN", &Frm_HistoryIndex::SearchBTN_Click},
    {"SCmd_Print", &Frm_HistoryIndex::SCmd_Print_Click},
    {"SCmd_Output", &Frm_HistoryIndex::SCmd_Output_Click},
    {"SCmd_Exit", &Frm_HistoryIndex::SCmd_Exit_Click},
};

std::string memoSet(const std::string& key)
{
    return frame::program().settings.text("MEMOSET", key);
}
// A history row can belong to a receipt or to a shipment, so its partner is either a supplier or a
// destination. One column serves both, and its heading joins the two configured words.
std::string partnerWord()
{
    return memoSet("TXT_SUP") + "・" + memoSet("TXT_DEST");
}
// A memo's caption under either form of its key ("INPUTMEMO1" or
// "1INPUTMEMO"); an empty setting reads as the standard word, so that a
// header never shows a bare "/".
std::string memoCaption(const char* base, const char* standard, int n)
{
    const std::string word = values::NumberedMemoWord(base, n);
    return word.empty() ? standard + std::to_string(n) : word;
}
// The column table takes a plain function without arguments, so the memo number is a template
// parameter. With both settings empty, memoWord<1> gives "入庫指示備考1/出庫指示備考1".
template <int N>
std::string memoWord()
{
    return memoCaption("INPUTMEMO", "入庫指示備考", N) + "/" + memoCaption("OUTPUTMEMO", "出庫指示備考", N);
}

// Needed for the GridColumn template alone; the cells come from the query result, not from objects
// of this type.
struct HistoryRow {};
using Column = kit::GridColumn<HistoryRow>;
// Columns hidden this way still take part in the fill and keep their index. Print and CSV differ
// over them: print includes their text, CSV leaves the field empty.
constexpr auto kHidden = kit::HideRule::Always;
constexpr int kQty = kit::kQuantityDecimals;

// clang-format off
constexpr Column kColumns[] = {
    {.id = kHNo, .header = "No.", .align = CellAlign::Center},
    {.id = kHCopied, .header = "履歴登録時間", .align = CellAlign::Center},
    {.id = kHResult, .header = "作業実績時間", .align = CellAlign::Center},
    {.id = kHKind, .header = "作業区分", .align = CellAlign::Center},
    {.id = kHCode, .header = "コード　　"},
    {.id = kHType, .header = "型式", .hide = kHidden},
    {.id = kHName, .header = "名称     "},
    {.id = kHLot, .headerKey = "TXT_LOTNO"},
    {.id = kHQty, .header = "実績数  ", .align = CellAlign::Right, .decimals = kQty},
    {.id = kHPlanned, .header = "予定数  ", .align = CellAlign::Right, .decimals = kQty},
    {.id = kHDiff, .header = "過不足数", .align = CellAlign::Right},
    {.id = kHStock, .header = "在庫数  ", .align = CellAlign::Right, .hide = kHidden},
    {.id = kHLineKind, .header = "指示区分", .align = CellAlign::Center},
    {.id = kHReason, .header = "作業理由  "},
    {.id = kHOrder, .headerKey = "ORDERNO", .headerTail = "    "},
    {.id = kHPartner, .headerWord = &partnerWord},
    {.id = kHGoodsCode, .header = "製品・配合コード"},
    {.id = kHGoodsName, .header = "製品・配合名称"},
    {.id = kHGoodsLot, .header = "製品・配合ロットNo"},
    {.id = kHOperator, .header = "作業者    "},
    {.id = 20, .headerWord = &memoWord<1>},
    {.id = 21, .headerWord = &memoWord<2>},
    {.id = 22, .headerWord = &memoWord<3>},
    {.id = kHMemo4, .headerTail = " ", .headerWord = &memoWord<4>},
    {.id = kHTrack, .header = "trackflag", .hide = kHidden},
    {.id = kHIndex, .header = "index", .hide = kHidden},
    {.id = kHSagKu, .header = "sag_ku", .hide = kHidden},
};
// Guards the mix of named ids and the bare 20, 21 and 22, which sit between kHOperator and
// kHMemo4. Adding a column without moving the ids and kHistoryCols along stops the build.
static_assert(kit::ColumnsInOrder(kColumns) && std::size(kColumns) == kHistoryCols);
// clang-format on

// The work kinds in list order: the dash item, then "1" to "4".
const char* const kKinds[] = {kDash, "1：入庫", "2：出庫", "3：棚卸", "4：配合"};

}  // namespace

// Gathers typed references to the widgets in one place, so that each name is looked up once, at
// construction, and the rest of the class uses members.
struct Frm_HistoryIndex::Controls {
    // The control map must already be filled, because references have to be bound here and cannot
    // be set later.
    explicit Controls(const kit::ControlMap& m)
        : vsFG(m.get<ui::FlexGrid>("vsFG")), kind(m.get<QComboBox>("cmb_sagyoukubun")),
          partner(m.get<QComboBox>("cmb_supdestcode")), reason(m.get<QComboBox>("cmb_reason")),
          from(m.get<kit::DatePicker>("DTP_ZsDate")), to(m.get<kit::DatePicker>("DTP_zsDate2")),
          itemCode(m.get<QLineEdit>("edt_itemcode")), itemType(m.get<QLineEdit>("edt_itemtype")),
          itemName(m.get<QLineEdit>("edt_itemname")), op(m.get<QLineEdit>("txt_sagyounin")),
          lot(m.get<QLineEdit>("txt_lotno")), goodsCode(m.get<QLineEdit>("edt_goodscode")),
          goodsName(m.get<QLineEdit>("edt_goodsname")), goodsLot(m.get<QLineEdit>("edt_goodslotno")),
          search(m.get<QPushButton>("SearchBTN")), print(m.get<QPushButton>("SCmd_Print"))
    {
    }
    ui::FlexGrid& vsFG;
    QComboBox &kind, &partner, &reason;
    kit::DatePicker &from, &to;
    QLineEdit &itemCode, &itemType, &itemName, &op, &lot, &goodsCode, &goodsName, &goodsLot;
    QPushButton &search, &print;
    // The three product boxes are switched on and off together, according to the work kind.
    std::array<QLineEdit*, 3> goods() const { return {&goodsCode, &goodsName, &goodsLot}; }
};

// The names handed to the inquiry base are those of the page box, page total and search button in
// kControls; renaming one there means renaming it here.
Frm_HistoryIndex::Frm_HistoryIndex(const kit::ScreenContext& context, QWidget* parent)
    : kit::InquiryScreen(kFormName, "作業履歴照会", context, {"PageEdit", "TotalPage", "SearchBTN", true}, parent)
{
    // Comes first because the grid, lists, paging and handlers below all work on widgets that this
    // call creates.
    ui_ = std::make_unique<Controls>(buildControls(kControls));
    ui::FlexGrid& g = ui_->vsFG;
    setGrid(&g);
    kit::ApplyUnstripedGridStyle(g);
    // The formats that come back are kept, since each later fill passes them on again for the cell
    // values.
    formats_ = kit::BuildGridColumns<HistoryRow>(g, kColumns, context);
    for (int c = 0; c < kHistoryCols; ++c) g.setHeaderAlignment(c, CellAlign::Center);
    g.setColWidth(kHNo, kit::kNumberColumnTwips);
    // Freezes the number column, so that row numbers stay in view when the wide grid is scrolled
    // sideways.
    g.setFrozenCols(1);
    // Loaded after the default widths are set, so that these do not overwrite what is loaded.
    kit::LoadGridWidths(*this, g);
    const QDate today = ui_->from.date();
    // Both ends get the date the first picker opened with, so the range starts out as a single
    // day.
    for (kit::DatePicker* d : {&ui_->from, &ui_->to}) {
        d->setChecked(true);
        d->setDate(today);
    }
    fillLists();
    kit::FormLayout(*this);
    bindPaging();
    bindHandlers<Frm_HistoryIndex>(kHandlers);
    // No opening call is needed: the list starts at index 0, for which the product boxes are
    // enabled anyway, as they are when created.
    connect(&ui_->kind, &QComboBox::activated, this, &Frm_HistoryIndex::cmb_sagyoukubun_Click);
}

Frm_HistoryIndex::~Frm_HistoryIndex() = default;

ui::FlexGrid& Frm_HistoryIndex::vsFG() const
{
    return ui_->vsFG;
}

void Frm_HistoryIndex::fillLists()
{
    // The braces turn both list numbers into plain int, so that the two entries have the same pair
    // type and can share one loop.
    for (const auto& [box, list] : {std::pair{&ui_->partner, int{values::kSupplyAndDestList}},
                                    {&ui_->reason, int{values::kReasonList}}}) {
        kit::FillComboFromResult(*box, item_->InitCBData(list), true, true, kComboDash);
        box->setCurrentIndex(0);
    }
    // Items go in kind order, so the index of an item equals its kind number. setCriteria and the
    // handler below depend on this; putting an item in between would send the wrong kind to the
    // search.
    for (const char* k : kKinds) ui_->kind.addItem(kit::qs(k));
    ui_->kind.setCurrentIndex(0);
}

// Keeps the product boxes in step with the work kind chosen by the user.
void Frm_HistoryIndex::cmb_sagyoukubun_Click()
{
    const int kind = ui_->kind.currentIndex();
    // Covers no selection (-1), the dash item (0) and kind 4. Kind 2, for example, gives false, so
    // the three boxes are emptied and disabled.
    const bool goodsOn = kind <= 0 || kind == 4;
    for (QLineEdit* box : ui_->goods()) {
        // Emptied as well as disabled, because setCriteria reads the boxes without asking whether
        // they are enabled; old text would go on narrowing the search unseen.
        if (!goodsOn) box->clear();
        box->setEnabled(goodsOn);
    }
}

// Writes each criterion on every search, empty ones too, so that nothing from the search before is
// left in the reused history object.
void Frm_HistoryIndex::setCriteria()
{
    Cls_History& h = *history_;
    const auto typed = [](const QLineEdit& box) { return platform::vb::Trim(box.text().toStdString()); };
    const int kind = ui_->kind.currentIndex();
    // Index 3 becomes "3", while the dash item or no selection becomes an empty string, which
    // SearchBTN_Click reads as no particular kind.
    h.Sag_ku = kind > 0 ? std::to_string(kind) : "";
    h.Datadate1 = ui_->from.date().toString("yyyy-MM-dd").toStdString();
    h.Datadate2 = ui_->to.date().toString("yyyy-MM-dd").toStdString();
    h.ItemCode = typed(ui_->itemCode);
    h.itemtype = typed(ui_->itemType);
    h.ItemName = typed(ui_->itemName);
    h.Operator = typed(ui_->op);
    h.LotNo = typed(ui_->lot);
    h.GoodsCode = typed(ui_->goodsCode);
    h.GoodsName = typed(ui_->goodsName);
    h.GoodsLotno = typed(ui_->goodsLot);
    h.Saki = kit::SelectedComboCode(ui_->partner);
    h.ReasonCode = kit::SelectedComboCode(ui_->reason);
}

// Counts before reading the page. A negative count is passed on as the row result too and the page
// is not read, so the caller sees the failure in both values.
kit::InquiryScreen::Page Frm_HistoryIndex::fetchPage(int page)
{
    Page read;
    read.total = history_->GetDatCount();
    read.rows = read.total < 0 ? read.total : history_->GetDatPage(page);
    return read;
}

// Counts with the criteria of the last search, not with what the boxes hold now, so the total
// belongs to the rows being paged through.
std::int32_t Frm_HistoryIndex::countRows()
{
    return history_->GetDatCount();
}

void Frm_HistoryIndex::SearchBTN_Click()
{
    // Stops a second search from starting while the button is off during the first.
    if (!ui_->search.isEnabled()) return;
    ui_->search.setEnabled(false);
    setEnabled(false);
    // Two separate outcomes: searched stays false when the page box is not valid, and found turns
    // false when a search counted no rows. They lead to different endings below.
    bool found = true;
    bool searched = false;
    {
        // The inner block ends the wait cursor before a message box can open.
        ui::WaitCursor wait;
        if (pageBoxValid()) {
            searched = true;
            // Must come before readPage, which counts and reads with the criteria stored here.
            setCriteria();
            // Judged from the criterion just stored, with the same rule as the boxes: shown for no
            // particular kind or for kind 4. The CSV output follows this, since it leaves hidden
            // columns empty.
            const bool goodsShown = history_->Sag_ku.empty() || history_->Sag_ku == "4";
            for (int c : {kHGoodsCode, kHGoodsName, kHGoodsLot}) vsFG().setColHidden(c, !goodsShown);
            const Page read = readPage();
            kit::GridFillActive = true;
            // Takes the last column index, one less than the count, and treats a negative row
            // result as zero rows, which leaves the heading alone.
            kit::FillGridFromResult(vsFG(), kHistoryCols - 1, {}, std::max(read.rows, 0), formats_, 1);
            // A negative total counts as found, so a failed count does not bring up the message
            // that no rows match.
            found = read.total != 0;
        }
    }
    // Enabled again before any setFocus below, since a disabled widget cannot take the keyboard
    // focus.
    setEnabled(true);
    ui_->search.setEnabled(true);
    if (!searched) {
        // The page number was not usable, so nothing was queried and the grid still shows its
        // former rows; the user is put back in the page box.
        pageBox().setFocus();
        return;
    }
    if (!found) frame::WarningBox(kNoRows);
    vsFG().setFocus();
}

// Builds one record per data row, skipping the heading in row 0, with the quoted fields joined by
// commas.
std::vector<std::string> Frm_HistoryIndex::HistoryListRecords() const
{
    const ui::FlexGrid& g = vsFG();
    std::vector<std::string> records;
    for (int r = 1; r < g.rows(); ++r) {
        std::string record;
        // Covers indexes 2 to 23, so 22 fields, and takes the text of hidden columns as well. The
        // print format counts on fixed positions, so leaving one out would shift those after it.
        for (int c = kHResult; c <= kHMemo4; ++c)
            record += (c > kHResult ? "," : "") + values::QuotePrintField(g.textMatrix(r, c));
        records.push_back(std::move(record));
    }
    return records;
}

void Frm_HistoryIndex::SCmd_Print_Click()
{
    // Row 0 is the heading, so fewer than two rows means there is nothing to print.
    if (vsFG().rows() < 2) {
        frame::WarningBox(kNothingToPrint);
        return;
    }
    if (!frame::ConfirmBox(kit::kPrintList)) return;
    ui_->print.setEnabled(false);
    // No head record: the first data record opens the job itself.
    kit::PrintFormatRecords("HistoryList", std::nullopt, HistoryListRecords(), 1);
    ui_->print.setEnabled(true);
}

// Row 0 yields the heading line, since the heading cells are read like the others.
std::string Frm_HistoryIndex::CsvLine(int row) const
{
    const ui::FlexGrid& g = vsFG();
    std::string line;
    for (int c = kCsvFirst; c <= kCsvLast; ++c) {
        // The comma is written whether or not the column is hidden, which keeps later fields in
        // place. After a search for kind 1 the three product columns are hidden and come out as
        // three empty fields.
        if (c > kCsvFirst) line += ",";
        // A hidden column keeps its place with an empty field.
        if (!g.colHidden(c)) line += values::QuotePrintField(g.textMatrix(row, c));
    }
    return line;
}

// The page shown, its heading row first.
void Frm_HistoryIndex::SCmd_Output_Click()
{
    // An empty path means that no file was chosen, and the export ends without a message.
    const std::string path = kit::ChooseCsvSaveFile(this, "history.csv");
    if (path.empty()) return;
    // The row count includes the heading row. The completion message is skipped when the writer
    // returns false.
    if (!kit::WriteCsvFile(this, path, vsFG().rows(), [this](int row) { return CsvLine(row); })) return;
    frame::InfoBox(kCsvDone);
}

}  // namespace closing
