#include "designer/frame.h"
#include "platform/paths.h"

#include "common/yvlib.h"
#include "designer/engine_conditions.h"
#include "designer/object_list.h"
#include "designer/settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

namespace designer {

namespace {

constexpr std::uint16_t kMsgSaveChanges = 50000, kMsgOverwrite = 50002;
constexpr int kYes = 6, kNo = 7, kCancel = 2;

using F = Frame;
using E = Enabled;
using M = Menu;

// Parts of the designer that later work brings.
constexpr const char* kConditionDialog = "the print-condition dialog";
constexpr const char* kPrinting = "printing and feeding from the designer";
constexpr const char* kObjectList = "the object list";
constexpr const char* kGestures = "the canvas gestures";
constexpr const char* kLanguages = "the language menu";

// clang-format off
constexpr std::array kCommands{
    CommandRow{2022, 2022, M::File, "&New", "Ctrl+N", &F::cmdNew, E::Always, nullptr},
    CommandRow{2023, 2023, M::File, "&Open...", "Ctrl+O", &F::cmdOpen, E::Always, nullptr},
    CommandRow{2024, 2024, M::File, "&Save", "Ctrl+S", &F::cmdSave, E::Always, nullptr},
    CommandRow{2025, 2025, M::File, "Save &as...", nullptr, &F::cmdSaveAs, E::Always, nullptr},
    CommandRow{2031, 2035, M::File, "Recent format %d", nullptr, &F::cmdRecent, E::Always, nullptr},
    CommandRow{2061, 2061, M::File, "Format &password...", nullptr, &F::cmdPassword, E::Always, nullptr},
    CommandRow{2029, 2029, M::File, "E&xit", nullptr, &F::cmdExit, E::Always, nullptr},
    CommandRow{2036, 2036, M::Edit, "&Undo", "Ctrl+Z", &F::cmdUndo, E::Undo, nullptr},
    CommandRow{2037, 2037, M::Edit, "&Redo", "Ctrl+Y", &F::cmdRedo, E::Redo, nullptr},
    CommandRow{2041, 2041, M::Edit, "Cu&t", "Ctrl+X", &F::cmdCut, E::Always, nullptr},
    CommandRow{2042, 2042, M::Edit, "&Copy", "Ctrl+C", &F::cmdCopy, E::Always, nullptr},
    CommandRow{2043, 2043, M::Edit, "&Paste", "Ctrl+V", &F::cmdPaste, E::Paste, nullptr},
    CommandRow{2109, 2109, M::Edit, "Paste &image", nullptr, &F::cmdPasteImage, E::Always, nullptr},
    CommandRow{2822, 2822, M::Edit, "&Delete", "Del", &F::cmdDelete, E::Always, nullptr},
    CommandRow{2111, 2111, M::Edit, "Select &all", "Ctrl+A", &F::cmdSelectAll, E::Always, nullptr},
    CommandRow{2110, 2110, M::Edit, "Select by &rectangle", nullptr, &F::cmdAreaSelection, E::Always, nullptr},
    CommandRow{2044, 2044, M::Edit, "&Move to row...", nullptr, &F::cmdMove, E::Always, nullptr},
    CommandRow{2108, 2108, M::Edit, "&Insert mode", "Ins", &F::cmdInsertMode, E::Always, nullptr},
    CommandRow{2130, 2130, M::Edit, "&First object", "Ctrl+Home", &F::cmdFirst, E::Always, nullptr},
    CommandRow{2131, 2131, M::Edit, "&Last object", "Ctrl+End", &F::cmdLast, E::Always, nullptr},
    CommandRow{2132, 2132, M::Edit, "&Jump to object...", nullptr, &F::cmdLater, E::Always, kObjectList},
    CommandRow{2105, 2105, M::View, "Zoom to &fit", nullptr, &F::cmdZoomFit, E::Always, nullptr},
    CommandRow{2170, 2176, M::View, "Zoom step %d", nullptr, &F::cmdZoomStep, E::Always, nullptr},
    CommandRow{2858, 2858, M::View, "Zoom &in", "Ctrl++", &F::cmdZoomIn, E::ZoomIn, nullptr},
    CommandRow{2859, 2859, M::View, "Zoom &out", "Ctrl+-", &F::cmdZoomOut, E::ZoomOut, nullptr},
    CommandRow{2100, 2100, M::View, "&Main label", nullptr, &F::cmdShowLabelPart, E::Always, nullptr},
    CommandRow{2101, 2101, M::View, "I&nserted label", nullptr, &F::cmdShowLabelPart, E::Inserted, nullptr},
    CommandRow{2815, 2815, M::View, "&Switch main / inserted label", nullptr, &F::cmdShowLabelPart, E::Inserted, nullptr},
    CommandRow{2103, 2103, M::View, "Show &non-printing objects", nullptr, &F::cmdNonPrinting, E::Always, nullptr},
    CommandRow{2150, 2169, M::View, "Language %d", nullptr, &F::cmdLater, E::Always, kLanguages},
    CommandRow{2112, 2121, M::Layout, "Align %d", nullptr, &F::cmdAlign, E::Always, nullptr},
    CommandRow{2122, 2123, M::Layout, "Mirror %d", nullptr, &F::cmdMirror, E::Always, nullptr},
    CommandRow{2096, 2098, M::Layout, "Turn format %d", nullptr, &F::cmdRotate, E::Always, nullptr},
    CommandRow{2124, 2124, M::Layout, "Label &layout...", nullptr, &F::LayoutDlgFnV, E::Always, nullptr},
    CommandRow{2125, 2125, M::Layout, "&Database link...", nullptr, &F::DatabaseDlgFnV, E::Always, nullptr},
    CommandRow{2129, 2129, M::Layout, "&Grid...", nullptr, &F::GridDlgFnV, E::Always, nullptr},
    CommandRow{2003, 2003, M::Layout, "Print &method...", nullptr, &F::FmtMethodDlgFnV, E::Always, nullptr},
    CommandRow{2004, 2004, M::Layout, "Format &counters...", nullptr, &F::FmtCntDlgFnV, E::Always, nullptr},
    CommandRow{2451, 2472, M::Object, "New object of kind %d", nullptr, &F::cmdNewObject, E::Always, nullptr},
    CommandRow{2474, 2478, M::Object, "New object of kind %d", nullptr, &F::cmdNewObject, E::Always, nullptr},
    CommandRow{2481, 2481, M::Object, "New inserted label", nullptr, &F::cmdNewObject, E::Always, nullptr},
    CommandRow{2002, 2002, M::Print, "Print &condition...", nullptr, &F::cmdLater, E::Always, kConditionDialog},
    CommandRow{2080, 2080, M::Print, "&Print", "Ctrl+P", &F::cmdLater, E::Idle, kPrinting},
    CommandRow{2089, 2089, M::Print, "&Feed one label", nullptr, &F::cmdLater, E::Idle, kPrinting},
    CommandRow{2010, 2013, M::Print, "Outside tool %d", nullptr, &F::cmdTool, E::Always, nullptr},
    CommandRow{2064, 2064, M::Print, "Outside tool 5", nullptr, &F::cmdTool, E::Always, nullptr},
    CommandRow{2014, 2014, M::Help, "&Contents", "F1", &F::cmdHelp, E::Always, nullptr},
    CommandRow{2015, 2015, M::Help, "How to use &help", nullptr, &F::cmdHelp, E::Always, nullptr},
    CommandRow{2016, 2016, M::Help, "&About", nullptr, &F::cmdAbout, E::Always, nullptr},
    // Keys without a menu entry of their own.
    CommandRow{2876, 2883, M::None, "Move or size by one step", nullptr, &F::cmdLater, E::Always, kGestures},
};
// clang-format on

// The second command of an action (pop-up menus, tool buttons): its own id
// and caption, everything else from the command it repeats.
struct SecondId {
    int id;
    int same;
    const char* caption;
};
// clang-format off
constexpr std::array kSecondIds{
    SecondId{2801, 2023, "Open"},
    SecondId{2802, 2024, "Save"},
    SecondId{2803, 2025, "Save as"},
    SecondId{2810, 2014, "Help"},
    SecondId{2816, 2041, "Cut"},
    SecondId{2817, 2042, "Copy"},
    SecondId{2818, 2043, "Paste"},
    SecondId{2853, 2004, "Format counters"},
    SecondId{2854, 2080, "Print"},
    SecondId{2861, 2089, "Feed one label"},
    SecondId{2867, 2130, "First object"},
    SecondId{2868, 2131, "Last object"},
    SecondId{2870, 2124, "Label layout"},
    SecondId{2871, 2125, "Database link"},
    SecondId{2873, 2132, "Jump to object"},
    SecondId{2874, 2108, "Insert mode"},
    SecondId{2875, 2002, "Print condition"},
    SecondId{2884, 2111, "Select all"},
    SecondId{3030, 2022, "New"},
    SecondId{3031, 2023, "Open"},
    SecondId{3032, 2024, "Save"},
    SecondId{3033, 2036, "Undo"},
    SecondId{3034, 2037, "Redo"},
    SecondId{3035, 2041, "Cut"},
    SecondId{3036, 2042, "Copy"},
    SecondId{3037, 2043, "Paste"},
    SecondId{3038, 2859, "Zoom out"},
    SecondId{3039, 2858, "Zoom in"},
    SecondId{3040, 2131, "Last object"},
    SecondId{3041, 2130, "First object"},
    SecondId{3042, 2132, "Jump to object"},
    SecondId{3043, 2815, "Main / inserted label"},
    SecondId{3044, 2014, "Help"},
    SecondId{3045, 2029, "Exit"},
    SecondId{3046, 2080, "Print"},
    SecondId{3047, 2108, "Insert mode"},
    SecondId{3048, 2110, "Select by rectangle"},
    SecondId{3049, 2089, "Feed one label"},
};
// clang-format on

constexpr auto kAllCommands = [] {
    std::array<CommandRow, kCommands.size() + kSecondIds.size()> all{};
    std::size_t n = 0;
    for (const CommandRow& row : kCommands) all[n++] = row;
    for (const SecondId& second : kSecondIds)
        for (const CommandRow& row : kCommands)
            if (row.first <= second.same && second.same <= row.last) {
                all[n] = row;
                all[n].first = all[n].last = second.id;
                all[n].menu = M::None;
                all[n].caption = second.caption;
                all[n].accelerator = nullptr;
                ++n;
            }
    if (n != all.size()) throw "a second id names no command";
    return all;
}();

// The "Tool Path" key of each outside-tool command.
const char* toolKey(int id)
{
    switch (id) {
        case 2010:
            return "Dbs";
        case 2011:
            return "Img";
        case 2012:
            return "Bth";
        case 2013:
            return "RDB";
        default:
            return "Prt";
    }
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::span<const CommandRow> commandTable()
{
    return kAllCommands;
}

const CommandRow* findCommand(int id)
{
    for (const CommandRow& row : kAllCommands)
        if (row.first <= id && id <= row.last) return &row;
    return nullptr;
}

int repeatedCommand(int id)
{
    for (const SecondId& second : kSecondIds)
        if (second.id == id) return second.same;
    return id;
}

std::optional<std::filesystem::path> formatArgument(const std::string& argument)
{
    if (argument.size() <= 2) return std::nullopt;
    if (!sameIgnoringCase(argument.substr(argument.size() - 3), "fmt")) return std::nullopt;
    return std::filesystem::path(argument);
}

std::string executePath(const std::string& command)
{
    return command.size() > 5 ? command.substr(5) : std::string();
}

Frame::Frame(labelformat::FormatMessages& messages, labelformat::PrintConditionSource& conditions, FrameHost& host,
             DialogSeam& dialogs)
    : messages_(messages),
      host_(host),
      doc_(messages, conditions, *this),
      w_(doc_),
      undo_(w_, messages),
      edit_(w_, messages, dialogs)
{
    w_.screens = this;
    ready_ = true;
}

Frame::~Frame() = default;

bool Frame::start(const std::optional<std::filesystem::path>& format)
{
    const bool undoOk = undo_.CreateUndoFileFnSW() == 0;
    started_ = true;
    recent_.LoadMruFormatsFnV();
    host_.recentFormatsChanged(recent_.BuildMruMenuFnV());
    if (!format || !openPath(*format)) {
        doc_.NewFormatFnV();
        host_.setTitle({});
    }
    host_.commandsChanged();
    return undoOk;
}

void Frame::FmtCommandFnV(int id)
{
    const CommandRow* row = findCommand(id);
    if (!row || !enabled(id)) return;
    (this->*row->action)(id);
    host_.commandsChanged();
}

bool Frame::enabled(int id) const
{
    const CommandRow* row = findCommand(id);
    if (!row) return false;
    switch (row->enabled) {
        case E::Always:
            return true;
        case E::Undo:
            return undo_.canUndo();
        case E::Redo:
            return undo_.canRedo();
        case E::Paste:
            return undo_.canPaste();
        case E::ZoomIn:
            return zoomMarks(w_).zoomInEnabled;
        case E::ZoomOut:
            return zoomMarks(w_).zoomOutEnabled;
        case E::Idle:
            return !printing_;
        case E::Inserted:
            return doc_.header().insertedLabelRow >= 0;
        case E::Never:
            return false;
    }
    return false;
}

bool Frame::checked(int id) const
{
    if (id == 2108) return doc_.insertMode();
    if (id == 2103) return nonPrinting_;
    if (id == 2122) return UpdateMirrorMenuFnV(w_).leftRight;
    if (id == 2123) return UpdateMirrorMenuFnV(w_).upsideDown;
    if (id == kJumpMainLabel) return !showsInsertedLabel(doc_);
    if (id == kZoomFitCommand || (id >= kZoomFirstCommand && id < kZoomFirstCommand + 7))
        return zoomMarks(w_).checkedCommand == id;
    return false;
}

int Frame::SaveIfChangedFnSW(int force)
{
    if (!doc_.changed() && force != 1) return 0;
    if (force != 1) {
        // The question names the format it is about; a new one has no name yet.
        const int answer = messages_.confirm(kMsgSaveChanges, doc_.path().string(), 1);
        if (answer == kCancel || (answer != kYes && answer != kNo)) return -1;
        if (answer == kNo) return 0;
    }
    if (doc_.path().empty()) {
        auto name = host_.askSaveName(dialogFolder());
        if (!name) return -1;
        if (!saveTo(*name)) return -1;
        host_.setTitle(*name);
        return 0;
    }
    return saveTo(doc_.path()) ? 0 : -1;
}

bool Frame::openPath(const std::filesystem::path& path)
{
    if (doc_.OpenFormatFileFnSW(path) != 0) return false;
    lastFolder_ = path.parent_path();
    host_.setTitle(doc_.path());
    addRecent(path);
    return true;
}

bool Frame::saveTo(const std::filesystem::path& path)
{
    if (doc_.SaveFormatFileFnSW(path) != 0) return false;
    lastFolder_ = path.parent_path();
    addRecent(path);
    return true;
}

// The settings file keeps the list as it changes, and the menu shows it.
void Frame::recentChanged()
{
    recent_.SaveMruFormatsFnV();
    host_.recentFormatsChanged(recent_.BuildMruMenuFnV());
}

void Frame::addRecent(const std::filesystem::path& path)
{
    recent_.AddMruFormatFnV(path.string());
    recentChanged();
}

void Frame::cmdAreaSelection(int)
{
    host_.startAreaSelection();
}

void Frame::cmdRecent(int id)
{
    const std::string path = recent_.GetMruFormatNameFnPUB(id);
    if (path.empty() || SaveIfChangedFnSW(0) == -1) return;
    // A format that no longer opens leaves the list.
    if (openPath(path)) return;
    if (recent_.RemoveMruFormatFnSW(id) == 0) recentChanged();
}

// Where a file dialog starts without a file of its own: the folder last
// opened from or saved to, else the installation's format folder beside
// the programs' one.
std::filesystem::path Frame::dialogFolder() const
{
    if (!lastFolder_.empty()) return lastFolder_;
    static int marker;
    const std::filesystem::path formats = platform::paths::moduleFolder(&marker).parent_path() / "Rft";
    std::error_code ec;
    return std::filesystem::is_directory(formats, ec) ? formats : std::filesystem::path();
}

void Frame::execute(const std::string& command)
{
    const std::string path = executePath(command);
    if (path.empty()) return;
    if (sameIgnoringCase(path, doc_.path().string())) return;
    if (SaveIfChangedFnSW(0) == -1) return;
    openPath(path);
    host_.commandsChanged();
}

void Frame::dropped(const std::filesystem::path& path)
{
    if (SaveIfChangedFnSW(0) == -1) return;
    openPath(path);
    host_.commandsChanged();
}

// ---- Observer -----------------------------------------------------------------

void Frame::documentReplaced()
{
    if (!ready_) return;
    std::fill(w_.shapes.begin(), w_.shapes.end(), CanvasShapeRec{});
    w_.labelSizeFromSheet();
    edit_.resetWorkingCopies();
    const std::uint8_t zoom = doc_.header().zoom;
    SetZoomFnV(w_, 0, zoom ? zoom / 100.0 : 0.0, host_.canvasClient());
    zoomChanged();
}

void Frame::objectsChanged()
{
    if (!ready_) return;
    host_.redrawLabel();
    host_.commandsChanged();
}

void Frame::changedMark(bool) {}

void Frame::undoStep()
{
    if (ready_ && started_) undo_.PushUndoFnV();
}

void Frame::undoReset()
{
    if (!ready_) return;
    undo_.ResetUndoFnV();
}

void Frame::conditionChanged(const labelformat::PrintConditionBytes& c)
{
    if (!ready_) return;
    if (const std::uint16_t density = printerHeadDensity(c)) w_.density = density;
    // A copy of the engine's rule: ColorFlag 2 always, 0 for the Windows
    // printer types 128 and 271, 1 never.
    const int flag = GetPrivateProfileInt("System Data", "ColorFlag", 0, MQLGetIniFileName());
    w_.colourOutput = flag == 2 || (flag == 0 && (c.printerType == 128 || c.printerType == 271));
    w_.labelSizeFromSheet();
}

void Frame::zoomChanged()
{
    rulers_.build(w_);
    const ClientSize client = host_.canvasClient();
    SetCanvasScrollRangeFnV(w_, {.width = client.cx, .height = client.cy});
    host_.redrawLabel();
}

// ---- Actions --------------------------------------------------------------------

void Frame::cmdNew(int)
{
    if (SaveIfChangedFnSW(0) == -1) return;
    doc_.NewFormatFnV();
    host_.setTitle({});
}

void Frame::cmdOpen(int)
{
    if (SaveIfChangedFnSW(0) == -1) return;
    std::filesystem::path proposed = doc_.path();
    if (proposed.empty()) {
        char buffer[256] = {};
        GetPrivateProfileString("MRU Format List", "FILE1", "", buffer, sizeof buffer, MQLGetIniFileName());
        proposed = buffer[0] ? std::filesystem::path(buffer) : dialogFolder();
    }
    auto name = host_.askOpenName(proposed);
    if (!name) return;
    openPath(*name);
}

void Frame::cmdSave(int id)
{
    if (doc_.path().empty()) return cmdSaveAs(id);
    if (messages_.confirm(kMsgOverwrite, doc_.path().string()) != kYes) return;
    saveTo(doc_.path());
}

void Frame::cmdSaveAs(int)
{
    auto name = host_.askSaveName(doc_.path().empty() ? dialogFolder() : doc_.path());
    if (!name) return;
    std::error_code ec;
    if (std::filesystem::exists(*name, ec) && messages_.confirm(kMsgOverwrite, name->string()) != kYes) return;
    if (saveTo(*name)) host_.setTitle(*name);
}

void Frame::cmdExit(int)
{
    host_.closeWindow();
}

void Frame::cmdTool(int id)
{
    const std::string line = readToolCommand(toolKey(id));
    if (!line.empty()) host_.startTool(line.substr(0, 255));
}

void Frame::cmdHelp(int id)
{
    host_.showHelp(id == 2015 ? std::string("WINHELP.HLP") : readSystemSettings().helpFile);
}

void Frame::cmdAbout(int)
{
    host_.showAbout();
}

void Frame::cmdUndo(int)
{
    undo_.UndoRedoFnV(true);
    zoomChanged();
}

void Frame::cmdRedo(int)
{
    undo_.UndoRedoFnV(false);
    zoomChanged();
}

void Frame::cmdCut(int)
{
    undo_.CutObjectsFnV();
}

void Frame::cmdCopy(int)
{
    undo_.CopyObjectsFnV();
}

void Frame::cmdPaste(int)
{
    undo_.PasteObjectsFnV();
}

void Frame::cmdMove(int)
{
    auto target = host_.askMoveTarget();
    if (!target || *target > doc_.count()) return;
    moveSelectedToRow(w_, *target);
}

void Frame::cmdPassword(int)
{
    char field[labelformat::kPasswordField + 1] = {};
    std::copy_n(doc_.header().password, labelformat::kPasswordField, field);
    if (SetPasswordFnBL(nullptr, field) != 1) return;
    std::copy_n(field, labelformat::kPasswordField, doc_.header().password);
    doc_.SetChangedFnV(true);
    w_.finishChange();
}

void Frame::cmdRotate(int id)
{
    // 2096 three quarter turns, 2097 two, 2098 one.
    doc_.RotateFormatFnV(2099 - id);
    w_.labelSizeFromSheet();
    zoomChanged();
}

void Frame::cmdNonPrinting(int)
{
    nonPrinting_ = !nonPrinting_;
    // Only the canvas's painting shows these objects: no redraw.
    host_.commandsChanged();
    host_.repaintCanvas();
}

void Frame::cmdZoomFit(int)
{
    SetZoomByIndexFnV(w_, 7, host_.canvasClient());
    zoomChanged();
}

void Frame::cmdZoomStep(int id)
{
    SetZoomByIndexFnV(w_, id - kZoomFirstCommand, host_.canvasClient());
    zoomChanged();
}

void Frame::cmdZoomIn(int)
{
    if (SetZoomFnV(w_, 1, 0, host_.canvasClient())) zoomChanged();
}

void Frame::cmdZoomOut(int)
{
    if (SetZoomFnV(w_, -1, 0, host_.canvasClient())) zoomChanged();
}

void Frame::cmdInsertMode(int)
{
    doc_.setInsertMode(!doc_.insertMode());
}

void Frame::cmdPasteImage(int)
{
    auto bitmap = host_.clipboardBitmap();
    if (!bitmap) {
        messages_.error(40026);
        return;
    }
    undo_.pasteImage(*bitmap);
}

void Frame::cmdSelectAll(int)
{
    SelectAllFnV(w_);
    objectsChanged();
}

void Frame::cmdDelete(int)
{
    DeleteSelectedFnV(w_);
}

void Frame::cmdAlign(int id)
{
    AlignObjectsFnV(w_, id - 2112);
}

void Frame::cmdMirror(int id)
{
    doc_.header().formatFlags ^= id == 2122 ? 1u : 2u;
    doc_.SetChangedFnV(true);
    w_.finishChange();
}

void Frame::cmdFirst(int)
{
    SetCurrentObjectFnV(w_, doc_.shownFirst());
    objectsChanged();
}

void Frame::cmdLast(int)
{
    const std::size_t end = doc_.shownEnd();
    SetCurrentObjectFnV(w_, end > doc_.shownFirst() ? end - 1 : doc_.shownFirst());
    objectsChanged();
}

void Frame::cmdNewObject(int id)
{
    edit_.EditObjectFnV(doc_.currentRow(), static_cast<std::uint8_t>(id - 2450));
}

void Frame::LayoutDlgFnV(int)
{
    if (!host_.layoutDialog(doc_.header())) return;
    // The sheet's dots follow the new size; the zoom is applied again to
    // them and the image made again, once.
    w_.labelSizeFromSheet();
    doc_.SetChangedFnV(true);
    SetZoomFnV(w_, 0, w_.zoom, host_.canvasClient());
    zoomChanged();
}

void Frame::DatabaseDlgFnV(int)
{
    if (host_.databaseDialog(doc_.header())) doc_.SetChangedFnV(true);
}

void Frame::FmtCntDlgFnV(int)
{
    if (host_.countersDialog(doc_.header())) doc_.SetChangedFnV(true);
}

void Frame::FmtMethodDlgFnV(int)
{
    if (host_.printMethodDialog(doc_.header())) doc_.SetChangedFnV(true);
}

void Frame::GridDlgFnV(int)
{
    if (!host_.gridDialog(w_.grid)) return;
    // The zoom applied again draws the canvas with the new grid.
    SetZoomFnV(w_, 0, w_.zoom, host_.canvasClient());
    zoomChanged();
}

void Frame::cmdShowLabelPart(int id)
{
    id = repeatedCommand(id);
    if (id == kSwitchLabelPart) id = showsInsertedLabel(doc_) ? kJumpMainLabel : kJumpInsertedLabel;
    const JumpTarget t = jumpTarget(doc_, id, std::nullopt);
    if (!t.valid) return;
    if (jumpTo(w_, t.row)) host_.redrawLabel();
    host_.commandsChanged();
}

void Frame::cmdLater(int id)
{
    if (const CommandRow* row = findCommand(id)) host_.notYet(*row);
}

}  // namespace designer
