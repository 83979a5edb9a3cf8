/*
 * Runs the receiving screen, where a button starts one import from the host and the error log is
 * listed or printed. Tables describe the buttons, modes and result frames; the constructor shows
 * the controls that belong to the mode it was opened in. The click handlers of the import buttons
 * pass their table row to runImport, which asks, holds the program still, runs the import and
 * reports. The importers call back with running counts, which go to the labels. receiveMode_ is
 * shared state: it selects the logs listed and the kind of data for goods-in and goods-out, and an
 * import may change it.
 */
#include "warehouse/import/screens/frm_ioswitch.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"
#include "warehouse/users/person.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace hostimport {

// One import button: its question, the import it runs, its completion text
// and the mode its error list is shown in (0: the screen's own).
struct ImportButton {
    const char* button;
    const char* question;
    // True leads to the completion text and the error list; false to the not-found message, or to
    // silence when reportsNotFound is off.
    bool (Frm_IOSwitch::*run)();
    const char* completion;
    std::int16_t listMode;
    // Taken once the start question and the before step are passed, so a declined import leaves
    // the mode alone; modeFirst differs in taking effect before the question.
    std::int16_t modeBefore = 0;  // the mode the screen takes before the import (0: its own)
    bool (Frm_IOSwitch::*before)() = nullptr;  // asked after the start question; false ends the road
    bool userCaptions = false;    // question and completion in the plant's own field words
    std::int16_t modeFirst = 0;   // the mode the screen takes before the question (0: none)
    bool reportsNotFound = true;  // a run without its file says so (else the import reports)
    void (Frm_IOSwitch::*after)() = nullptr;  // after the road's holding, whatever the import did
    bool (Frm_IOSwitch::*refusal)() = nullptr;  // before the question; true ends the road
};

namespace {

using kit::ControlKind;
using kit::StartState;

ReceiveHost& host()
{
    // Created at first use, so the host can be set before any screen exists; until then it is an
    // empty ReceiveHost.
    static ReceiveHost h;
    return h;
}

constexpr const char* kNotFound = "指定したファイルが見つかりません。";

// The import buttons, in the order of their handlers' indexes below.
const std::array<ImportButton, 11> kImportButtons{{
    {.button = "Scmd_In", .question = "入庫データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importIn,
     .completion = "入庫指示データの受信が完了しました。", .listMode = kInListMode},
    {.button = "Scmd_Out", .question = "出庫データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importOut,
     .completion = "出庫指示データの受信が完了しました。", .listMode = kOutListMode},
    {.button = "Scmd_Both", .question = "入出庫データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importBoth,
     .completion = "入出庫指示データの受信が完了しました。", .listMode = 0},
    {.button = "Scmd_Item", .question = "部品データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importItems,
     .completion = "部品データの受信が完了しました。", .listMode = 0, .modeBefore = kMastersMode},
    {.button = "Scmd_dest1", .question = "出庫先データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importDest,
     .completion = "出庫先データの受信が完了しました。", .listMode = 0, .modeBefore = kMastersMode},
    {.button = "Scmd_supply1", .question = "仕入先データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importSupply,
     .completion = "仕入先データの受信が完了しました。", .listMode = 0, .modeBefore = kMastersMode, .userCaptions = true},
    {.button = "Scmd_Total", .question = "在庫データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importTotal,
     .completion = "在庫データの受信が完了しました。", .listMode = 0, .before = &Frm_IOSwitch::askStockClearing},
    {.button = "Scmd_product", .question = "生産指示データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importPlans,
     .completion = "生産指示データの受信が完了しました。", .listMode = 0},
    {.button = "SSCmd_Goods", .question = "製品データの受信を開始します、よろしいですか？", .run = &Frm_IOSwitch::importGoods,
     .completion = "製品データの受信が完了しました。", .listMode = 0, .modeFirst = kGoodsListMode,
     .reportsNotFound = false, .after = &Frm_IOSwitch::stripGoodsLineBreaks},
    {.button = "SSCmd_Relation", .question = "レシピデータの受信を開始します、よろしいですか？",
     .run = &Frm_IOSwitch::importRelations, .completion = "製品構成データの受信が完了しました。", .listMode = 0,
     .modeBefore = kRelationListMode, .reportsNotFound = false, .after = &Frm_IOSwitch::stripRelationLineBreaks},
    {.button = "SCmd_Combi", .question = "配合指示データと出庫データの受信を開始します、よろしいですか？",
     .run = &Frm_IOSwitch::importCombinations, .completion = "配合指示データの受信が完了しました。", .listMode = 0,
     .reportsNotFound = false, .refusal = &Frm_IOSwitch::combinationsRefused},
}};
// Each name must stand at the position of its row in kImportButtons: kRelationButton is 9, the
// tenth row. The button name tables further down follow another order and must not be indexed with
// these.
enum ImportButtonIndex { kInButton, kOutButton, kBothButton, kItemButton, kDestButton, kSupplyButton, kTotalButton,
                         kProductButton, kGoodsButton, kRelationButton, kCombiButton };

// The screen's modes: caption, import buttons, result frames and the
// error logs its list shows.
struct ModeRow {
    std::int16_t mode;
    const char* caption;  // after the [MEMOSET] ITEMNAME word when itemWord
    bool itemWord;
    // These names are looked up among the built controls, so they must match the control table
    // exactly.
    std::vector<const char*> buttons;
    std::vector<const char*> frames;
    std::vector<const char*> logs;
};

// The last four modes have no buttons or frames. They exist to choose a single log for the error
// list while or after an import runs.
const std::vector<ModeRow>& modeRows()
{
    static const std::vector<ModeRow> rows = {
        {kMastersMode, "マスタデータ受信", false, {"Scmd_Item", "Scmd_dest1", "Scmd_supply1", "SSCmd_Relation", "SSCmd_Goods"},
         {"Frame_Item"}, {"ErrMsgItem.Log"}},
        {kPartsInstructionsMode, "入出庫指示受信", true, {"Scmd_In", "Scmd_Out", "Scmd_Both"}, {"Frame_In", "Frame_Out"},
         {"ErrMsgIn.Log", "ErrMsgOut.Log"}},
        {kStockMode, "在庫データ受信", false, {"Scmd_Total"}, {"Frame_Total"}, {"ErrMsgTotal.Log"}},
        {kProductionMode, "生産指示データ受信", false, {"Scmd_product", "SCmd_Combi"}, {"Frame_Product"},
         {"ErrMsgProduct.Log"}},
        {kProductsInstructionsMode, "製品入出庫指示受信", false, {"Scmd_In", "Scmd_Out", "Scmd_Both"},
         {"Frame_In", "Frame_Out"}, {"ErrMsgIn.Log", "ErrMsgOut.Log"}},
        {kInListMode, "", false, {}, {}, {"ErrMsgIn.Log"}},
        {kOutListMode, "", false, {}, {}, {"ErrMsgOut.Log"}},
        {kGoodsListMode, "", false, {}, {}, {"ErrMsgGoods.Log"}},
        {kRelationListMode, "", false, {}, {}, {"ErrMsgRelation.Log"}},
    };
    return rows;
}

// The pointer stays valid for the whole run because the rows are static. A mode without a row
// gives null, which callers must test.
const ModeRow* modeRow(std::int16_t mode)
{
    for (const ModeRow& r : modeRows())
        if (r.mode == mode) return &r;
    return nullptr;
}

// The position of a name fixes its place on the screen, since i % 5 picks one of five slots from
// top to bottom. The buttons of one mode must land in different slots: the five master buttons
// stand at 3 to 7 and take the slots 3, 4, 0, 1, 2. The captions below run parallel to this list.
const char* const kImportButtonNames[] = {"Scmd_In",      "Scmd_Out",       "Scmd_Both",   "Scmd_Item",
                                          "Scmd_dest1",   "Scmd_supply1",   "SSCmd_Relation", "SSCmd_Goods",
                                          "Scmd_Total",   "Scmd_product",   "SCmd_Combi"};
const char* const kImportButtonCaptions[] = {"入庫指示データ受信", "出庫指示データ受信", "入出庫指示データ受信",
                                             "部品データ受信",     "出庫先データ受信",   "仕入先データ受信",
                                             "レシピデータ受信",   "製品データ受信",     "在庫データ受信",
                                             "生産指示データ受信", "配合指示データ受信"};

constexpr int kBarHeight = 540;
// Positions are in twips. The pitch of 700 leaves a gap of 100 between buttons 600 high.
constexpr int kButtonLeft = 240, kButtonTop = 840, kButtonWidth = 3600, kButtonHeight = 600, kButtonPitch = 700;
constexpr int kFrameWidth = 4200, kFrameHeight = 1700;
// The instruction modes stack their two frames under the three buttons:
// goods-in 100 below the last button, goods-out 200 below goods-in. The
// other frames are each alone in their mode, beside its buttons.
constexpr int kInFrameTop = kButtonTop + 2 * kButtonPitch + kButtonHeight + 100;
// With the values above, the goods-in frame starts at 840 + 1400 + 600 + 100 = 2940 and this one
// at 2940 + 1700 + 200 = 4840.
constexpr int kOutFrameTop = kInFrameTop + kFrameHeight + 200;
constexpr int kSideFrameLeft = kButtonLeft + kButtonWidth + 360;

// A result frame: where it lies, its caption and its three counters.
struct FrameRow {
    const char* frame;
    const char* caption;
    // In the order received, errors, added; the loop in controlTable gives the first two fixed
    // captions and the third the frame's own addedCaption.
    const char* counters[3];
    const char* addedCaption;
    int left, top;
};
// clang-format off
const FrameRow kFrames[] = {
    {.frame = "Frame_In", .caption = "入庫指示データ受信結果　", .counters = {"Lbl_IInsNum", "Lbl_IErrNum", "Lbl_INewNum"}, .addedCaption = "新規追加件数：", .left = kButtonLeft, .top = kInFrameTop},
    {.frame = "Frame_Out", .caption = "出庫指示データ受信結果　", .counters = {"Lbl_OInsNum", "Lbl_OErrNum", "Lbl_ONewNum"}, .addedCaption = "新規追加件数：", .left = kButtonLeft, .top = kOutFrameTop},
    {.frame = "Frame_Item", .caption = "データ受信結果", .counters = {"Lbl_ItemInsNum", "Lbl_ItemErrNum", "Lbl_ItemNewNum"}, .addedCaption = "新規追加件数：", .left = kSideFrameLeft, .top = kButtonTop},
    {.frame = "Frame_Total", .caption = "在庫データ受信結果", .counters = {"Lbl_TotalInsNt", "Lbl_TotalErrNt", "Lbl_TotalNewNt"}, .addedCaption = "追加更新件数：", .left = kSideFrameLeft, .top = kButtonTop},
    {.frame = "Frame_Product", .caption = "指示データ受信結果　", .counters = {"Lbl_PInsNum", "Lbl_PErrNum", "Lbl_PNewNum"}, .addedCaption = "新規追加件数：", .left = kSideFrameLeft, .top = kButtonTop},
};
// clang-format on

std::vector<kit::ControlSpec> controlTable()
{
    // clang-format off
    std::vector<kit::ControlSpec> rows = {
        {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
        {.kind = ControlKind::Label, .name = "Pnl_Caption", .rect = {60, 30, 4200, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
        {.kind = ControlKind::Button, .name = "Scmd_ErrList", .caption = "変換エラー表示(F5)", .rect = {4320, 30, 2200, 480}, .parent = "BtnContainer", .key = 5},
        {.kind = ControlKind::Button, .name = "Scmd_PrintErr", .caption = "変換エラー印刷(F4)", .rect = {6580, 30, 2200, 480}, .parent = "BtnContainer", .key = 4},
        {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {8840, 30, 1200, 480}, .parent = "BtnContainer", .key = 12},
        {.kind = ControlKind::Label, .name = "Lbl_ErrMsg", .caption = "変換エラー表示:", .rect = {9000, 700, 3000, 300}},
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(kImportButtonNames); ++i)
        rows.push_back({.kind = ControlKind::Button,
                        .name = kImportButtonNames[i],
                        .caption = kImportButtonCaptions[i],
                        .rect = {kButtonLeft, kButtonTop + static_cast<int>(i % 5) * kButtonPitch, kButtonWidth,
                                 kButtonHeight},
                        .start = StartState::Hidden});
    static const char* const kCaptions[] = {"受信件数：", "エラー件数："};
    // The rows receive pointers into these strings, so the strings must outlive the function and
    // must not move.
    static std::vector<std::string> names;
    // Growing the vector would move the strings and leave earlier rows with dead pointers. Five
    // frames with one caption and two names for each of three counters need 5 * 7 = 35 places;
    // more frames must still fit into the 64.
    names.reserve(64);
    for (const FrameRow& frame : kFrames) {
        rows.push_back({.kind = ControlKind::Panel,
                        .name = frame.frame,
                        .rect = {frame.left, frame.top, kFrameWidth, kFrameHeight},
                        .start = StartState::Hidden});
        // A plain frame shows no caption of its own: its first line does.
        names.push_back(std::string(frame.frame) + "Caption");
        rows.push_back({.kind = ControlKind::Label,
                        .name = names.back().c_str(),
                        .caption = frame.caption,
                        .rect = {120, 60, kFrameWidth - 240, 300},
                        .parent = frame.frame});
        for (int c = 0; c < 3; ++c) {
            // The three counter lines start at 420, 800 and 1180, below the frame's caption line,
            // and the last ends at 1480 within the height of 1700.
            const int top = 420 + c * 380;
            names.push_back(std::string(frame.counters[c]) + "Caption");
            rows.push_back({.kind = ControlKind::Label,
                            .name = names.back().c_str(),
                            .caption = c < 2 ? kCaptions[c] : frame.addedCaption,
                            .rect = {120, top, 1800, 300},
                            .parent = frame.frame});
            rows.push_back({.kind = ControlKind::Label,
                            .name = frame.counters[c],
                            .caption = "0",
                            .rect = {1980, top, 1200, 300},
                            .parent = frame.frame,
                            .align = Qt::AlignRight | Qt::AlignVCenter});
            names.push_back(std::string(frame.counters[c]) + "Unit");
            rows.push_back({.kind = ControlKind::Label,
                            .name = names.back().c_str(),
                            .caption = "件",
                            .rect = {3240, top, 400, 300},
                            .parent = frame.frame});
        }
    }
    return rows;
}

// The table is built a single time and shared by later screens. Building it again would append to
// the static names and, past the reserved 64, invalidate the pointers of the first table.
const std::vector<kit::ControlSpec>& ioSwitchControls()
{
    static const std::vector<kit::ControlSpec> rows = controlTable();
    return rows;
}

// Ties a control's name to its click method; bindHandlers connects them in the constructor, after
// the controls are built.
const kit::Handler<Frm_IOSwitch> kHandlers[] = {
    {"Scmd_In", &Frm_IOSwitch::Scmd_In_Click},
    {"Scmd_Out", &Frm_IOSwitch::Scmd_Out_Click},
    {"Scmd_Both", &Frm_IOSwitch::Scmd_Both_Click},
    {"Scmd_Item", &Frm_IOSwitch::Scmd_Item_Click},
    {"Scmd_dest1", &Frm_IOSwitch::Scmd_dest1_Click},
    {"Scmd_supply1", &Frm_IOSwitch::Scmd_supply1_Click},
    {"Scmd_Total", &Frm_IOSwitch::Scmd_Total_Click},
    {"Scmd_product", &Frm_IOSwitch::Scmd_product_Click},
    {"SSCmd_Goods", &Frm_IOSwitch::SSCmd_Goods_Click},
    {"SSCmd_Relation", &Frm_IOSwitch::SSCmd_Relation_Click},
    {"SCmd_Combi", &Frm_IOSwitch::SCmd_Combi_Click},
    {"Scmd_ErrList", &Frm_IOSwitch::Scmd_ErrList_Click},
    {"Scmd_PrintErr", &Frm_IOSwitch::Scmd_PrintErr_Click},
    {"SCmd_Exit", &Frm_IOSwitch::SCmd_Exit_Click},
};

// For a row with itemWord, the plant's own word for an item goes in front of the caption.
std::string captionOf(const ModeRow& row)
{
    return row.itemWord ? values::MemoWord("ITEMNAME") + row.caption : row.caption;
}

// The program held still while an import runs, and let go however the run
// ends: the wait cursor, the main window, the scheduler's timers and the
// screen's own buttons.
class Running {
public:
    Running(QWidget& screen, std::function<void(bool)> buttons) : buttons_(std::move(buttons))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // No main window is held when the host was not set or gives none.
        if (host().mainWindow) main_ = host().mainWindow();
        // When this screen is itself the main window it stays enabled, and just its buttons are
        // switched off.
        if (main_ && main_ != &screen) main_->setEnabled(false);
        // Timers stop before the buttons go off, so that scheduled work does not start in the
        // middle of an import that processes events.
        kit::SwitchTimer(false);
        buttons_(false);
    }
    // Runs on each way out of runImport, early returns included. The override cursor is a stack in
    // Qt, so this restore must match the one set in the constructor.
    ~Running()
    {
        buttons_(true);
        kit::SwitchTimer(true);
        if (main_) main_->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    // A copy would undo the hold twice, restoring the cursor and restarting the timers too early.
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    std::function<void(bool)> buttons_;
    // Becomes null by itself if the main window is destroyed during the import, so the destructor
    // does not touch a deleted widget.
    QPointer<QWidget> main_;
};

// The lines of a log in the Tmp folder, UTF-8; none when it is missing.
std::vector<std::string> logLines(const std::string& name)
{
    std::vector<std::string> lines;
    std::ifstream in(frame::program().paths.tmp + name, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // The log is read in binary, so a CRLF ending leaves a carriage return to remove before
        // the line is shown.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(platform::text::utf8(line));
    }
    return lines;
}

}  // namespace

void SetReceiveHost(ReceiveHost h)
{
    host() = std::move(h);
}

// True for the five modes that have import buttons; the modes that merely choose a log for the
// list answer false.
bool ReceiveModeBuilt(std::int16_t mode)
{
    return mode == kMastersMode || mode == kPartsInstructionsMode || mode == kProductsInstructionsMode ||
           mode == kStockMode || mode == kProductionMode;
}

// The controls are built and bound in the initializer list, so the body can already use c_ and
// controls().
Frm_IOSwitch::Frm_IOSwitch(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "", context, parent),
      receiveMode_(context.mode),
      c_(bind(buildControls(ioSwitchControls())))
{
    errorList_ = new QListWidget(this);
    errorList_->setObjectName("txt_errmsg");
    errorList_->setGeometry(kit::TwipsRect{9000, 1000, 9600, 8000}.pixels());
    bindHandlers<Frm_IOSwitch>(kHandlers);
    // Import buttons and frames start hidden, and just those of the opening mode are shown here. A
    // mode without a row leaves them hidden and sets no title.
    if (const ModeRow* row = modeRow(receiveMode_)) {
        const std::string caption = captionOf(*row);
        setWindowTitle(QString::fromStdString(caption));
        c_.caption.setText(QString::fromStdString(caption));
        for (const char* b : row->buttons) controls().get<QWidget>(b).setVisible(true);
        for (const char* f : row->frames) controls().get<QWidget>(f).setVisible(true);
    }
    // The importers are members and their callbacks capture this screen, so a callback must not
    // outlive it. This importer serves both instruction frames and names the frame with each
    // report.
    import_.setCountsDisplay([this](ResultFrame frame, const ImportCounts& c) {
        if (frame == ResultFrame::In) ShowInCounts(c.errors, c.added);
        if (frame == ResultFrame::Out) ShowOutCounts(c.errors, c.added);
    });
    partners_.setCountsDisplay([this](const ImportCounts& c) {
        ShowItemCounts(c.errors, c.added, c.shownReceived(HostImportFileOf(ImportKind::Dest)));
    });
    items_.setCountsDisplay([this](const ImportCounts& c) {
        ShowItemCounts(c.errors, c.added, c.shownReceived(HostImportFileOf(ImportKind::Item)));
    });
    stock_.setCountsDisplay([this](const ImportCounts& c) { ShowTotalCounts(c.errors, c.added); });
    plans_.setCountsDisplay([this](const ImportCounts& c) { ShowProductCounts(c.errors, c.added); });
    // Goods and recipes share the item frame with the other masters, but their received number is
    // simply errors plus added.
    goods_.setCountsDisplay([this](const ImportCounts& c) { ShowItemCounts(c.errors, c.added, c.errors + c.added); });
    combinations_.setCountsDisplay([this](const ImportCounts& c) { ShowProductCounts(c.errors, c.added); });
    relations_.setCountsDisplay(
        [this](const ImportCounts& c) { ShowItemCounts(c.errors, c.added, c.errors + c.added); });
}

Frm_IOSwitch::~Frm_IOSwitch() = default;

Frm_IOSwitch::Controls Frm_IOSwitch::bind(const kit::ControlMap& controls)
{
    // The three names go in as received, errors, added, the same order as in the frame table;
    // swapping two would show a number under the wrong caption.
    auto counts = [&controls](const char* received, const char* errors, const char* added) {
        return Counts{controls.get<QLabel>(received), controls.get<QLabel>(errors), controls.get<QLabel>(added)};
    };
    Controls c{.caption = controls.get<QLabel>("Pnl_Caption"),
               .exit = controls.get<QPushButton>("SCmd_Exit"),
               .imports = {},
               .in = counts("Lbl_IInsNum", "Lbl_IErrNum", "Lbl_INewNum"),
               .out = counts("Lbl_OInsNum", "Lbl_OErrNum", "Lbl_ONewNum"),
               .item = counts("Lbl_ItemInsNum", "Lbl_ItemErrNum", "Lbl_ItemNewNum"),
               .total = counts("Lbl_TotalInsNt", "Lbl_TotalErrNt", "Lbl_TotalNewNt"),
               .product = counts("Lbl_PInsNum", "Lbl_PErrNum", "Lbl_PNewNum")};
    for (const char* name : kImportButtonNames) c.imports.push_back(&controls.get<QWidget>(name));
    return c;
}

// Depends on the numeric order of the mode constants: a mode above kPartsInstructionsMode counts
// as products. A new mode must be numbered with this in mind.
std::int16_t Frm_IOSwitch::dataType() const
{
    return receiveMode_ > kPartsInstructionsMode ? kProductsData : kPartsData;
}

bool Frm_IOSwitch::importIn()
{
    return import_.InGuideGet(false, dataType());
}

bool Frm_IOSwitch::importOut()
{
    return import_.OutGuideGet(false, dataType());
}

bool Frm_IOSwitch::importBoth()
{
    // Both results are stored before they are combined; writing the calls inside the || would skip
    // goods-out whenever goods-in succeeded. One file found is enough for the completion text.
    const bool in = importIn();
    const bool out = importOut();
    return in || out;
}

bool Frm_IOSwitch::importItems()
{
    return items_.ItemGet();
}

// Runs the item import as if its button had been clicked. The answer comes from the mode and not
// from the import: a screen opened in another mode turns to kMastersMode after the question is
// confirmed, so declining it there gives false.
bool Frm_IOSwitch::Sys_Item_Get()
{
    Scmd_Item_Click();
    return receiveMode_ == kMastersMode;
}

bool Frm_IOSwitch::importDest()
{
    return partners_.DestGet();
}

bool Frm_IOSwitch::importSupply()
{
    return partners_.SupplyGet();
}

// Declining the deletion does not end the road: the import then runs with clearStock_ false and
// leaves the old stock in place. False comes back just when a user who is no administrator asked
// for the deletion. importTotal reads the flag afterwards.
bool Frm_IOSwitch::askStockClearing()
{
    clearStock_ = frame::ConfirmBox("在庫データを全て削除して、よろしいですか？");
    if (clearStock_ && !users::IsAdministrator(users::loginUser().level)) {
        frame::ErrorBox("在庫データを全て削除できるのは管理者だけです。管理者でログインしてから受信してください。");
        return false;
    }
    return true;
}

bool Frm_IOSwitch::importPlans()
{
    return plans_.ProductGuideGet();
}

bool Frm_IOSwitch::importGoods()
{
    return goods_.GoodsGet();
}

// Puts its result in replaceRecipes_ and returns true in each case, so callers must read the flag.
// A user who is no administrator has the flag taken back after the message.
bool Frm_IOSwitch::askRecipeDeletion()
{
    replaceRecipes_ = frame::ConfirmBox("構成テーブルをすべて削除してよろしいですか？");
    if (replaceRecipes_ && !users::IsAdministrator(users::loginUser().level)) {
        frame::ErrorBox(
            "製品構成データを全て削除できるのは管理者だけです。管理者でログインしてから受信してください。");
        replaceRecipes_ = false;
    }
    return true;
}

bool Frm_IOSwitch::importRelations()
{
    askRecipeDeletion();
    // Without consent the import is not started and false comes back. The button's row has
    // reportsNotFound off, so the road then ends without a message about a missing file.
    return replaceRecipes_ && relations_.RelationGet();
}

// Reads the setting afresh at each click, so a daily close made while the screen is open is
// noticed. Any value other than 1, a missing one included, lets the import go on.
bool Frm_IOSwitch::combinationsRefused()
{
    // Once the day's goods-out lines are allocated by case, new demand
    // waits for the daily close.
    if (frame::ReadSetting("FACTGETSET", "OALLOWANCECASE", frame::kTextMode, frame::program().paths.settingsFile)
            .text() != "1")
        return false;
    frame::ErrorBox("出庫指示をケース引当済みです。日次処理を先に行ってください。");
    return true;
}

bool Frm_IOSwitch::importCombinations()
{
    return combinations_.CombiGuideGet();
}

// Called through the button's after step, so it cleans the whole table columns even when the
// import brought nothing in.
void Frm_IOSwitch::stripGoodsLineBreaks()
{
    for (const char* column : {"memo1", "name", "code"}) frame::StripLineBreaks("t_goods", column);
}

void Frm_IOSwitch::stripRelationLineBreaks()
{
    frame::StripLineBreaks("t_relation", "memo1");
}

bool Frm_IOSwitch::importTotal()
{
    return stock_.TotalGuideGet(clearStock_);
}

// This and the following import clicks differ just in their table row; what happens afterwards is
// decided in runImport.
void Frm_IOSwitch::Scmd_In_Click()
{
    runImport(kImportButtons[kInButton]);
}

void Frm_IOSwitch::Scmd_Out_Click()
{
    runImport(kImportButtons[kOutButton]);
}

void Frm_IOSwitch::Scmd_Both_Click()
{
    runImport(kImportButtons[kBothButton]);
}

void Frm_IOSwitch::Scmd_Item_Click()
{
    runImport(kImportButtons[kItemButton]);
}

void Frm_IOSwitch::Scmd_dest1_Click()
{
    runImport(kImportButtons[kDestButton]);
}

void Frm_IOSwitch::Scmd_supply1_Click()
{
    runImport(kImportButtons[kSupplyButton]);
}

void Frm_IOSwitch::Scmd_Total_Click()
{
    runImport(kImportButtons[kTotalButton]);
}

void Frm_IOSwitch::Scmd_product_Click()
{
    runImport(kImportButtons[kProductButton]);
}

void Frm_IOSwitch::SSCmd_Goods_Click()
{
    runImport(kImportButtons[kGoodsButton]);
}

void Frm_IOSwitch::SSCmd_Relation_Click()
{
    runImport(kImportButtons[kRelationButton]);
}

void Frm_IOSwitch::SCmd_Combi_Click()
{
    runImport(kImportButtons[kCombiButton]);
}

// The import buttons and the exit are switched together because showCounts processes events during
// a run: a click could otherwise start a second import or close the screen under the first.
void Frm_IOSwitch::switchButtons(bool on)
{
    for (QWidget* b : c_.imports) b->setEnabled(on);
    c_.exit.setEnabled(on);
}

// Takes one button through its whole road: refusal, question, preparation, import, clean-up and
// report. The order matters, since nothing is held or changed in the data until the user has
// agreed, and the hold then lasts until the function returns, message boxes included.
void Frm_IOSwitch::runImport(const ImportButton& button)
{
    auto text = [&](const char* t) { return button.userCaptions ? values::UserFieldCaption(t) : std::string(t); };
    // The refusal comes before the question, so the user is not asked about an import that cannot
    // start.
    if (button.refusal && (this->*button.refusal)()) return;
    // Stays in force even if the question is then declined, so the error list button afterwards
    // shows the log of this mode.
    if (button.modeFirst) receiveMode_ = button.modeFirst;
    if (!frame::ConfirmBox(text(button.question))) return;
    // Old errors go before the import, so a run that ends without a list does not leave the
    // previous run's lines on the screen.
    errorList_->clear();
    if (button.before && !(this->*button.before)()) return;
    // Must be a named local: a temporary would be destroyed at the end of the statement and let
    // the program go before the import began.
    Running running(*this, [this](bool on) { switchButtons(on); });
    // Item imports return to kMastersMode here, because an earlier goods or recipe import may have
    // left the screen in a mode with another log.
    if (button.modeBefore) receiveMode_ = button.modeBefore;
    const bool found = (this->*button.run)();
    // Comes before the result is tested, so the clean-up also follows an import that answered
    // false.
    if (button.after) (this->*button.after)();
    if (!found) {
        if (button.reportsNotFound) frame::InfoBox(kNotFound);
        return;
    }
    frame::InfoBox(text(button.completion));
    const std::int16_t mode = receiveMode_;
    // Narrows the list to one side: after goods-in it shows ErrMsgIn.Log alone, where the
    // instruction mode would list both logs. The mode is put back below so that the next import
    // sees the right data type.
    if (button.listMode) receiveMode_ = button.listMode;
    Scmd_ErrList_Click();
    receiveMode_ = mode;
}

void Frm_IOSwitch::showCounts(const Counts& counts, std::int32_t received, std::int32_t e, std::int32_t a)
{
    counts.received.setText(QString::number(received));
    counts.errors.setText(QString::number(e));
    counts.added.setText(QString::number(a));
    // The import runs on the same thread as the screen, so without this the labels would not
    // repaint until it ended. Events handled here include clicks, which is why runImport holds the
    // program first.
    QCoreApplication::processEvents();
}

void Frm_IOSwitch::ShowInCounts(std::int32_t errors, std::int32_t added)
{
    // Received is the sum of the other two: 2 errors and 10 added show 12.
    showCounts(c_.in, errors + added, errors, added);
}

void Frm_IOSwitch::ShowOutCounts(std::int32_t errors, std::int32_t added)
{
    showCounts(c_.out, errors + added, errors, added);
}

// Received is passed in rather than summed, because the importers that share this frame do not
// count it in the same way.
void Frm_IOSwitch::ShowItemCounts(std::int32_t errors, std::int32_t added, std::int32_t received)
{
    showCounts(c_.item, received, errors, added);
}

void Frm_IOSwitch::ShowTotalCounts(std::int32_t errors, std::int32_t done)
{
    showCounts(c_.total, errors + done, errors, done);
}

void Frm_IOSwitch::ShowProductCounts(std::int32_t errors, std::int32_t added)
{
    showCounts(c_.product, errors + added, errors, added);
}

// Reads the logs from disk at each call, so it shows their present content. It serves the F5
// button and the end of runImport; in a mode without a row the list is just emptied.
void Frm_IOSwitch::Scmd_ErrList_Click()
{
    errorList_->clear();
    const ModeRow* row = modeRow(receiveMode_);
    if (!row) return;
    // Only the instruction modes list the goods-in and goods-out logs, and
    // their lines are marked with their side.
    for (const char* log : row->logs) {
        // The mark depends on the log's name, not on the mode, so it also appears when a single
        // side is listed after its import.
        const std::string mark = std::string(log) == "ErrMsgIn.Log"  ? "[入庫]"
                                 : std::string(log) == "ErrMsgOut.Log" ? "[出庫]"
                                                                       : "";
        for (const std::string& line : logLines(log)) {
            const std::string item = mark + line;
            errorList_->addItem(QString::fromStdString(item));
        }
    }
}

void Frm_IOSwitch::Scmd_PrintErr_Click()
{
    // What is printed is the list as it stands on the screen, not the log files, so the list must
    // have been filled first.
    if (errorList_->count() == 0) {
        frame::WarningBox("印刷対象のデータがありません！");
        return;
    }
    if (!frame::ConfirmBox("リストを印刷します、よろしいですか？")) return;
    std::vector<std::string> records;
    for (int i = 0; i < errorList_->count(); ++i) {
        const std::string item = errorList_->item(i)->text().toStdString();
        std::string record;
        std::size_t from = 0;
        // Makes exactly three quoted fields from the tab-separated text. The item A, tab, B
        // becomes "A","B","", and anything after a third tab is left out.
        for (int part = 0; part < 3; ++part) {
            const std::size_t tab = item.find('\t', from);
            // A start beyond the end means that the fields have run out and gives an empty one;
            // substr would throw there. When no tab is left, the oversized count is cut to the
            // rest of the text.
            const std::string text = from > item.size() ? std::string() : item.substr(from, tab - from);
            record += std::string(part ? "," : "") + "\"" + platform::vb::Trim(text) + "\"";
            // One past the end marks the text as used up. After a tab at the very end, from equals
            // the size instead, and the next field is validly empty.
            from = tab == std::string::npos ? item.size() + 1 : tab + 1;
        }
        records.push_back(record);
    }
    // The window title heads the list, so the printout names the mode the screen was opened in,
    // even if receiveMode_ has changed since.
    kit::PrintFormatRecords("RecvErrorList", values::QuotePrintField(windowTitle().toStdString()), records, 1);
}

void Frm_IOSwitch::SCmd_Exit_Click()
{
    close();
}

}  // namespace hostimport
