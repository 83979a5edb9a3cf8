/*
 * Turns a form name into the function that builds its screen. Lookups go first to the map from
 * added(), which holds the hidden windows and whatever registerScreen put there, and then to the
 * map built once from kScreens, so a registered factory takes the place of a table row. Screens
 * that need the main window, the backup script or the shared daily-close objects have their own
 * make function, which hands these over before the widget is constructed. A lookup with a mode
 * also asks the row whether the screen opens in that mode.
 */
#include "warehouse/mainwindow/screens.h"

#include "warehouse/closing/screens/frm_dayprocess.h"
#include "warehouse/closing/screens/frm_dayrepo.h"
#include "warehouse/closing/screens/frm_historyindex.h"
#include "warehouse/closing/screens/frm_monthly.h"
#include "warehouse/closing/screens/month_report.h"
#include "warehouse/exchange/day_close.h"
#include "warehouse/goodsin/frm_ifact.h"
#include "warehouse/goodsin/frm_imoniter.h"
#include "warehouse/goodsin/frm_iplan.h"
#include "warehouse/goodsin/frm_iplanfact.h"
#include "warehouse/goodsin/frm_isearch.h"
#include "warehouse/goodsout/frm_lfact.h"
#include "warehouse/goodsout/frm_ofact.h"
#include "warehouse/goodsout/frm_osearch.h"
#include "warehouse/production/screens/frm_hmoniter.h"
#include "warehouse/production/screens/frm_hplan.h"
#include "warehouse/production/screens/frm_hsearch.h"
#include "warehouse/production/screens/frm_pplan.h"
#include "warehouse/goodsout/frm_oplan.h"
#include "warehouse/goodsout/frm_oplanfact.h"
#include "warehouse/import/screens/frm_ioswitch.h"
#include "warehouse/mainwindow/frm_sys.h"
#include "warehouse/mainwindow/maintenance.h"
#include "warehouse/production/combination.h"
#include "warehouse/masters/screens/master_screens.h"
#include "warehouse/parts/screens/frm_itemgrid.h"
#include "warehouse/products/screens/product_screens.h"
#include "warehouse/products/screens/recipe_screens.h"
#include "warehouse/settings/frm_set.h"
#include "warehouse/settings/frm_syscfg.h"
#include "warehouse/shipping/frm_allowance.h"
#include "warehouse/shipping/frm_omng.h"
#include "warehouse/shipping/frm_omoniter.h"
#include "warehouse/stock/frm_cellmove.h"
#include "warehouse/stock/frm_instock.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/stocktaking/frm_checkfact1.h"
#include "warehouse/stocktaking/frm_checkplan1.h"
#include "warehouse/stocktaking/frm_csearch.h"
#include "warehouse/stocktaking/frm_diff.h"
#include "warehouse/stores/screens/stores_screens.h"
#include "warehouse/unattended/screens/frm_autoplan.h"
#include "warehouse/unattended/screens/frm_factget.h"

#include <map>

namespace mainwindow {
namespace {

// A row whose third member is left out has a null opens and is found with whatever mode is asked
// for.
struct ScreenRow {
    const char* form;
    QWidget* (*make)(const ScreenContext&);
    // The modes the screen opens in so far; null: every mode.
    bool (*opens)(std::int16_t mode) = nullptr;
};

// Gives each screen class a plain function of the one signature that ScreenRow::make can point to.
// The class needs a constructor taking the context and must derive from QWidget; the caller
// receives the bare pointer from new.
template <class Screen>
QWidget* make(const ScreenContext& context)
{
    return new Screen(context);
}

// The program's stocktaking lines as the daily close copies and empties
// them and lists their differences, one object for the program's life.
stocktaking::Cls_Check& dayCloseStocktaking()
{
    // The order of these statics matters: the adapter is built from check, so check has to come
    // first, and being destroyed in reverse order it also outlives the adapter.
    static stocktaking::Cls_Check check;
    static exchange::StocktakingOf<stocktaking::Cls_Check> close(check);
    // The registration sits in the initializer of a static so that it runs at the first call and
    // not again; the flag itself carries no information. Later calls just return the object.
    static const bool used = (exchange::UseStocktakingForDayClose(close), true);
    (void)used;
    return check;
}

// The program's mixing lines as the daily close exports, copies and clears
// their finished batches, one object for the program's life.
void dayCloseMixing()
{
    // Same pattern as dayCloseStocktaking, but nothing is returned, because the callers here need
    // the registration and not the object.
    static production::Cls_Combination combination;
    static exchange::MixingOf<production::Cls_Combination> cycle(combination);
    static const bool used = (exchange::UseMixingForDayClose(cycle), true);
    (void)used;
}

// The daily close with what it needs of the main window.
QWidget* makeDayProcess(const ScreenContext& context)
{
    // Both calls come before the screen is built, so the close finds its stocktaking and mixing
    // objects registered. When the scheduler window was made earlier they change nothing.
    dayCloseStocktaking();
    dayCloseMixing();
    // The host is set on each opening, before the constructor runs. The main window is given as a
    // function and not as a pointer, so it is looked up when the close asks for it.
    // runBackupAndWait blocks until the script ends and returns its exit code, or -1 when it could
    // not start or crashed.
    closing::SetDayCloseHost({.mainWindow = [] { return static_cast<QWidget*>(Frm_sys::instance()); },
                              .pauseTriggerTick = &Frm_sys::pauseTickService,
                              .runBackup = &runBackupAndWait,
                              .stocktakingDifferences = [] { return dayCloseStocktaking().GetDiffDataForOutPut(); }});
    return new closing::Frm_DayProcess(context);
}

// The hidden scheduler window, whose jobs disable the main window, hold
// its print-trigger tick and back up through its script; the close it
// runs works on the program's stocktaking and mixing objects.
QWidget* makeAutoPlan(const ScreenContext& context)
{
    dayCloseStocktaking();
    dayCloseMixing();
    // The same window, tick and backup functions as for the daily close, but set on the
    // scheduler's own host, which gets no list of stocktaking differences.
    unattended::SetAutoPlanHost({.mainWindow = [] { return static_cast<QWidget*>(Frm_sys::instance()); },
                                 .pauseTriggerTick = &Frm_sys::pauseTickService,
                                 .runBackup = &runBackupAndWait});
    return new unattended::Frm_AutoPlan(context);
}

// The monthly close, which disables the main window while it runs.
QWidget* makeMonthly(const ScreenContext& context)
{
    // Set before the screen exists, so that its constructor could already use it.
    closing::SetMonthlyCloseHost([] { return static_cast<QWidget*>(Frm_sys::instance()); });
    return new closing::Frm_Monthly(context);
}

// The production order screen, whose expansion writes its mixing lines
// through the program's mixing records.
QWidget* makePPlan(const ScreenContext& context)
{
    // Each call of the factory makes a new record object owned by the caller, unlike the single
    // shared one that dayCloseMixing registers for the daily close.
    production::SetMixingLinesFactory([] { return std::make_unique<production::Cls_Combination>(); });
    return new production::Frm_PPlan(context);
}

// The receive screen with what it needs of the main window.
QWidget* makeIOSwitch(const ScreenContext& context)
{
    hostimport::SetReceiveHost({.mainWindow = [] { return static_cast<QWidget*>(Frm_sys::instance()); }});
    return new hostimport::Frm_IOSwitch(context);
}

// One row per screen that exists, by form name.
const ScreenRow kScreens[] = {
    {stock::Frm_InStock::kFormName, &make<stock::Frm_InStock>},
    {stock::Frm_CellMove::kFormName, &make<stock::Frm_CellMove>},
    {stocktaking::Frm_Diff::kFormName, &make<stocktaking::Frm_Diff>},
    {stocktaking::Frm_CheckFact1::kFormName, &make<stocktaking::Frm_CheckFact1>},
    {stocktaking::Frm_CheckPlan1::kFormName, &make<stocktaking::Frm_CheckPlan1>},
    {stocktaking::Frm_CSearch::kFormName, &make<stocktaking::Frm_CSearch>},
    {goodsin::Frm_IPlan::kFormName, &make<goodsin::Frm_IPlan>},
    {goodsin::Frm_IFact::kFormName, &make<goodsin::Frm_IFact>},
    {goodsin::Frm_IPlanFact::kFormName, &make<goodsin::Frm_IPlanFact>},
    {goodsin::Frm_ISearch::kFormName, &make<goodsin::Frm_ISearch>},
    {goodsin::Frm_IMoniter::kFormName, &make<goodsin::Frm_IMoniter>},
    {goodsout::Frm_OPlan::kFormName, &make<goodsout::Frm_OPlan>},
    {goodsout::Frm_OPlanFact::kFormName, &make<goodsout::Frm_OPlanFact>},
    {goodsout::Frm_LFact::kFormName, &make<goodsout::Frm_LFact>},
    {goodsout::Frm_OFact::kFormName, &make<goodsout::Frm_OFact>},
    {goodsout::Frm_OSearch::kFormName, &make<goodsout::Frm_OSearch>},
    {production::Frm_PPlan::kFormName, &makePPlan},
    {production::Frm_HPlan::kFormName, &make<production::Frm_HPlan>},
    {production::Frm_HMoniter::kFormName, &make<production::Frm_HMoniter>},
    {production::Frm_HSearch::kFormName, &make<production::Frm_HSearch>},
    {parts::screens::Frm_ItemGrid::kFormName, &make<parts::screens::Frm_ItemGrid>},
    {products::screens::kProductGrid, &products::screens::OpenProductGrid, &products::screens::ProductGridModeBuilt},
    {products::screens::kGoodsClassGrid, &products::screens::OpenGoodsClassGrid,
     &products::screens::ProductGridModeBuilt},
    {products::screens::Frm_RelationGrid::kFormName, &make<products::screens::Frm_RelationGrid>},
    {masters::screens::kUnitGrid, &masters::screens::OpenMaster<masters::screens::kUnitGrid>},
    {masters::screens::kClassGrid, &masters::screens::OpenMaster<masters::screens::kClassGrid>},
    {masters::screens::kDeptGrid, &masters::screens::OpenMaster<masters::screens::kDeptGrid>},
    {masters::screens::kSupplyGrid, &masters::screens::OpenMaster<masters::screens::kSupplyGrid>},
    {masters::screens::kDestGrid, &masters::screens::OpenMaster<masters::screens::kDestGrid>},
    {masters::screens::kReasonGrid, &masters::screens::OpenMaster<masters::screens::kReasonGrid>},
    {masters::screens::kUserGrid, &masters::screens::OpenMaster<masters::screens::kUserGrid>},
    {stores::screens::kStockGrid, &stores::screens::OpenStockGrid},
    {stores::screens::kCellGrid, &stores::screens::OpenCellGrid},
    {closing::Frm_DayProcess::kFormName, &makeDayProcess},
    {closing::Frm_IDayRepo::kFormName, &make<closing::Frm_IDayRepo>},
    {closing::Frm_ODayRepo::kFormName, &make<closing::Frm_ODayRepo>},
    {closing::Frm_HistoryIndex::kFormName, &make<closing::Frm_HistoryIndex>},
    {closing::Frm_Monthly::kFormName, &makeMonthly},
    {closing::Frm_ZaikoSu_Report::kFormName, &make<closing::Frm_ZaikoSu_Report>},
    {closing::Frm_CaseTotal::kFormName, &make<closing::Frm_CaseTotal>},
    {hostimport::Frm_IOSwitch::kFormName, &makeIOSwitch, &hostimport::ReceiveModeBuilt},
    {shipping::Frm_OMoniter::kFormName, &make<shipping::Frm_OMoniter>},
    {shipping::Frm_Allowance::kFormName, &make<shipping::Frm_Allowance>},
    {shipping::Frm_OMng::kFormName, &make<shipping::Frm_OMng>},
    {settings::Frm_SysCfg::kFormName, &make<settings::Frm_SysCfg>},
    {settings::Frm_Set::kFormName, &make<settings::Frm_Set>, &settings::LayoutModeBuilt},
};

// Returns the row itself, because the mode test in opens is not copied into the map of table(). A
// null form name is skipped first, since comparing it with a string_view would read through a null
// pointer.
const ScreenRow* rowOf(std::string_view form)
{
    for (const ScreenRow& row : kScreens)
        if (row.form && form == row.form) return &row;
    return nullptr;
}

std::map<std::string, ScreenFactory, std::less<>>& added()
{
    // The hidden windows stand beside the table, whose rows are the screens
    // a clerk opens.
    static std::map<std::string, ScreenFactory, std::less<>> screens = {
        {unattended::Frm_AutoPlan::kFormName, &makeAutoPlan},
        {unattended::Frm_FactGet::kFormName,
         [](const ScreenContext& context) -> QWidget* { return new unattended::Frm_FactGet(context); }},
    };
    // Being a function-local static, the map is filled at its first use, so it is ready even for a
    // registration made during program start. The transparent comparison std::less<> lets a
    // string_view be looked up without making a string.
    return screens;
}

std::map<std::string, ScreenFactory, std::less<>>& table()
{
    static std::map<std::string, ScreenFactory, std::less<>> screens = [] {
        std::map<std::string, ScreenFactory, std::less<>> m;
        // emplace keeps the first of two rows with the same form, which agrees with rowOf, where
        // the first match wins as well.
        for (const ScreenRow& row : kScreens)
            if (row.form) m.emplace(row.form, row.make);
        return m;
    }();
    return screens;
}

}  // namespace

// The pointer leads into a map entry. It stays valid while other forms are registered, and
// registering the same form again changes the factory behind it, but it dangles once
// registerScreen removes that form, so it should not be kept across such a call. An unknown form
// gives null.
const ScreenFactory* findScreen(std::string_view form)
{
    if (auto it = added().find(form); it != added().end()) return &it->second;
    if (auto it = table().find(form); it != table().end()) return &it->second;
    return nullptr;
}

const ScreenFactory* findScreen(std::string_view form, std::int16_t mode)
{
    // An added factory is returned whatever the mode, so replacing a screen also lifts the mode
    // limit of its table row.
    if (auto it = added().find(form); it != added().end()) return &it->second;
    const ScreenRow* row = rowOf(form);
    // Null here means that the screen exists but does not open in this mode; the caller cannot
    // tell this from an unknown form, for which row is null and the lookup below fails. Frm_Set,
    // for example, passes when LayoutModeBuilt accepts the mode, while Frm_InStock has no test and
    // goes straight on.
    if (row && row->opens && !row->opens(mode)) return nullptr;
    return findScreen(form);
}

// Lists the table rows in their order; hidden windows and forms known through registerScreen alone
// are not among them.
std::vector<std::string> screenForms()
{
    std::vector<std::string> forms;
    for (const ScreenRow& row : kScreens)
        if (row.form) forms.emplace_back(row.form);
    return forms;
}

// A non-empty factory adds the form or replaces an earlier registration. An empty one removes it:
// a form that also has a table row then falls back to that row, mode test included, while a hidden
// window is gone for the rest of the run, because the starting content of added() is not built
// again. Removing an unknown form does nothing.
void registerScreen(const std::string& form, ScreenFactory make)
{
    if (make)
        added()[form] = std::move(make);
    else
        added().erase(form);
}

}  // namespace mainwindow
