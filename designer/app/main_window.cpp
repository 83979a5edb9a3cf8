/*
 * Runs the designer's main window: it builds a menu action for each command id, passes triggered
 * commands to the frame, and answers the frame's requests for file names, dialogs, messages and
 * repaints. Data on the label stays in the frame's document and workspace, which the view, the
 * object list and the print commands share. After a change, commandsChanged brings the actions,
 * the list and the view back in step with the frame. Window settings are read at construction and
 * written back when a close is accepted, so the two ends must agree on what each stored value
 * means.
 */
#include "main_window.h"

#include "canvas_feed.h"
#include "canvas_widget.h"
#include "colour_window.h"
#include "common/yvlib.h"
#include "database_dialog.h"
#include "format_dialogs.h"
#include "help_line.h"
#include "label_view.h"
#include "layout_dialog.h"
#include "main_layout.h"
#include "object_list_view.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "print_commands.h"
#include "toolbar.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace designer::app {

namespace {

constexpr const char* kTitle = "YvFmt";
constexpr std::uint16_t kMsgNoHelp = 40997;
constexpr const char* kFilter = "Label formats (*.fmt *.FMT);;All files (*)";

// A menu name as text: "グリッド(&G)..." becomes "グリッド...".
std::string withoutAccessKey(std::string name)
{
    // The four bytes of "(&G)" go as one piece, and only when the bracket closes right after a
    // single-byte key. The line below then drops any other ampersand, so "&File" becomes "File".
    const std::size_t at = name.find("(&");
    if (at != std::string::npos && at + 3 < name.size() && name[at + 3] == ')') name.erase(at, 4);
    name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
    return name;
}

// commandsChanged sets a check mark only on actions made checkable here, so a new on/off command
// must be added to this test before its state can show.
bool checkable(int id)
{
    return id == 2108 || id == 2103 || id == 2122 || id == 2123 || id == 2100 || id == 2101 || id == kZoomFitCommand ||
           (id >= kZoomFirstCommand && id < kZoomFirstCommand + 7) || id == 3047;
}

}  // namespace

// Packs the image as a 40-byte bitmap header followed directly by 24-bit rows, with no file header
// and no colour table. Header bytes that are not written keep the zero fill, which also marks the
// pixels as uncompressed.
std::string packedDibOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 4 needs 12 and stays at 12.
    const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    std::string out(40 + row * static_cast<std::size_t>(h), '\0');
    // Writes the low bytes first whatever the byte order of the machine, as the bitmap header
    // requires.
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, 40, 4);
    put(4, static_cast<std::uint32_t>(w), 4);
    // A positive height declares that the rows run from the bottom up, which the copy loop below
    // has to match.
    put(8, static_cast<std::uint32_t>(h), 4);
    put(12, 1, 2);
    put(14, 24, 2);
    put(20, static_cast<std::uint32_t>(row * h), 4);
    for (int y = 0; y < h; ++y) {
        const uchar* line = rgb.constScanLine(h - 1 - y);
        char* target = out.data() + 40 + row * static_cast<std::size_t>(y);
        for (int x = 0; x < w; ++x) {
            // The image holds red, green, blue and the bitmap wants blue, green, red, so the outer
            // two bytes change places.
            target[3 * x] = static_cast<char>(line[3 * x + 2]);
            target[3 * x + 1] = static_cast<char>(line[3 * x + 1]);
            target[3 * x + 2] = static_cast<char>(line[3 * x]);
        }
    }
    return out;
}

// The order of the steps matters: the view, list, actions and print commands must exist before the
// sample time is handed to them, and the zoom and label size must be settled before the rulers are
// built. Without a runner from the caller, dialogs run through the window's own modal one.
MainWindow::MainWindow(const std::optional<std::filesystem::path>& format, DialogRunner* runner)
    : runner_(runner ? *runner : modalRunner_),
      dialogs_(this, runner_, messages_),
      settings_(readWindowSettings()),
      frame_(messages_, conditions_, *this, dialogs_)
{
    // The dialogs are constructed before the frame, which takes them as an argument, so the
    // frame's workspace and fonts can be given to them only now.
    dialogs_.attach(frame_.workspace(), frame_.edit().fonts());
    frame_.edit().fonts().LoadFontListsFnV();
    frame_.edit().resetWorkingCopies();
    setWindowTitle(kTitle);
    setAcceptDrops(true);
    client_ = new QWidget(this);
    setCentralWidget(client_);
    view_ = new LabelView(frame_, &messages_, client_);
    view_->feed().commandsChanged = [this] { commandsChanged(); };
    buildObjectList();
    buildCommands();
    buildWindowParts();
    setObjectList(objectList_);
    openColourWindow = [this](QWidget* button) {
        designer::openColourWindow(frame_, this, button->mapTo(this, QPoint(0, 0)));
    };
    printCommands_ = std::make_unique<PrintCommands>(
        frame_, this,
        [this](int id, bool on) {
            // An id without an action gives null here, so print commands may report on ids that
            // have no menu entry.
            if (QAction* a = actions_.value(id)) a->setEnabled(on);
        },
        [this] { redrawLabel(); });
    useSampleTime();
    Workspace& w = frame_.workspace();
    // Only the low two bits of the stored flags belong to the grid; writeSettings uses the top bit
    // of the same value for a maximized window.
    w.grid = {.pitchX = static_cast<std::uint16_t>(settings_.gridX),
              .pitchY = static_cast<std::uint16_t>(settings_.gridY),
              .flags = static_cast<std::uint16_t>(settings_.flags & 3)};
    if (settings_.width > 0 && settings_.height > 0) {
        YvRect r{settings_.left, settings_.top, settings_.width, settings_.height};
        ValidateWindowPositionFnB(&r);
        setGeometry(r.left, r.top, r.width, r.height);
    } else {
        resize(1000, 700);
    }
    frame_.start(format);
    labelformat::FmtHeader& h = frame_.document().header();
    if (h.sheetWidth == 0 || h.sheetHeight == 0) {
        // A new format takes the label size of the settings file.
        // At 100 dots per 10 mm a dot is 0.1 mm.
        const LabelSize size = readLabelSize(100);
        // One missing measure is enough to replace both, together with the gap. A 60 mm wide label
        // gives 600 dots here.
        h.sheetWidth = static_cast<std::uint16_t>(size.widthDots);
        h.sheetHeight = static_cast<std::uint16_t>(size.heightDots);
        h.labelGap = static_cast<std::uint16_t>(size.gapTenths);
        w.labelSizeFromSheet();
    }
    if (!format) {
        // A stored zoom of 0 means "fit the window", so the factor is worked out from the canvas
        // size. The header keeps the zoom in percent, 1.5 becoming 150, and keeps 0 for fit, which
        // writeSettings tests later.
        w.zoom = settings_.zoom > 0 ? settings_.zoom : GetFitZoomFnDB(w, canvasClient());
        h.zoom = static_cast<std::uint8_t>(settings_.zoom > 0 ? std::lround(settings_.zoom * 100) : 0);
        // The defaults just put into the header are not the user's edits, so the changed mark is
        // cleared after them.
        frame_.document().SetChangedFnV(false);
    }
    frame_.rulers().build(w);
    redrawLabel();
    commandsChanged();
}

// The windows go first, while the frame, the help line and the hooks
// they call still exist.
MainWindow::~MainWindow()
{
    // Deleting the canvas would otherwise still send its events through a filter on a window that
    // is being taken apart.
    if (view_) view_->canvasWidget().removeEventFilter(this);
    QWidget* client = client_;
    // The members are cleared before the widgets are deleted, so that a callback arriving
    // meanwhile meets the null tests in redrawLabel, repaintCanvas, canvasClient and
    // objectListChanged instead of a dying widget.
    client_ = nullptr;
    view_ = nullptr;
    toolbar_ = nullptr;
    palette_ = nullptr;
    list_ = nullptr;
    objectList_ = nullptr;
    delete client;
}

// Makes one action for every id in each table row's range and files it in actions_, through which
// the rest of the class reaches it by id.
void MainWindow::buildCommands()
{
    std::map<Menu, QMenu*> menus;
    for (Menu m : {Menu::File, Menu::Edit, Menu::View, Menu::Layout, Menu::Object, Menu::Print, Menu::Help})
        menus[m] = menuBar()->addMenu(QString::fromStdString(menuName(m, interfaceLanguage())));
    for (const CommandRow& row : commandTable()) {
        for (int id = row.first; id <= row.last; ++id) {
            const std::string name = commandName(id, interfaceLanguage());
            auto* action = new QAction(QString::fromStdString(name), this);
            // A place with nothing to offer now (an empty recent list, a
            // language not installed) shows no item.
            action->setVisible(!name.empty());
            action->setData(id);
            action->setCheckable(checkable(id));
            // A row that spans several ids gives its key to the first alone; Qt treats a key
            // shared by several actions as ambiguous and triggers none of them.
            if (row.accelerator && id == row.first) action->setShortcut(QKeySequence(row.accelerator));
            connect(action, &QAction::triggered, this, [this, id] {
                // Triggers are dropped while commandsChanged is setting states. The object list
                // gets the first chance at the command, and the frame receives what it declines.
                if (!updating_ && !objectListCommand(id)) frame_.FmtCommandFnV(id);
            });
            actions_[id] = action;
            if (id == kFirstRecent) {
                // The separator is added before the first recent entry's own action, so it stands
                // above the list. It stays hidden until recentFormatsChanged shows it.
                recentSeparator_ = menus[row.menu]->addSeparator();
                recentSeparator_->setData(kRecentSeparator);
                recentSeparator_->setVisible(false);
            }
            if (row.menu != Menu::None)
                menus[row.menu]->addAction(action);
            else
                addAction(action);  // keys of the second command ids and tool buttons
        }
    }
}

// Everything is hidden first and then shown item by item, so a list that has become shorter leaves
// no stale entries behind.
void MainWindow::recentFormatsChanged(const std::vector<RecentMenuItem>& items)
{
    if (recentSeparator_) recentSeparator_->setVisible(false);
    for (int id = kFirstRecent; id <= kLastRecent; ++id)
        if (QAction* a = actions_.value(id)) a->setVisible(false);
    for (const RecentMenuItem& item : items) {
        if (item.id == kRecentSeparator) {
            if (recentSeparator_) recentSeparator_->setVisible(true);
            continue;
        }
        if (QAction* a = actions_.value(item.id)) {
            a->setText(QString::fromStdString(item.text));
            a->setVisible(true);
        }
    }
}

void MainWindow::startAreaSelection()
{
    if (!view_) return;
    view_->feed().gestures().startAreaSelection();
    focusOwner_ = &view_->canvasWidget();
}

// Call this after anything that may alter which commands are enabled or checked.
void MainWindow::commandsChanged()
{
    updating_ = true;
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        it.value()->setEnabled(frame_.enabled(it.key()));
        if (it.value()->isCheckable()) it.value()->setChecked(frame_.checked(it.key()));
    }
    // This follows the loop because it overrides, for the two label-part commands, the states the
    // frame has just given.
    objectListChanged();
    updating_ = false;
    updateWindowParts();
    if (view_) view_->refresh();
}

void MainWindow::buildObjectList()
{
    // It takes the list's place beside the canvas once the window's parts
    // exist (setObjectList), so that the splitters and keys reach it.
    objectList_ = new ObjectListView(frame_);
    // A selection that changes the picture needs the label redrawn; otherwise the feed is merely
    // told of the new selection. The command states are refreshed in both cases.
    objectList_->selectionApplied = [this](bool redraw) {
        if (redraw)
            redrawLabel();
        else
            view_->feed().selectionChanged();
        commandsChanged();
    };
    objectList_->askJumpNumber = [this] { return runJumpDialog(this, messages_, runner_); };
}

// Returns true when the list has dealt with the command, which keeps it from the frame. The switch
// command is first turned into a jump to the part not showing now: the main label while the
// inserted one shows, and the reverse.
bool MainWindow::objectListCommand(int id)
{
    // The jump commands, also through the keys and tool buttons that repeat them.
    constexpr int kJumps[] = {2100, 2101, 2130, 2131, 2132};
    int command = repeatedCommand(id);
    if (command == kSwitchLabelPart)
        command = showsInsertedLabel(frame_.document()) ? kJumpMainLabel : kJumpInsertedLabel;
    if (!objectList_ || std::find(std::begin(kJumps), std::end(kJumps), command) == std::end(kJumps)) return false;
    objectList_->JumpToObjectFnV(command);
    commandsChanged();
    return true;
}

void MainWindow::objectListChanged()
{
    if (!objectList_) return;
    objectList_->RefreshObjectListFnV();
    // The main and the inserted label: which one shows, and whether there
    // is an inserted label to show.
    const labelformat::FormatDocument& doc = frame_.document();
    // Row 0 is a valid place for the inserted label; a negative row means there is none.
    const bool inserted = doc.header().insertedLabelRow >= 0;
    const bool showsInserted = showsInsertedLabel(doc);
    if (QAction* a = actions_.value(kJumpMainLabel)) a->setChecked(!showsInserted);
    if (QAction* a = actions_.value(kJumpInsertedLabel)) {
        a->setEnabled(inserted);
        a->setChecked(showsInserted);
    }
}

// Serves commands from a second start of the program, such as "Open " with a path, or with nothing
// after it when the window need only come forward. Raising does not restore a minimized window, so
// that is done first.
void MainWindow::execute(const std::string& command)
{
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    frame_.execute(command);
    raise();
}

std::optional<std::filesystem::path> MainWindow::askOpenName(const std::filesystem::path& proposed)
{
    const QString name = QFileDialog::getOpenFileName(this, kTitle, QString::fromStdString(proposed.string()), kFilter);
    if (name.isEmpty()) return std::nullopt;
    return std::filesystem::path(name.toStdString());
}

std::optional<std::filesystem::path> MainWindow::askSaveName(const std::filesystem::path& proposed)
{
    // The file dialog returns the name of an existing file without a question, so any warning
    // about overwriting has to come from the caller. Cancelling gives an empty name and so no
    // value.
    const QString name = QFileDialog::getSaveFileName(this, kTitle, QString::fromStdString(proposed.string()), kFilter,
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return std::nullopt;
    return std::filesystem::path(name.toStdString());
}

// The user counts from 1 and the document from 0. One more than the count is allowed and means
// behind the last object: with 3 objects, entering 4 returns 3.
std::optional<std::size_t> MainWindow::askMoveTarget()
{
    bool ok = false;
    const int count = static_cast<int>(frame_.document().count());
    const int row = QInputDialog::getInt(this, "DIALOG_MOVE", "Move the selected objects before object number:",
                                         static_cast<int>(frame_.document().currentRow()) + 1, 1, count + 1, 1, &ok);
    if (!ok) return std::nullopt;
    return static_cast<std::size_t>(row - 1);
}

std::optional<std::string> MainWindow::clipboardBitmap()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return std::nullopt;
    return packedDibOf(image);
}

// The sample time is read once, from the local clock as the designer
// starts: the canvas, the object list, the dialogs and the printing all
// show dates and periods at that moment.
void MainWindow::useSampleTime()
{
    DateTimeRec sample{};
    GetRealTimeFnV(&sample);
    view_->canvas().sampleTime = sample;
    objectList_->settings.sampleTime = sample;
    dialogs_.setSampleTime(sample);
    printCommands_->setSampleTime(sample);
}

void MainWindow::setTitle(const std::filesystem::path& path)
{
    setWindowTitle(path.empty() ? QString(kTitle)
                                : QString("%1 - [%2]").arg(kTitle, QString::fromStdString(path.string())));
}

void MainWindow::closeWindow()
{
    // This goes through closeEvent, so the question about unsaved changes is asked on this path
    // too.
    close();
}

void MainWindow::startTool(const std::string& commandLine)
{
    // The command line is split into a program and its arguments; no
    // shell sees it.
    QStringList parts = QProcess::splitCommand(QString::fromStdString(commandLine));
    if (parts.isEmpty()) return;
    const QString program = parts.takeFirst();
    QProcess::startDetached(program, parts);
}

void MainWindow::showHelp(const std::string& file)
{
    std::error_code ec;
    // The message below appears when no file is named, when it does not exist, or when the desktop
    // cannot open it. The error code keeps a failing file check from throwing.
    if (!file.empty() && std::filesystem::exists(file, ec) &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file))))
        return;
    // Help the settings name but nobody installed says so, never nothing.
    char text[256] = "";
    LoadStringFnI(kMsgNoHelp, text, sizeof text);
    platform::ui::MessageRequest r;
    r.title = kTitle;
    r.text = platform::text::utf8(text) + (file.empty() ? "" : "\n" + file);
    r.icon = platform::ui::Icon::Information;
    platform::ui::showMessage(r);
}

void MainWindow::showAbout()
{
    ShowAboutMessageFnV(this, 30060);
}

bool MainWindow::layoutDialog(labelformat::FmtHeader& header)
{
    return dialogs::runLayoutDialog(this, runner_, messages_, header, dialogs::printerLayoutLimits(header.condition));
}

bool MainWindow::countersDialog(labelformat::FmtHeader& header)
{
    return runCountersDialog(this, runner_, messages_, header);
}

bool MainWindow::printMethodDialog(labelformat::FmtHeader& header)
{
    return runPrintMethodDialog(this, runner_, header);
}

bool MainWindow::gridDialog(GridSettings& grid)
{
    // The dialog edits a copy of the step, and the toolbar is told of it only after the dialog is
    // accepted.
    int step = view_->feed().gestures().moveStep();
    if (!runGridDialog(this, runner_, grid, step)) return false;
    toolbar_->SetMoveStepFnV(step);
    return true;
}

bool MainWindow::databaseDialog(labelformat::FmtHeader& header)
{
    // The bridge lives just as long as this one dialog.
    dialogs::OdbcBridge bridge;
    return dialogs::runDatabaseDialog(this, runner_, messages_, header, bridge);
}

void MainWindow::notYet(const CommandRow& row)
{
    // The print commands get the first try, and the message is for ids they do not take. The
    // pointer is tested because the frame exists before them.
    if (printCommands_ && printCommands_->run(row.first)) return;
    platform::ui::MessageRequest r;
    r.title = kTitle;
    if (interfaceLanguage() == kJapaneseInterface) {
        // The catalogue's "not available yet", and which command it was.
        r.text = notAvailableYet(withoutAccessKey(commandName(row.first, kJapaneseInterface)));
    } else {
        r.text = std::string("This command comes with ") + row.later + ".";
    }
    r.icon = platform::ui::Icon::Information;
    platform::ui::showMessage(r);
}

void MainWindow::redrawLabel()
{
    if (view_) view_->redrawLabel();
}

void MainWindow::repaintCanvas()
{
    if (view_) view_->repaintCanvas();
}

ClientSize MainWindow::canvasClient() const
{
    // The frame is built before the view and outlives it, so a size is needed for the time when
    // there is no view.
    return view_ ? view_->canvasClient() : ClientSize{800, 600};
}

// Starts from the settings read at construction, so fields not set here keep their values. The
// view and layout must still exist.
void MainWindow::writeSettings()
{
    // The geometry outside the maximized state is stored, so that the next start does not take the
    // full screen as the ordinary size.
    const QRect normal = normalGeometry();
    WindowSettings s = settings_;
    s.left = normal.x();
    s.top = normal.y();
    s.width = normal.width();
    s.height = normal.height();
    // A header zoom of 0 is stored as 0 rather than as the factor in use, so the next start fits
    // the label to its window again.
    s.zoom = frame_.document().header().zoom == 0 ? 0.0 : frame_.workspace().zoom;
    // Grid flags of 3 in a maximized window are stored as 0x8003.
    s.flags = static_cast<std::uint16_t>((frame_.workspace().grid.flags & 3) | (isMaximized() ? 0x8000 : 0));
    s.gridX = frame_.workspace().grid.pitchX;
    s.gridY = frame_.workspace().grid.pitchY;
    s.moveStep = view_->feed().gestures().moveStep();
    s.paletteColumns = layout_->columns();
    s.canvasShare = layout_->canvasShare();
    writeWindowSettings(s);
    const Workspace& w = frame_.workspace();
    // The constructor reads this size back for a format whose sheet has no width or height.
    writeLabelSize({w.labelWidthDots, w.labelHeightDots, frame_.document().header().labelGap}, w.density);
    conditions_.save(frame_.document().header().condition);
    frame_.edit().fonts().SaveFontMruFnV();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Any result other than 0 keeps the window open, and then no settings are written either.
    if (frame_.SaveIfChangedFnSW(0) != 0) {
        event->ignore();
        return;
    }
    writeSettings();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any dragged address is accepted at this stage; dropEvent then ignores the drop unless the
    // first one is a local file, and does not look at the others.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const auto urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    frame_.dropped(urls.first().toLocalFile().toStdString());
    commandsChanged();
}

}  // namespace designer::app
