/*
 * Lists the suppliers that share a closing day and runs the month-end close for each one listed.
 * The view button reads the list and notes the day it was read for; the start button goes ahead
 * only while the box still holds that same text, for a user with the right to close, and after a
 * confirmation. Suppliers are then closed one by one, with refusals and failures gathered and
 * reported at the end. Whatever the result, the inputs are then disabled and the list emptied, so
 * another close needs the screen to be opened again.
 */
#include "warehouse/closing/screens/frm_monthly.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/closing/monthly.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cctype>

namespace closing {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;

// The function-local static is created on first use, so it can be set or read at any point of
// start-up. Returning a reference lets SetMonthlyCloseHost replace it.
std::function<QWidget*()>& host()
{
    static std::function<QWidget*()> mainWindow;
    return mainWindow;
}

const kit::Handler<Frm_Monthly> kHandlers[] = {
    {"sCmd_View", &Frm_Monthly::sCmd_View_Click},
    {"StartBTN", &Frm_Monthly::StartBTN_Click},
    {"SCmd_Exit", &Frm_Monthly::SCmd_Exit_Click},
};

constexpr int kBarHeight = 600;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "月次処理", .rect = {60, 60, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {2520, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, 600}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "締め日：", .rect = {60, 150, 1000, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_ShimeDate", .rect = {1120, 120, 600, 330}, .limit = 2, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "sCmd_View", .caption = "表示", .rect = {1860, 60, 1200, 450}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "StartBTN", .caption = "処理開始(F3)", .rect = {3120, 60, 1500, 450}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + 600, 19245, 6000}, .anchor = {.right = true, .down = true}},
};
// clang-format on

struct SupplierRow {};
// Hidden columns keep their place, so the query result and the kMonthly indexes used by
// closeListed still line up.
constexpr kit::GridColumn<SupplierRow> kColumns[] = {
    {.id = kMonthlyNo, .header = "No.", .align = ui::CellAlign::Center},
    {.id = kMonthlyCode, .headerKey = "TXT_SUP", .headerTail = "コード", .align = ui::CellAlign::Center},
    {.id = kMonthlyName, .headerKey = "TXT_SUP", .headerTail = "名称    "},
    {.id = kMonthlyPerson, .header = "担当者名    "},
    {.id = kMonthlyPostNo, .header = "郵便番号", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kMonthlyAddress, .header = "住所                                  ", .hide = kit::HideRule::Always},
    {.id = kMonthlyTel, .header = "電話番号    "},
    {.id = kMonthlyFax, .header = "FAX番号    ", .hide = kit::HideRule::Always},
    {.id = kMonthlyEmail, .header = "E-Mailアドレス      ", .hide = kit::HideRule::Always},
    {.id = kMonthlyDay, .header = "締め日 ", .align = ui::CellAlign::Right},
};
static_assert(kit::ColumnsInOrder(kColumns) && std::size(kColumns) == kMonthlyCols);

constexpr const char* kNoDay = "締め日を入力してください。";
constexpr const char* kNothingListed = "処理する対象データがありません。";
constexpr const char* kDayChanged = "締め日が表示した一覧と違います。表示し直してから処理してください。";
constexpr const char* kNotAllowed = "月次処理する権限がありません。管理者でログインしてください。";
constexpr const char* kAsk = "月次処理します、宜しいですか？";
constexpr const char* kAlreadyClosed = "月次処理がすでに行われたので、重複処理はできません。";
constexpr const char* kSkippedClosed = "次の仕入先は月次処理がすでに行われているので、処理しませんでした。";
constexpr const char* kCompleted = "月次処理が完了しました！";
constexpr const char* kNotCompleted = "月次処理を完了できなかった仕入先があります。エラーの内容を確かめてください。";

// The main window (or the screen) off and the wait cursor on while the
// close runs, back however it ends.
class Running {
public:
    explicit Running(QWidget& screen)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // With no host set, or one that returns null, the closing screen itself is disabled
        // instead.
        window_ = host() ? host()() : nullptr;
        if (!window_) window_ = &screen;
        window_->setEnabled(false);
    }
    ~Running()
    {
        if (window_) window_->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    // A copy would enable the window and restore the cursor a second time, while the cursor was
    // set once.
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    // Becomes null if the window is destroyed during the run, so the destructor does not touch a
    // deleted widget.
    QPointer<QWidget> window_;
};

}  // namespace

void SetMonthlyCloseHost(std::function<QWidget*()> mainWindow)
{
    host() = std::move(mainWindow);
}

// Skips leading blanks and reads digits up to the first other character: "25" and " 25日" both give
// 25. Empty text or text that starts with something else gives 0.
std::int16_t LeadingDay(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t");
    int n = 0;
    // The cast to unsigned char is needed because isdigit is undefined for negative values, which
    // bytes of Japanese text can be.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && n < 10000; ++at)
        n = n * 10 + (text[at] - '0');
    return static_cast<std::int16_t>(n);
}

// The controls are built inside the initialiser of c_, since bind needs the finished map. In the
// body setGrid has to come first, because the steps after it go through grid().
Frm_Monthly::Frm_Monthly(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "月次処理", context, parent), c_(bind(buildControls(kControls)))
{
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    kit::ApplyGridStyle(*grid());
    kit::FormLayout(*this);
    buildGrid();
    bindHandlers<Frm_Monthly>(kHandlers);
    kit::LoadGridWidths(*this, *grid());
}

Frm_Monthly::~Frm_Monthly() = default;

Frm_Monthly::Controls Frm_Monthly::bind(const kit::ControlMap& controls)
{
    return {.day = controls.get<QLineEdit>("edt_ShimeDate"),
            .view = controls.get<QPushButton>("sCmd_View"),
            .start = controls.get<QPushButton>("StartBTN")};
}

void Frm_Monthly::buildGrid()
{
    kit::BuildGridColumns<SupplierRow>(*grid(), kColumns, context());
    grid()->setColWidth(kMonthlyNo, kit::kNumberColumnTwips);
}

// Keeps both the number and the trimmed text. The number is used for the close and the text for
// the comparison in StartBTN_Click, so changing "5" to "05" asks for a new listing although the
// day is the same.
void Frm_Monthly::sCmd_View_Click()
{
    const std::string text = kit::TrimmedText(&c_.day);
    const std::int16_t day = LeadingDay(text);
    const std::int32_t rows = monthly_->GetMonthDatList(day);
    kit::GridFillActive = true;
    kit::FillGridFromResult(*grid(), kMonthlyCols - 1, {}, std::max(rows, 0), {}, 1);
    listedDay_ = day;
    listedText_ = text;
}

// The checks run from the cheapest input test to the right to close, and the question comes last,
// so the user is asked only when the close can really start.
void Frm_Monthly::StartBTN_Click()
{
    if (!c_.start.isEnabled()) return;
    const std::string text = kit::TrimmedText(&c_.day);
    if (text.empty()) return frame::WarningBox(kNoDay);
    if (grid()->rows() < 2) return frame::WarningBox(kNothingListed);
    // The suppliers are closed with the day they were listed for.
    if (!listedDay_ || text != listedText_) return frame::WarningBox(kDayChanged);
    // A close cannot be taken back: it is the administrators'.
    if (generalUser()) return frame::WarningBox(kNotAllowed);
    if (!frame::ConfirmBox(kAsk)) return;
    // The completion message depends on the result, but the lines after it run either way.
    if (closeListed()) frame::WarningBox(kCompleted);
    // One close per opening of the screen, however it ended.
    for (QWidget* w : std::initializer_list<QWidget*>{&c_.start, &c_.day, &c_.view}) w->setEnabled(false);
    grid()->setRows(1);
    listedDay_.reset();
}

// Returns true when no supplier failed and at least one was not refused. With three suppliers and
// one refused, the skipped one is named and the result is still true; with three refused, the
// result is false.
bool Frm_Monthly::closeListed()
{
    const Running running(*this);
    bool all = true;
    // Each supplier closes in its own transaction: a run stopped between
    // two leaves the first closed, and the next run passes over the closed
    // ones and closes the rest.
    std::string skipped;
    int refused = 0;
    for (int r = 1; r < grid()->rows(); ++r) {
        const std::string supplier = grid()->textMatrix(r, kMonthlyCode);
        // listedDay_ is known to hold a value here, because StartBTN_Click returns early without
        // one.
        const std::int32_t result = monthly_->AddMonthly(supplier, *listedDay_);
        if (result == kMonthlyRefused) {
            ++refused;
            skipped += "\n" + supplier + " " + grid()->textMatrix(r, kMonthlyName);
            // A refused supplier also passes over UpdateBase, unlike a failed one.
            continue;
        }
        // A failure was reported with what failed; the supplier's reorder
        // levels are refreshed all the same and the others still close.
        if (result != kMonthlyDone) all = false;
        monthly_->UpdateBase(supplier);
    }
    // rows() - 1 is the number of suppliers, as row 0 is the heading. When each of them was
    // refused, one general message replaces the list of names.
    if (refused > 0 && refused == grid()->rows() - 1) {
        frame::WarningBox(kAlreadyClosed);
        return false;
    }
    if (refused > 0) frame::WarningBox(kSkippedClosed + skipped);
    if (!all) frame::WarningBox(kNotCompleted);
    return all;
}

void Frm_Monthly::SCmd_Exit_Click()
{
    close();
}

}  // namespace closing
