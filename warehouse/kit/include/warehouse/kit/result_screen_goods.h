// The goods result screens (goods-in and goods-out results) over the
// result base: one grid layout, one lot entry, the order's loading, the
// lot rows, the row commands both sides share, the save, the confirmation
// and the prints. A side is its row (words, texts, settings keys, format
// keys and the few ways its lines read differently), its record class and
// the rules its own lines and lots follow.
#pragma once

#include "platform/ui/screen.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/result_list.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/result_screen.h"
#include "warehouse/values/lookups.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

namespace goodscol {

// A goods result grid's columns: column 0 and the 27 fields of the
// result-entry list, the partner being the supplier or the destination.
enum Col : int {
    kNo = 0,
    kExpand,
    kCode,
    kType,
    kName,
    kDenote,
    kReal,
    kLot,
    kPartnerCode,
    kPartnerName,
    kStock,
    kKind,
    kCell,
    kReasonCode,
    kReasonName,
    kPeriod,
    kGroup,
    kMemo1,
    kMemo2,
    kMemo3,
    kMemo4,
    kMix,
    kLine,
    kStatus,
    kTrack,
    kStatusWord,
    kProc,
    kOrderDate,
    kCols
};

}  // namespace goodscol

// One lot of the shown order as a goods result screen keeps it while it is
// edited. Status is the status code as the side reads it (see
// GoodsResultSide::blankIsOpen).
struct ResultLot {
    std::int32_t Serial = 0;  // the entry before it + 1 (0: read back unnumbered)
    std::string LotNo;
    bool Counted = false;  // its result counts towards its line (goods-out: issued)
    std::string OldLotNo;  // as read with the order
    std::string IndexNo;   // its line; "0" belongs to none
    std::int16_t GridRow = 0;
    double DenoteNum = 0;
    double RealNum = 0;
    bool Deleted = false;
    std::string Period;  // yyyymmdd
    std::string Status;
    std::string StockNo;
    std::string CellNo;
    std::string MixNo;
    std::string ProcFlag;  // "0" for a flat-shelf warehouse, else "1"
};

// The lots of the shown order by their line; entry 0 holds none.
class ResultLots : public LotTable<ResultLot, &ResultLot::IndexNo> {
public:
    // Appended with the next serial (unnumbered: serial 0); its index.
    std::size_t append(ResultLot lot, bool unnumbered = false)
    {
        if (!unnumbered) return appendNumbered<&ResultLot::Serial>(std::move(lot));
        lot.Serial = 0;
        add(std::move(lot));
        return upper();
    }
};

// The headers in which the two sides' result grids differ; their trailing
// blanks widen the columns.
struct GoodsColumnWords {
    const char* expand;
    const char* code;
    const char* type;
    const char* name;
    const char* partnerKey;  // the [MEMOSET] key of the partner's word
    const char* partnerTail;
    const char* periodTail;
    HideRule groupHide;
    std::string (*memoWord[4])();
    const char* memoTail[4];
    const char* statusWord;
    const char* proc;
};

// A goods result grid's column table.
template <class Record>
struct GoodsColumns {
    GridColumn<Record> table[goodscol::kCols];
};
template <class Record>
constexpr GoodsColumns<Record> goodsColumns(const GoodsColumnWords& w)
{
    using namespace goodscol;
    using platform::ui::CellAlign;
    constexpr CellAlign kCenter = CellAlign::Center;
    constexpr HideRule kHidden = HideRule::Always;
    return {{
        {.id = kNo, .header = "No.", .align = kCenter},
        {.id = kExpand, .header = w.expand, .align = kCenter},
        {.id = kCode, .header = w.code},
        {.id = kType, .header = w.type, .hide = kHidden},
        {.id = kName, .header = w.name},
        {.id = kDenote, .header = "指示数", .align = CellAlign::Right, .decimals = kQuantityDecimals},
        {.id = kReal, .header = "実績数", .align = CellAlign::Right, .decimals = kQuantityDecimals},
        {.id = kLot, .headerKey = "TXT_LOTNO"},
        {.id = kPartnerCode, .headerKey = w.partnerKey, .align = kCenter, .hide = kHidden},
        {.id = kPartnerName, .headerKey = w.partnerKey, .headerTail = w.partnerTail},
        {.id = kStock, .header = "倉庫 ", .align = kCenter},
        {.id = kKind, .header = "対象", .align = kCenter},
        {.id = kCell, .header = "棚番  ", .align = kCenter},
        {.id = kReasonCode, .header = "作業理由", .align = kCenter, .hide = kHidden},
        {.id = kReasonName, .header = "作業理由"},
        {.id = kPeriod, .headerKey = "PERIOD", .headerTail = w.periodTail, .align = kCenter},
        {.id = kGroup, .headerKey = "GROUPNO", .align = kCenter, .hide = w.groupHide},
        {.id = kMemo1, .headerTail = w.memoTail[0], .headerWord = w.memoWord[0]},
        {.id = kMemo2, .headerTail = w.memoTail[1], .headerWord = w.memoWord[1]},
        {.id = kMemo3, .headerTail = w.memoTail[2], .headerWord = w.memoWord[2]},
        {.id = kMemo4, .headerTail = w.memoTail[3], .headerWord = w.memoWord[3]},
        {.id = kMix, .header = "混載", .align = kCenter, .hide = kHidden},
        {.id = kLine, .header = "明細番号", .align = kCenter, .hide = kHidden},
        {.id = kStatus, .header = "状態", .align = kCenter, .hide = kHidden},
        {.id = kTrack, .header = "追跡", .align = kCenter, .hide = kHidden},
        {.id = kStatusWord, .header = w.statusWord, .align = kCenter},
        {.id = kProc, .header = w.proc, .align = kCenter, .hide = kHidden},
        {.id = kOrderDate, .header = "orderdate", .align = kCenter, .hide = kHidden},
    }};
}

// The result quantity's header stands out.
inline constexpr platform::ui::VbColor kResultHeaderColour = 0xFFFF00;

// What makes a goods result screen one side's.
struct GoodsResultSide {
    const char* formName;
    // The side's words, from which its captions, messages, settings and
    // format keys are made (GoodsResultTexts): "入庫", "IN", "Input".
    const char* work;
    const char* settingsWord;
    const char* formatWord;
    // The button bar: its title (none: no title), the copy button's name,
    // and the side's own button after the copy.
    const char* barTitle;
    const char* copyButton;
    const char* ownButton;
    const char* ownCaption;
    int ownWidth;
    // The delete (F3) takes every selected lot row, else only the last.
    bool deletesAll;
    double fontPoints;                 // of the order and warehouse boxes
    int frozenCols;
    GoodsColumnWords columns;
    std::span<const StatusLook> statuses;
    // Enter in an editor, and Enter on the grid.
    std::span<const EditorStep> editors;
    std::span<const GridStep> enterSteps;
    const char* enterToGrid;  // the date box whose Enter moves to the grid
    bool redrawAfterToggle;
    // Goods-in reads a blank status as an open line or lot (and keeps a
    // lot's status as its number); goods-out keeps it as read, a blank
    // one being no open lot.
    bool blankIsOpen;
    // Goods-out: a finished line's lots read back are the issued ones,
    // unnumbered and ticked by the line's state; goods-in: the received
    // ones, numbered and all counted.
    bool issuedLots;
    int firstCol;  // where a loaded order's grid starts
    std::string (*quantityText)(const std::string& field);
    const char* blankLineQuantity;  // a line row's result typed blank
};

// What a side's words make: the caption, the list button's caption, the
// two date labels, the failure messages and the label question; the
// settings section of the label choice and its key ("2" there: labels
// after a confirmation); the list's and the labels' format keys and the
// memo captions.
struct GoodsResultTexts {
    std::string caption, printCaption, plannedDateCaption, actualDateCaption;
    std::string saveFailed, confirmFailed, labelQuestion;
    std::string showSection, labelKey;
    std::string listFormat, memoBase, labelFormat;
    ResultList list() const { return {.formatKey = listFormat.c_str(), .memoBase = memoBase.c_str()}; }
};
inline GoodsResultTexts goodsResultTexts(const GoodsResultSide& side)
{
    const std::string work = side.work, settings = side.settingsWord, format = side.formatWord;
    std::string memo = format;
    for (char& c : memo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {.caption = work + "実績登録",
            .printCaption = work + "実績ﾘｽﾄ印刷(F4)",
            .plannedDateCaption = work + "指示日：",
            .actualDateCaption = work + "実際日：",
            .saveFailed = work + "実績の保存に失敗しました。何も保存されていません。",
            .confirmFailed = work + "実績の確定に失敗しました。何も確定されていません。",
            .labelQuestion = work + "ラベルを発行します、よろしいですか？",
            .showSection = settings + "SHOWSET",
            .labelKey = settings + "LABEL",
            .listFormat = format + "ResultList",
            .memoBase = memo + "MEMO",
            .labelFormat = format + "ResultLabel"};
}

inline constexpr const char* kNothingToLabel = "発行対象データがありません！";

template <class Record>
class GoodsResultScreen : public ResultScreen {
public:
    using Line = ResultLine<ResultLot>;

    const ResultLots& lots() const { return lots_; }
    bool expandAllMode() const { return expandAllNext_; }

    void Cmd_Search_Click()
    {
        SearchResultOrder(*this, {.button = *search_,
                                  .stock = *stock_,
                                  .order = *order_,
                                  .filter = record_->SeachStockNo,
                                  .load = [this](const std::string& number) { loadResultGrid(number); }});
        expandAllNext_ = true;
    }
    void Cmd_Expand_Click() { expandCurrent(); }
    void cmd_AllExpand_Click() { expandAll(expandAllNext_); }
    // The save (F1, captioned "保存") of the changed lines; true when they
    // stand (or there was nothing to write).
    bool SCmd_Confirm_Click()
    {
        editors_->closeAll();
        const ResultCommand::Run run = writeResults(false, false);
        if (run.ended == ResultCommand::Ended::Busy) return false;
        if (!settleSave(run, run.failedLine, texts_.saveFailed.c_str())) return false;
        for (const Line& line : resultLines_) showSavedLine(line);
        showLinesSaved();
        return true;
    }
    // The confirmation (F2, captioned "確定") of the chosen lines, then
    // their labels where the settings ask for them.
    void SCmd_Save_Click()
    {
        editors_->closeAll();
        if (!frame::ConfirmBox(kConfirmResultsQuestion)) return;
        const std::string orderNo = LoadedOrderNo();
        const ResultCommand::Run run = writeResults(true, true);
        if (run.ended != ResultCommand::Ended::Written) return;
        if (!settleConfirm(run, run.failedLine, texts_.confirmFailed.c_str(), orderNo)) return;
        const std::optional<std::string> lines = labelLines(resultLines_);
        if (!orderNo.empty()) reloadOrder(orderNo);
        confirm_->setEnabled(false);
        if (frame::program().settings.text(texts_.showSection, texts_.labelKey) == "2" && lines) {
            record_->IIndexArray = *lines;
            printLabels(-1);
        }
    }
    // The result list (F4) of the order in the order box.
    void SCmd_Print_Click()
    {
        const std::string orderText = order_->box().currentText().toStdString();
        record_->OrderNo = orderText;
        PrintResultList(texts_.list(), orderText, record_->GetPrintList(true, false, false), *print_);
    }
    void SCmd_Exit_Click() { close(); }

    // The order's planned lines and lots, every line collapsed.
    void loadResultGrid(const std::string& orderNo)
    {
        using namespace goodscol;
        FlexGrid& g = *grid();
        g.setEnabled(false);
        freeLocations_.clear();
        record_->OrderNo = orderNo;
        const ResultRows rows(record_->GetDatList(true, false));
        editors_->closeAll();
        lots_.clear();
        g.setRedraw(false);
        g.setRows(1);
        g.setRows(static_cast<int>(rows.size()) + 1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            g.setCell(r, kNo, std::to_string(r));
            for (int c = 1; c < kCols; ++c) {
                const std::string field = rows[i].field(c);
                g.setCell(r, c, c == kDenote || c == kReal ? side_.quantityText(field) : field);
            }
            SetRowState(g, r, GridRowState::Unchanged);
            std::string period = g.textMatrix(r, kPeriod);
            values::NormalizeDateText(period, false);
            g.setTextMatrix(r, kPeriod, period);
            showStatus(r, true);
        }
        g.setRedraw(true);
        readPlannedLots(record_->GetLotD2(false, false));
        if (g.rows() > 1)
            g.setCurrentIndex(g.gridModel().index(0, side_.firstCol));
        else
            g.setCurrentIndex({});
        order_->setLoaded(orderNo);
        confirm_->setEnabled(false);
        save_->setEnabled(true);
        g.setEnabled(true);
        updateRowButtons();
    }

    // The rows of a line: a line is the rows with one line number.
    int lineHead(int row) const { return lines_->GetGroupHeadRow(row); }
    // A line shown with lot rows: a tracked item, or a free-location
    // warehouse.
    bool lotLine(int row) const
    {
        const FlexGrid& g = *grid();
        return g.textMatrix(row, goodscol::kTrack) == "1" || freeLocation(g.textMatrix(row, goodscol::kStock));
    }
    // "1" where the row's line takes lot rows.
    std::string lotFlag(int row) const
    {
        const FlexGrid& g = *grid();
        if (freeLocation(g.textMatrix(row, goodscol::kStock))) return "1";
        const int head = lineHead(row);
        return head < 1 ? "0" : g.textMatrix(head, goodscol::kTrack);
    }
    bool openRow(int row) const
    {
        if (lineHead(row) < 1) return false;
        const std::string code = grid()->textMatrix(row, goodscol::kStatus);
        return code == "0" || code == "2";
    }

protected:
    GoodsResultScreen(const GoodsResultSide& side, const ScreenContext& context, QWidget* parent)
        : ResultScreen(side.formName, goodsResultTexts(side).caption.c_str(), context, parent),
          side_(side),
          texts_(goodsResultTexts(side)),
          record_(std::make_unique<Record>()),
          columns_(goodsColumns<Record>(side.columns)),
          gridSpec_{.lineCol = goodscol::kLine,
                    .statusCol = goodscol::kStatus,
                    .statusWordCol = goodscol::kStatusWord,
                    .codeCol = goodscol::kCode,
                    .statuses = side.statuses,
                    .editors = side.editors,
                    .newRowColour = 0,
                    .changedColour = 5,
                    .expandCol = goodscol::kExpand,
                    .enterSteps = side.enterSteps}
    {
        const ControlFont font{.face = face::kGothic, .points = side.fontPoints};
        // The bar's buttons stand side by side, 50 twips apart.
        struct BarButton {
            const char* name;
            const char* caption;
            int width;
            int key;
            StartState start;
        };
        const BarButton buttons[] = {
            {"SCmd_Confirm", "保存(F1)", 1200, 1, StartState::Disabled},
            {"SCmd_Save", "確定(F2)", 1200, 2, StartState::Disabled},
            {"SCmd_Del", "行削除(F3)", 1300, 3, StartState::Disabled},
            {"SCmd_Print", texts_.printCaption.c_str(), 2000, 4, StartState::Enabled},
            {side.copyButton, "指示ｺﾋﾟｰ(F6)", 1400, 6, StartState::Enabled},
            {side.ownButton, side.ownCaption, side.ownWidth, 0, StartState::Enabled},
            {"cmd_AllExpand", "全て展開(F9)", 1400, 9, StartState::Enabled},
            {"SCmd_Exit", "終了(F12)", 1200, 12, StartState::Enabled},
        };
        controlRows_.push_back(
            {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kBarAnchor});
        int left = 60;
        if (side.barTitle) {
            controlRows_.push_back({.kind = ControlKind::Label,
                                    .name = "SSPanel1",
                                    .caption = side.barTitle,
                                    .rect = {left, 60, 1700, 420},
                                    .parent = "BtnContainer"});
            left += 1740;
        }
        for (const BarButton& b : buttons) {
            controlRows_.push_back({.kind = ControlKind::Button,
                                    .name = b.name,
                                    .caption = b.caption,
                                    .rect = {left, 60, b.width, 420},
                                    .parent = "BtnContainer",
                                    .key = b.key,
                                    .start = b.start});
            left += b.width + 50;
        }
        // clang-format off
        const ControlSpec orderBar[] = {
            {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 675}, .anchor = kBarAnchor},
            {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {60, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
            {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 150, 2200, 330}, .font = font, .limit = 16, .parent = "ItemCon"},
            {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = texts_.plannedDateCaption.c_str(), .rect = {3500, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
            {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4850, 150, 1700, 330}, .parent = "ItemCon", .start = StartState::Disabled},
            {.kind = ControlKind::Label, .name = "Label1", .caption = texts_.actualDateCaption.c_str(), .rect = {6600, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
            {.kind = ControlKind::DateBox, .name = "DTP_SjDate", .rect = {7950, 150, 1700, 330}, .parent = "ItemCon"},
            {.kind = ControlKind::Label, .name = "Label2", .caption = "倉庫：", .rect = {9700, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
            {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {10450, 150, 2200, 330}, .font = font, .parent = "ItemCon"},
            {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索", .rect = {12750, 120, 800, 390}, .parent = "ItemCon"},
            {.kind = ControlKind::Button, .name = "Cmd_AddRow", .caption = "添加(F5)", .rect = {13600, 120, 1000, 390}, .parent = "ItemCon", .key = 5, .start = StartState::Disabled},
            {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {14650, 120, 1000, 390}, .parent = "ItemCon", .key = 7, .start = StartState::Disabled},
            {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1215, 15285, 4830}, .anchor = {.right = true, .down = true}},
        };
        // clang-format on
        controlRows_.insert(controlRows_.end(), std::begin(orderBar), std::end(orderBar));
        buildResultScreen({.controls = controlRows_,
                           .grid = gridSpec_,
                           .columns = columnsOf<goodscol::Col>(),
                           .lots = [this](int head) { return liveLotsOf(head); },
                           .buildLot = [this](int at, std::size_t lot, int) { buildLotRow(at, lot); },
                           .enterToGrid = side.enterToGrid,
                           .redrawAfterToggle = side.redrawAfterToggle});
        search_ = &this->controls().template get<QPushButton>("Cmd_Search");
        print_ = &this->controls().template get<QPushButton>("SCmd_Print");
        BuildResultGrid(*grid(), columns_.table, context, goodscol::kNo, goodscol::kReal, kResultHeaderColour,
                        goodscol::kExpand);
        if (side.frozenCols > 0) grid()->setFrozenCols(side.frozenCols);
    }

    // The handlers both sides bind, then the side's own; the order list
    // filled and the window laid out.
    template <class Screen>
    void finishGoodsScreen(std::span<const Handler<Screen>> own)
    {
        using Self = GoodsResultScreen;
        static const Handler<Self> shared[] = {
            {"Cmd_Search", &Self::Cmd_Search_Click},     {"Cmd_Expand", &Self::Cmd_Expand_Click},
            {"cmd_AllExpand", &Self::cmd_AllExpand_Click}, {"SCmd_Confirm", &Self::SCmd_Confirm_Click},
            {"SCmd_Save", &Self::SCmd_Save_Click},       {"SCmd_Print", &Self::SCmd_Print_Click},
            {"SCmd_Exit", &Self::SCmd_Exit_Click},
        };
        const Handler<Self> rows[] = {
            {side_.copyButton, &Self::copyInstructed},
            {"SCmd_Del", &Self::deleteSelectedLots},
        };
        bindGridEvents();
        bindResultHandlers<Self>(shared);
        bindResultHandlers<Self>(rows);
        bindResultHandlers<Screen>(own);
        record_->TargetNo.clear();
        finishResultScreen();
    }

    bool saveEdits() override { return SCmd_Confirm_Click(); }
    void loadOrder(const std::string& number) override { loadResultGrid(number); }
    std::string plannedDate(const std::string& number) override
    {
        record_->OrderNo = number;
        return record_->GetOrdDate();
    }
    bool hasLotRows(int row) const override { return lotLine(row); }
    void locateLots() override { locateLotRows(lots_); }

    // The labels of line (0 or less than -1: every line; -1 the lines of
    // IIndexArray) of the order in the order box.
    virtual void printLabels(std::int32_t line) = 0;
    // The lines that take part (chosenOnly: ticked) read, then saved or
    // confirmed by the record (see readResultLine and enteredLines).
    virtual ResultCommand::Run writeResults(bool chosenOnly, bool confirm) = 0;

    // The labels asked about and printed; false when there were none.
    bool printLabelsOf(std::int32_t line, bool emergent)
    {
        record_->OrderNo = order_->box().currentText().toStdString();
        record_->IIndex = static_cast<std::int16_t>(line);
        if (record_->GetPrintList(false, true, emergent) < 1) {
            frame::WarningBox(kNothingToLabel);
            return false;
        }
        if (!frame::ConfirmBox(texts_.labelQuestion)) return false;
        const std::optional<std::string> format = FormatFileOfKey(texts_.labelFormat.c_str());
        if (!format) return true;
        print_->setEnabled(false);
        record_->PrintFact(frame::program().paths.queryResultFile, *format);
        print_->setEnabled(true);
        return true;
    }

    // A lot's status as the side keeps it.
    std::string statusOf(const std::string& field) const
    {
        return side_.blankIsOpen ? std::to_string(values::ToLongOrZero(field)) : field;
    }

    // The status word and colour; after a load an open line gets an
    // unticked box in column 0 and a saved one a ticked box.
    void showStatus(int r, bool loaded)
    {
        FlexGrid& g = *grid();
        const std::string code = g.textMatrix(r, goodscol::kStatus);
        const StatusLook* look = lines_->FindStatus(code);
        const bool in = side_.blankIsOpen;
        if (look || in) g.setTextMatrix(r, goodscol::kStatusWord, look ? look->word : "");
        const bool open = code == "0" || (in && code.empty());
        if (look && !(in && loaded && open)) ColorGridRowByStatus(g, r, look->colour);
        if (!loaded) return;
        if (open) g.setCellCheck(r, goodscol::kNo, platform::ui::CellCheck::Unchecked);
        if (code == "2") g.setCellCheck(r, goodscol::kNo, platform::ui::CellCheck::Checked);
        if (in && open) return;
        g.setCellData(r, goodscol::kReal, g.textMatrix(r, goodscol::kReal));
    }

    // A lot below one counts as soon as it holds anything: 0.4 kg is a
    // result, not nothing; goods-out counts a saved lot once its whole
    // quantity is above 0.
    void readPlannedLots(int count)
    {
        for (const ResultRow row : ResultRows(count)) {
            const std::string status = row.field(4);
            ResultLot e{.LotNo = row.field(2),
                        .OldLotNo = row.field(2),
                        .IndexNo = row.field(1),
                        .DenoteNum = values::ToDoubleOrZero(side_.issuedLots
                                                                ? values::FormatQtyText(row.field(5), 1, values::kPartsQty)
                                                                : row.field(5)),
                        .Period = row.field(6),
                        .Status = statusOf(status),
                        .StockNo = row.field(7),
                        .CellNo = row.field(8),
                        .MixNo = row.field(9),
                        .ProcFlag = row.field(10) == "9" ? "0" : "1"};
            if (status != "0") {
                e.RealNum = values::ToDoubleOrZero(row.field(3));
                e.Counted = side_.issuedLots && status == "2" ? WholeAboveZero(e.RealNum) : e.RealNum > 0;
            }
            lots_.append(std::move(e));
        }
    }

    // A finished line shows the lots recorded at its confirmation instead
    // of the ones read with the order, which are detached from every line;
    // an open line keeps its entries with their unsaved changes.
    void prepareLineLots(int head)
    {
        using namespace goodscol;
        const FlexGrid& g = *grid();
        const std::string line = g.textMatrix(head, kLine);
        const std::vector<std::size_t> held = lots_.of(line);
        if (!held.empty() && StatusNumber(g.textMatrix(head, kStatus)).value_or(0) < 3) return;
        static const std::string kNoLine = "0";
        for (const std::size_t i : held) lots_[i].IndexNo = kNoLine;
        record_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(line));
        record_->Item_Code = g.textMatrix(head, kCode);
        record_->Item_Type = g.textMatrix(head, kType);
        record_->StockNo = g.textMatrix(head, kStock);
        record_->CellNo = g.textMatrix(head, kCell);
        record_->OrderNo = LoadedOrderNo();
        const std::string lineStatus = g.textMatrix(head, kStatus);
        for (const ResultRow row : ResultRows(record_->GetLotDIf(false, false))) {
            ResultLot e;
            e.LotNo = row.field(2);
            e.IndexNo = row.field(1);
            e.RealNum = values::ToDoubleOrZero(row.field(3));
            e.Status = statusOf(row.field(6));
            e.StockNo = row.field(7);
            e.CellNo = row.field(8);
            if (side_.issuedLots) {
                e.Counted = lineStatus == "2" || lineStatus == "0" || e.RealNum != 0;
            } else {
                e.DenoteNum = values::ToDoubleOrZero(row.field(4));
                e.Counted = true;
                e.Period = row.field(5);
                e.MixNo = row.field(9);
            }
            lots_.append(std::move(e), side_.issuedLots);
        }
    }

    std::vector<std::size_t> liveLotsOf(int head)
    {
        if (side_.issuedLots && !lotLine(head)) return {};
        prepareLineLots(head);
        std::vector<std::size_t> live = lots_.of(grid()->textMatrix(head, goodscol::kLine));
        std::erase_if(live, [&](std::size_t i) { return lots_[i].Deleted; });
        return live;
    }

    void buildLotRow(int at, std::size_t i)
    {
        using namespace goodscol;
        FlexGrid& g = *grid();
        ResultLot& e = lots_[i];
        const std::string real = values::FormatQty(e.RealNum, 1, values::kPartsQty);
        g.setCell(at, kLot, e.LotNo);
        g.setCell(at, kLine, e.IndexNo);
        g.setCell(at, kDenote, values::FormatQty(e.DenoteNum, 1, values::kPartsQty));
        g.setCell(at, kReal, StatusNumber(e.Status).value_or(0) != 0 || e.RealNum > 0 ? real : "");
        g.setCellData(at, kNo, std::to_string(e.Serial));
        // A goods-out lot keeps its quantity as read and takes its line's colours.
        const int head = lineHead(at - 1);
        if (side_.issuedLots) g.setCellData(at, kReal, real);
        if (side_.issuedLots && head >= 1)
            for (int c = 1; c < kCols; ++c) g.setCellForeColor(at, c, g.cellForeColor(head, c));
        g.setCellCheck(at, kExpand, e.Counted ? platform::ui::CellCheck::Checked : platform::ui::CellCheck::Unchecked);
        g.setCell(at, kStatus, e.Status);
        showStatus(at, false);
        g.setCell(at, kStock, e.StockNo);
        g.setCell(at, kCell, e.CellNo);
        g.setCell(at, kMix, e.MixNo);
        g.setCell(at, kProc, e.ProcFlag);
        std::string period = e.Period;
        values::NormalizeDateText(period, false);
        g.setTextMatrix(at, kPeriod, period);
        g.setCellData(at, kPeriod, e.Period);
        g.setCellData(at, kExpand, std::to_string(i));
        e.GridRow = static_cast<std::int16_t>(at);
        if (side_.issuedLots && !openRow(at)) ColorGridRowByStatus(g, at, 3);
    }

    // The line's result: what its counted live lots hold.
    void showLineTotal(int head) { showLotTotal<&ResultLot::Counted>(head, lots_); }

    // Column 0 ticks a line for confirmation; on a lot line its lots follow
    // the tick. refused: a line whose status no tick changes.
    template <class Refused>
    void tickLine(int col, Refused refused)
    {
        using namespace goodscol;
        FlexGrid& g = *grid();
        if (col == kNo) {
            const int row = g.rowSel() > 0 ? g.rowSel() : g.row();
            if (row < 1) return;
            g.setRow(row);
            const std::string code = g.textMatrix(row, kStatus);
            if (refused(code)) return;
            const bool chosen = g.cellCheck(row, kNo) != platform::ui::CellCheck::Checked;
            const auto box = chosen ? platform::ui::CellCheck::Checked : platform::ui::CellCheck::Unchecked;
            g.setCellCheck(row, kNo, box);
            if (lotLine(row)) {
                editors_->setChanged(true);
                const std::string line = g.textMatrix(row, kLine);
                for (int r = row + 1; r < g.rows() && g.textMatrix(r, kLine) == line; ++r)
                    g.setCellCheck(r, kExpand, box);
                for (const std::size_t i : lots_.of(line)) lots_[i].Counted = chosen;
                if (!side_.issuedLots) showLineTotal(lineHead(row));
            }
        }
        ToggleRow(g.row(), false);
    }

    // A lot of an open row taken into or out of its line's result; every
    // lot of the line that same says matches follows.
    template <class Same>
    void tickLot(int row, Same same)
    {
        FlexGrid& g = *grid();
        const platform::ui::CellCheck box = g.cellCheck(row, goodscol::kExpand);
        if (box == platform::ui::CellCheck::None || !openRow(row)) return;
        editors_->setChanged(true);
        MarkLineChanged(row);
        const bool counted = box == platform::ui::CellCheck::Unchecked;
        g.setCellCheck(row, goodscol::kExpand,
                       counted ? platform::ui::CellCheck::Checked : platform::ui::CellCheck::Unchecked);
        for (std::size_t i = 1; i <= lots_.upper(); ++i)
            if (same(lots_[i])) lots_[i].Counted = counted;
        showLineTotal(lineHead(row));
    }

    // The head row, once a lot row may go below it (the line opened); the
    // row the new lot takes, inserted, or 0.
    int insertLotRow(int head, bool onlyIfOpenLine)
    {
        FlexGrid& g = *grid();
        using namespace goodscol;
        if (head < 1 || g.row() <= 0 || !lotLine(head)) return 0;
        if (onlyIfOpenLine && g.textMatrix(head, kStatus) != "0") return 0;
        if (g.textMatrix(head, kExpand) == kClosedMark) ToggleRow(head, true, false, false);
        const int r = rowAfterLine(head);
        g.gridModel().insertGridRow(r);
        startLotRow(r, head);
        return r;
    }
    // The new lot of row r at the item's default place; what it shows.
    std::size_t addLot(int r, int head, ResultLot e)
    {
        using namespace goodscol;
        FlexGrid& g = *grid();
        const std::size_t n = lots_.append(std::move(e));
        ResultLot& added = lots_[n];
        added.GridRow = static_cast<std::int16_t>(r);
        g.setTextMatrix(head, kDenote,
                        PlainNumberText(values::ToDoubleOrZero(g.textMatrix(head, kDenote)) + added.DenoteNum));
        g.setTextMatrix(r, kStock, added.StockNo);
        g.setTextMatrix(r, kCell, added.CellNo);
        g.setTextMatrix(r, kMix, added.MixNo);
        g.setTextMatrix(r, kProc, added.ProcFlag);
        g.setCellData(r, kNo, std::to_string(added.Serial));
        g.setCellData(r, kExpand, std::to_string(n));
        locateLots();
        return n;
    }
    // The item and the default place of the head row's line.
    ResultLot defaultPlace(int r, int head)
    {
        FlexGrid& g = *grid();
        record_->OrderNo = LoadedOrderNo();
        record_->Item_Code = g.textMatrix(head, goodscol::kCode);
        record_->Item_Type = g.textMatrix(head, goodscol::kType);
        const std::string place = record_->GetStockData();
        ResultLot e;
        e.IndexNo = g.textMatrix(r, goodscol::kLine);
        e.Status = "0";
        e.StockNo = frame::NthField(place, 1, "\t");
        e.CellNo = frame::NthField(place, 2, "\t");
        e.MixNo = frame::NthField(place, 3, "\t");
        e.ProcFlag = frame::NthField(place, 4, "\t") == "9" ? "0" : "1";
        return e;
    }

    // Every open row takes its instructed quantity as its result, also the
    // open lots of collapsed lines, which the grid does not show.
    void copyInstructed()
    {
        using namespace goodscol;
        FlexGrid& g = *grid();
        for (int r = 1; r < g.rows(); ++r) {
            if (g.textMatrix(r, kStatus) != "0") continue;
            if (IsLineRow(r)) {
                copyToLineRow(r);
                continue;
            }
            // A row the list gave beside its line's first is no lot of its own.
            if (!side_.issuedLots && lots_.indexOf(g.cellData(r, kExpand)) == 0) continue;
            const int head = lineHead(r);
            const double line = values::RoundQty(values::ToDoubleOrZero(g.textMatrix(head, kReal)), values::kPartsQty);
            const double delta = values::ToDoubleOrZero(g.textMatrix(r, kDenote)) -
                                 values::ToDoubleOrZero(g.textMatrix(r, kReal));
            g.setTextMatrix(head, kReal,
                            values::FormatQty(values::RoundQty(line + delta, values::kPartsQty), 1, values::kPartsQty));
            copyToLotRow(r);
        }
        for (std::size_t i = 1; i <= lots_.upper(); ++i) {
            ResultLot& e = lots_[i];
            if (e.Deleted || StatusNumber(e.Status).value_or(-1) != 0) continue;
            e.RealNum = e.DenoteNum;
            e.Counted = true;
        }
    }

    void deleteSelectedLots() { deleteLotRows(side_.deletesAll); }
    // Of the selected rows, from the last up, the lot rows go (all: every
    // one, else only the last); line rows never do.
    void deleteLotRows(bool all)
    {
        FlexGrid& g = *grid();
        if (!frame::ConfirmBox(kDeleteRows)) {
            g.setFocus();
            return;
        }
        std::vector<int> chosen = g.selectedRowsInOrder();
        if (chosen.empty() && g.row() > 0) chosen.push_back(g.row());
        if (all) std::sort(chosen.begin(), chosen.end());
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
            const int r = *it;
            if (r < 1 || r >= g.rows() || IsLineRow(r)) continue;
            const std::size_t i = lots_.indexOf(g.cellData(r, goodscol::kExpand));
            if (i == 0) continue;
            const int head = lineHead(r);
            dropLotRow(r, head, lots_[i]);
            MarkLineChanged(head);
            if (!all) break;
        }
        locateLots();
    }

    // A typed result: a line row's own, or a lot row's, whose line total
    // follows. sameAsShown(formatted, typed): the text leaves the lot as it is.
    template <class Same>
    TextCheck takeQuantity(int row, const std::string& t, Same sameAsShown)
    {
        using namespace goodscol;
        FlexGrid& g = *grid();
        const bool blank = BlankText(t);
        if (!blank) {
            if (const char* refusal = QuantityRefusal(t)) return {.refused = true, .message = refusal};
            if (values::ToDoubleOrZero(t) < 0) return {.refused = true};
        }
        const std::string f = blank ? std::string() : values::FormatQtyText(t, 1, values::kPartsQty);
        if (IsLineRow(row)) {
            g.setTextMatrix(row, kReal, blank ? side_.blankLineQuantity : f);
            return {};
        }
        if (sameAsShown(f, TrimmedText(t))) return {};
        const std::size_t i = lots_.indexOf(g.cellData(row, kExpand));
        if (i < 1) return {.refused = true};
        ResultLot& e = lots_[i];
        const double v = values::ToDoubleOrZero(f);
        const std::string total = g.textMatrix(lineHead(row), kReal);
        g.setTextMatrix(lineHead(row), kReal,
                        values::FormatQty(NumericText(total) ? values::ToDoubleOrZero(total) + v - e.RealNum
                                                                        : v,
                                          1, values::kPartsQty));
        g.setTextMatrix(row, kReal, blank ? "" : values::FormatQty(v, 1, values::kPartsQty));
        g.setCellData(row, kReal, f);
        e.RealNum = v;
        e.Counted = v > 0;
        g.setCellCheck(row, kExpand, e.Counted ? platform::ui::CellCheck::Checked : platform::ui::CellCheck::Unchecked);
        return {};
    }

    // Where Enter in an editor goes: along the row, or (the step's last) to
    // the next row that may be edited.
    template <class Skipped>
    std::optional<GridCell> nextEditCell(int row, int col, Skipped skipped)
    {
        FlexGrid& g = *grid();
        const EditorStep* step = lines_->Step(col);
        if (!step) return std::nullopt;
        if (!step->nextRow) return GridCell{row, IsLineRow(row) ? step->nextOnHead : step->nextOnFurther};
        int r = row + 1;
        while (r < g.rows() && (skipped(g.textMatrix(r, goodscol::kStatus)) || (IsLineRow(r) && lotLine(r)))) ++r;
        if (r >= g.rows()) {
            g.setRow(g.rows() - 1);
            g.setFocus();
            return std::nullopt;
        }
        return GridCell{r, step->nextOnHead};
    }

    // A head row's line read whole, so that nothing an event does to the
    // grid or the lot table while the command runs changes what it writes;
    // chosenOnly: only a line ticked in column 0, else one marked changed.
    bool readResultLine(int row, bool chosenOnly)
    {
        if (!takesPart(row, chosenOnly)) return false;
        resultLines_.push_back(readLine<ResultLot>(row, lotLine(row), lots_));
        return true;
    }

    // What the grid shows of a line once its save stands.
    void showSavedLine(const Line& line)
    {
        if (!line.lotRows) {
            showLineSaved(line.head, false);
            return;
        }
        static const std::string kSaved = "2";
        bool open = false;
        for (std::size_t k = 0; k < line.lots.size(); ++k) {
            const ResultLot& lot = line.lotValues[k];
            const bool numbered = !BlankText(lot.LotNo);
            if (!numbered || lot.Status == "0") open = true;
            if (numbered) lots_[line.lots[k]].Status = kSaved;
        }
        showLineSaved(line.head, line.lots.empty() ? std::nullopt : std::optional<bool>(open));
    }

    // A warehouse's kind of location is read once per loaded order: every
    // row of a line asks it, and the confirmation asks it for every line.
    bool freeLocation(const std::string& stockNo) const
    {
        const auto known = freeLocations_.find(stockNo);
        if (known != freeLocations_.end()) return known->second;
        return freeLocations_[stockNo] = values::IsFreeLocationWarehouse(stockNo);
    }

    const GoodsResultSide& side_;
    const GoodsResultTexts texts_;
    std::unique_ptr<Record> record_;
    ResultLots lots_;
    std::vector<Line> resultLines_;
    bool expandAllNext_ = true;
    QPushButton* search_ = nullptr;
    QPushButton* print_ = nullptr;

private:
    // The control table and the grid's, kept while the screen names them.
    std::vector<ControlSpec> controlRows_;
    GoodsColumns<Record> columns_;
    OrderGridSpec gridSpec_;
    mutable std::map<std::string, bool> freeLocations_;
};

}  // namespace kit
