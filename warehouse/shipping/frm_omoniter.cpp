#include "warehouse/shipping/frm_omoniter.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/records/record.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <unordered_map>

namespace shipping {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;

const kit::Handler<Frm_OMoniter> kHandlers[] = {
    {"Opt_Dest", &Frm_OMoniter::Opt_Dest_Click},
    {"Opt_Stock", &Frm_OMoniter::Opt_Stock_Click},
    {"SearchBTN", &Frm_OMoniter::SearchBTN_Click},
    {"SCmd_Exit", &Frm_OMoniter::SCmd_Exit_Click},
};

constexpr int kBarHeight = 600;
constexpr int kFilterHeight = 600;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "出庫作業進捗モニター", .rect = {60, 60, 3600, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Panel, .name = "OptFrame", .rect = {60, 90, 2400, 420}, .parent = "ItemCon"},
    {.kind = ControlKind::Option, .name = "Opt_Stock", .caption = "倉庫", .rect = {60, 60, 1080, 300}, .parent = "OptFrame"},
    {.kind = ControlKind::Option, .name = "Opt_Dest", .caption = "出庫先", .rect = {1200, 60, 1140, 300}, .parent = "OptFrame"},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "伝票番号：", .rect = {2580, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "txt_StartOrderNo", .rect = {3840, 120, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "-->", .rect = {5700, 150, 480, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "txt_EndOrderNo", .rect = {6240, 120, 1800, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "倉庫番号:", .rect = {8160, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight, .start = kit::StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "出庫先:", .rect = {8160, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "txt_StartStockNo", .rect = {9420, 120, 1500, 330}, .limit = 2, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "-->", .rect = {10980, 150, 480, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "txt_EndStockNo", .rect = {11520, 120, 1500, 330}, .limit = 2, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索", .rect = {13200, 60, 1200, 450}, .parent = "ItemCon"},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + kFilterHeight, 19245, 6045}, .anchor = {.right = true, .down = true, .rightGap = -45, .bottomGap = -45}},
};
// clang-format on

// The monitor's rows are counts; no record binds them.
struct MonitorRow {};

using Align = ui::CellAlign;
// clang-format off
constexpr kit::GridColumn<MonitorRow> kColumns[] = {
    {.id = kMonNo, .header = " No. ", .align = Align::Center},
    {.id = kMonOrder, .headerKey = "ORDERNO", .headerTail = "    ", .align = Align::Center},
    {.id = kMonStock, .header = "倉庫名称  "},
    {.id = kMonDest, .headerKey = "TXT_DEST", .headerTail = "   "},
    {.id = kMonLines, .header = "  指示件数", .align = Align::Right},
    {.id = kMonFinished, .header = "  完了件数", .align = Align::Right},
    {.id = kMonOpen, .header = "    残件数", .align = Align::Right},
    {.id = kMonShort, .header = "  欠品件数", .align = Align::Right},
    {.id = kMonFinishedShare, .header = "    完了率", .align = Align::Right},
    {.id = kMonInspected, .header = "検品完了件数", .align = Align::Right},
    {.id = kMonInspectedShare, .header = "検品完了率", .align = Align::Right},
};
// clang-format on
static_assert(std::size(kColumns) == kMonCols, "one column a monitor field");

// The fields of a result line that are added up for the totals row.
constexpr std::array<int, 5> kSummed = {kMonLines, kMonFinished, kMonOpen, kMonShort, kMonInspected};

// part of all as "66.67%", rounded half up; "0.00%" for no line.
std::string share(std::int64_t part, std::int64_t all)
{
    const std::int64_t hundredths = all > 0 ? (part * 20000 + all) / (2 * all) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%" PRId64 ".%02" PRId64 "%%", hundredths / 100, hundredths % 100);
    return text;
}

// The count a result field begins with; 0 for an empty field or one that
// is no number.
std::int64_t count(std::string_view field)
{
    std::int64_t n = 0;
    return std::from_chars(field.data(), field.data() + field.size(), n).ec == std::errc() ? n : 0;
}

// The tab-separated fields of a result line from the second column on,
// each without the blanks around it; a field the line lacks is empty.
void splitLine(std::string_view line, std::array<std::string_view, kMonCols>& fields)
{
    const auto trimmed = [](std::string_view f) {
        const std::size_t b = f.find_first_not_of(' ');
        return b == std::string_view::npos ? std::string_view() : f.substr(b, f.find_last_not_of(' ') - b + 1);
    };
    std::size_t start = 0;
    for (int c = kMonOrder; c < kMonCols; ++c) {
        if (start > line.size()) {
            fields[c] = {};
            continue;
        }
        const std::size_t tab = std::min(line.find('\t', start), line.size());
        fields[c] = trimmed(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

Frm_OMoniter::Frm_OMoniter(const kit::ScreenContext& context, QWidget* parent)
    : kit::MonitorScreen(kFormName, "出庫作業進捗モニター", context, {nullptr, nullptr, kRefreshSeconds}, parent),
      c_(bind(buildControls(kControls)))
{
    setGrid(&c_.grid);
    kit::ApplyUnstripedGridStyle(c_.grid);
    c_.grid.setRows(1);
    kit::FormLayout(*this);
    bindHandlers<Frm_OMoniter>(kHandlers);
    Opt_Dest_Click();
}

Frm_OMoniter::Controls Frm_OMoniter::bind(const kit::ControlMap& controls)
{
    return {
        .byStock = controls.get<QRadioButton>("Opt_Stock"),
        .byDest = controls.get<QRadioButton>("Opt_Dest"),
        .stockCaption = controls.get<QLabel>("Label3"),
        .destCaption = controls.get<QLabel>("Label4"),
        .startOrder = controls.get<QLineEdit>("txt_StartOrderNo"),
        .endOrder = controls.get<QLineEdit>("txt_EndOrderNo"),
        .startCode = controls.get<QLineEdit>("txt_StartStockNo"),
        .endCode = controls.get<QLineEdit>("txt_EndStockNo"),
        .grid = controls.get<ui::FlexGrid>("vsFG"),
    };
}

Frm_OMoniter::~Frm_OMoniter() = default;

bool Frm_OMoniter::stockMode() const
{
    return c_.byStock.isChecked();
}

void Frm_OMoniter::layoutGrid()
{
    ui::FlexGrid& g = c_.grid;
    kit::LayGridColumns<MonitorRow>(g, kColumns, context());
    g.setColHidden(kMonStock, !stockMode());
    g.setColHidden(kMonDest, stockMode());
    kit::LoadGridWidths(*this, g);
}

void Frm_OMoniter::chooseMode(bool stock)
{
    ui::FlexGrid& g = c_.grid;
    if (g.rows() > 1) g.setRows(1);
    (stock ? c_.byStock : c_.byDest).setChecked(true);
    layoutGrid();
    c_.stockCaption.setVisible(stock);
    c_.destCaption.setVisible(!stock);
    // A warehouse number has two characters; a destination code is as
    // long as the destination master's code.
    const int limit = stock ? 2 : static_cast<int>(records::ColumnBytes("t_dest", "code"));
    for (QLineEdit* box : {&c_.startCode, &c_.endCode}) box->setMaxLength(limit);
    pauseRefresh();
}

void Frm_OMoniter::Opt_Dest_Click()
{
    chooseMode(false);
}

void Frm_OMoniter::Opt_Stock_Click()
{
    chooseMode(true);
}

void Frm_OMoniter::SearchBTN_Click()
{
    goodsout::Cls_Output& o = *output_;
    const auto text = [](const QLineEdit& box) { return box.text().toStdString(); };
    o.StartOrderNo = text(c_.startOrder);
    o.EndOrderNo = text(c_.endOrder);
    const bool stock = stockMode();
    o.StartStockNo = stock ? text(c_.startCode) : "";
    o.EndStockNo = stock ? text(c_.endCode) : "";
    o.StartDestCode = stock ? "" : text(c_.startCode);
    o.EndDestCode = stock ? "" : text(c_.endCode);
    refreshNow();
}

void Frm_OMoniter::fill()
{
    ui::FlexGrid& g = c_.grid;
    // The views hear of the refresh once, when the grid is filled.
    g.setRedraw(false);
    g.setRows(1);
    const std::int32_t found = output_->GetODayNumRepo(false, true, stockMode());
    // The whole result is read before the grid is filled.
    const std::vector<std::string> lines =
        found > 0 ? frame::QueryResultLines(frame::program().paths.queryResultFile) : std::vector<std::string>{};
    if (!lines.empty()) {
        std::array<std::int64_t, kMonCols> sums{};
        g.setRows(static_cast<int>(lines.size()) + 2);
        // Orders, names, counts and shares repeat down the list: each text
        // is made once and shared by its cells. Most repeat the row above
        // (an order's rows, the warehouse column of the destination view),
        // which is looked at first.
        std::unordered_map<std::string_view, QString> texts;
        const auto shared = [&texts](std::string_view field) -> const QString& {
            auto [at, added] = texts.try_emplace(field);
            if (added) at->second = QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
            return at->second;
        };
        std::array<std::string_view, kMonCols> fields, above;
        std::array<const QString*, kMonCols> aboveText{};
        int r = 1;
        for (const std::string& line : lines) {
            splitLine(line, fields);
            g.setTextMatrix(r, kMonNo, std::to_string(r));
            for (int c = kMonOrder; c < kMonCols; ++c) {
                if (!aboveText[c] || fields[c] != above[c]) {
                    aboveText[c] = &shared(fields[c]);
                    above[c] = fields[c];
                }
                g.setSharedText(r, c, *aboveText[c]);
            }
            for (const int c : kSummed) sums[c] += count(fields[c]);
            ++r;
        }
        g.setTextMatrix(r, kMonNo, std::to_string(r));
        g.setTextMatrix(r, kMonOrder, "合計");
        for (const int c : kSummed) g.setTextMatrix(r, c, std::to_string(sums[c]));
        g.setTextMatrix(r, kMonFinishedShare, share(sums[kMonFinished], sums[kMonLines]));
        g.setTextMatrix(r, kMonInspectedShare, share(sums[kMonInspected], sums[kMonLines]));
    }
    g.setRedraw(true);
    if (!lines.empty()) g.setRow(1);
}

void Frm_OMoniter::SCmd_Exit_Click()
{
    pauseRefresh();
    close();
}

}  // namespace shipping
