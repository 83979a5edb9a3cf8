// The designer's spine apart from its widgets: the one command table
// (menu commands 2002-2481 and 2801-2884, tool buttons 3030-3049) from
// which menus, accelerators and tool buttons are built, the dispatcher
// FmtCommandFnV that runs every command through it, the save-if-changed
// question and the path handling of start-up and of the single-instance
// service. What needs a person (file names, the move dialog, outside
// tools, help) goes to a FrameHost, which tests script.
#pragma once

#include "designer/arrange.h"
#include "designer/edit.h"
#include "designer/recent_formats.h"
#include "designer/undo.h"
#include "designer/view.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace designer {

class Frame;

// When a command may run.
// Inserted: while the format has an inserted label.
enum class Enabled : std::uint8_t { Always, Undo, Redo, Paste, ZoomIn, ZoomOut, Idle, Inserted, Never };

// The menus of the main window, in order.
enum class Menu : std::uint8_t { None, File, Edit, View, Layout, Object, Print, Help };

struct CommandRow {
    int first, last;  // the ids this row serves
    Menu menu;
    const char* caption;      // UTF-8; "%d" takes id - first + 1
    const char* accelerator;  // QKeySequence text, or null
    void (Frame::*action)(int id);
    Enabled enabled;
    // Not null: the work comes with a later part of the designer; the
    // command says so when chosen.
    const char* later;
};

// The table; every id appears once.
std::span<const CommandRow> commandTable();
// The menu text of a command in the user interface's language (1041
// Japanese, English otherwise), UTF-8; empty when the command has no item
// now: a recent format's place the list does not fill, a language the
// installation lacks.
std::string commandName(int id, std::uint16_t uiLanguage, const std::vector<std::string>& recentFormats = {});
std::string menuName(Menu menu, std::uint16_t uiLanguage);
// The user interface's language: the one chosen, else the installation's.
std::uint16_t interfaceLanguage();
// The language whose interface reads Japanese; every other reads English.
inline constexpr std::uint16_t kJapaneseInterface = 1041;
// The designer's numbered texts beside the menus, in that language, UTF-8:
// the palette's tooltips (command id + 50), the toolbar's help lines
// (command id), the canvas's help messages (3500-3507) and the status
// bar's texts and captions (3517-3524); empty for any other number.
std::string uiText(int number, std::uint16_t uiLanguage);
// A character set's name in the font dialog's list.
std::string charsetName(std::uint8_t charset, std::uint16_t uiLanguage);
const CommandRow* findCommand(int id);
// The command a second id (a pop-up entry, a key, a tool button) repeats;
// any other id is its own command.
int repeatedCommand(int id);

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // File dialogs (filter text 38004): the chosen path, or none.
    virtual std::optional<std::filesystem::path> askOpenName(const std::filesystem::path& proposed) = 0;
    virtual std::optional<std::filesystem::path> askSaveName(const std::filesystem::path& proposed) = 0;
    // "DIALOG_MOVE": the target row, or none when cancelled.
    virtual std::optional<std::size_t> askMoveTarget() = 0;
    // The packed DIB of the system clipboard's bitmap, or none (40026).
    virtual std::optional<std::string> clipboardBitmap() = 0;
    virtual void setTitle(const std::filesystem::path& path) = 0;
    virtual void closeWindow() = 0;
    // An outside tool by its command line (no shell).
    virtual void startTool(const std::string& commandLine) = 0;
    virtual void showHelp(const std::string& file) = 0;
    virtual void showAbout() = 0;
    // The layout and the database-link dialogs on the format's header:
    // true when OK changed it.
    virtual bool layoutDialog(labelformat::FmtHeader&) { return false; }
    virtual bool databaseDialog(labelformat::FmtHeader&) { return false; }
    // The format counters and the print method on the header, the grid
    // and the move step on the canvas's settings: true after OK.
    virtual bool countersDialog(labelformat::FmtHeader&) { return false; }
    virtual bool printMethodDialog(labelformat::FmtHeader&) { return false; }
    virtual bool gridDialog(GridSettings&) { return false; }
    // A command whose work comes later.
    virtual void notYet(const CommandRow& row) = 0;
    // The commands' enabled states and check marks may have changed.
    virtual void commandsChanged() = 0;
    // The canvas's client size (for fit and scrolling).
    virtual ClientSize canvasClient() const = 0;
    // The format, its objects or the zoom changed: the label image is
    // drawn again.
    virtual void redrawLabel() {}
    // Only what the canvas shows over the image changed.
    virtual void repaintCanvas() {}
    // The recent formats' menu items (separator 2030 first; none for an
    // empty list).
    virtual void recentFormatsChanged(const std::vector<RecentMenuItem>&) {}
    // Command 2110: the canvas's next drag selects the objects of an area.
    virtual void startAreaSelection() {}
};

// Arguments ending in "fmt" in any case (and longer than two characters)
// name the format to open.
std::optional<std::filesystem::path> formatArgument(const std::string& argument);
// The path of a single-instance execute command: from its sixth character.
std::string executePath(const std::string& command);

class Frame : public labelformat::FormatObserver {
public:
    Frame(labelformat::FormatMessages& messages, labelformat::PrintConditionSource& conditions, FrameHost& host,
          DialogSeam& dialogs);
    ~Frame() override;

    // The undo file and a new (or the named) format; false when the undo
    // file could not be made (the designer still runs, without undo).
    bool start(const std::optional<std::filesystem::path>& format);
    void FmtCommandFnV(int id);
    bool enabled(int id) const;
    bool checked(int id) const;
    int SaveIfChangedFnSW(int force);
    // The single-instance service's execute command.
    void execute(const std::string& command);
    // A file dropped on the window (the first one only).
    void dropped(const std::filesystem::path& path);

    labelformat::FormatDocument& document() { return doc_; }
    Workspace& workspace() { return w_; }
    UndoRing& undo() { return undo_; }
    EditProtocol& edit() { return edit_; }
    Rulers& rulers() { return rulers_; }
    const RecentFormats& recentFormats() const { return recent_; }
    StatusBar& statusBar() { return status_; }
    bool printing() const { return printing_; }
    bool showsNonPrinting() const { return nonPrinting_; }

    // FormatObserver
    void documentReplaced() override;
    void objectsChanged() override;
    void changedMark(bool changed) override;
    void undoStep() override;
    void undoReset() override;
    void conditionChanged(const labelformat::PrintConditionBytes& c) override;

    // Actions of the command table.
    void cmdNew(int);
    void cmdOpen(int);
    void cmdSave(int);
    void cmdSaveAs(int);
    void cmdExit(int);
    void cmdTool(int id);
    void cmdHelp(int id);
    void cmdAbout(int);
    void cmdUndo(int);
    void cmdRedo(int);
    void cmdCut(int);
    void cmdCopy(int);
    void cmdPaste(int);
    void cmdMove(int);
    void cmdPassword(int);
    void cmdRotate(int id);
    void cmdNonPrinting(int);
    void cmdZoomFit(int);
    void cmdZoomStep(int id);
    void cmdZoomIn(int);
    void cmdZoomOut(int);
    void cmdInsertMode(int);
    void cmdPasteImage(int);
    void cmdSelectAll(int);
    void cmdDelete(int);
    void cmdAlign(int id);
    void cmdMirror(int id);
    void cmdFirst(int);
    void cmdLast(int);
    void cmdNewObject(int id);
    // Opens entry 2031 to 2035 of the recent formats.
    void cmdRecent(int id);
    void cmdAreaSelection(int);
    // The layout and database-link dialogs over the format's header.
    void LayoutDlgFnV(int = 0);
    void DatabaseDlgFnV(int = 0);
    void FmtCntDlgFnV(int = 0);
    void FmtMethodDlgFnV(int = 0);
    void GridDlgFnV(int = 0);
    void cmdLater(int id);
    // The main label, the inserted label, or the other of the two.
    void cmdShowLabelPart(int id);
    // After a zoom change: the rulers, the scroll ranges, the label image.
    void zoomChanged();

private:
    bool openPath(const std::filesystem::path& path);
    bool saveTo(const std::filesystem::path& path);
    std::filesystem::path dialogFolder() const;
    void addRecent(const std::filesystem::path& path);
    void recentChanged();

    labelformat::FormatMessages& messages_;
    std::filesystem::path lastFolder_;
    FrameHost& host_;
    // The document calls back from its own construction, before the rest
    // of the frame exists: those calls are left out.
    bool ready_ = false;
    labelformat::FormatDocument doc_;
    Workspace w_;
    UndoRing undo_;
    EditProtocol edit_;
    Rulers rulers_;
    StatusBar status_;
    RecentFormats recent_;
    bool printing_ = false;
    bool nonPrinting_ = true;
    bool started_ = false;
};

}  // namespace designer
