// The designer's main window: menus, accelerators and tool buttons built
// from the command table, the label view with its rulers and status bar,
// and the host side of the frame (file dialogs, outside tools, help).
#pragma once

#include "designer/engine_conditions.h"
#include "designer/frame.h"
#include "designer/settings.h"
#include "object_dialogs.h"
#include "window_hooks.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

#include <memory>

class QAction;

namespace designer {
class HelpLine;
class MainLayout;
class ObjectListView;
class Toolbar;
class ToolPalette;
}  // namespace designer

namespace designer::app {

class LabelView;
class PrintCommands;

class MainWindow : public QMainWindow, public FrameHost {
    Q_OBJECT
public:
    // runner: the one that runs the dialogs (unset: each dialog runs modally
    // as ever); it outlives the window.
    explicit MainWindow(const std::optional<std::filesystem::path>& format, DialogRunner* runner = nullptr);
    ~MainWindow() override;
    Frame& frame() { return frame_; }
    // The single-instance service's command.
    void execute(const std::string& command);

    std::optional<std::filesystem::path> askOpenName(const std::filesystem::path& proposed) override;
    std::optional<std::filesystem::path> askSaveName(const std::filesystem::path& proposed) override;
    std::optional<std::size_t> askMoveTarget() override;
    std::optional<std::string> clipboardBitmap() override;
    void setTitle(const std::filesystem::path& path) override;
    void closeWindow() override;
    void startTool(const std::string& commandLine) override;
    void showHelp(const std::string& file) override;
    void showAbout() override;
    bool layoutDialog(labelformat::FmtHeader& header) override;
    bool databaseDialog(labelformat::FmtHeader& header) override;
    bool countersDialog(labelformat::FmtHeader& header) override;
    bool printMethodDialog(labelformat::FmtHeader& header) override;
    bool gridDialog(GridSettings& grid) override;
    void recentFormatsChanged(const std::vector<RecentMenuItem>& items) override;
    void startAreaSelection() override;
    void notYet(const CommandRow& row) override;
    void commandsChanged() override;
    ClientSize canvasClient() const override;
    void redrawLabel() override;
    void repaintCanvas() override;
    LabelView* labelView() { return view_; }
    // The window's parts around the canvas frame.
    Toolbar* toolbar() { return toolbar_; }
    ToolPalette* toolPalette() { return palette_; }
    ObjectListView* objectList() { return objectList_; }
    // The list's place beside the canvas (the list once it is set).
    QWidget* listPane() { return list_; }
    HelpLine& helpLine() { return *helpLine_; }
    MainLayout& mainLayout() { return *layout_; }
    // The object list's window takes the list's place beside the canvas.
    void setObjectList(QWidget* list);
    // The colour button's window (unset: the button does nothing).
    std::function<void(QWidget* button)> openColourWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildCommands();
    void writeSettings();
    // The toolbar, the palette, the list's place, the splitters and keys.
    void buildWindowParts();
    void layoutWindowParts(const MainRects& r);
    void refitZoom();
    void useSampleTime();
    ClientArea clientArea() const;
    void watchForHelp(QWidget* w);
    void updateWindowParts();
    // The keyboard focus back to the canvas or the list, whichever had it.
    void giveFocusBack();
    // The object list beside the canvas and the commands it serves.
    void buildObjectList();
    bool objectListCommand(int id);
    void objectListChanged();

    labelformat::FormatMessages messages_;
    EngineConditions conditions_;
    DialogRunner modalRunner_;
    DialogRunner& runner_;
    ObjectDialogs dialogs_;
    WindowSettings settings_;
    Frame frame_;
    LabelView* view_ = nullptr;
    QWidget* client_ = nullptr;
    Toolbar* toolbar_ = nullptr;
    ToolPalette* palette_ = nullptr;
    QWidget* list_ = nullptr;
    std::unique_ptr<MainLayout> layout_;
    std::unique_ptr<HelpLine> helpLine_;
    std::unique_ptr<KeyHooks> keys_;
    Splitters* splitters_ = nullptr;
    // The row (and the format) whose font the toolbar's boxes show.
    std::size_t fontShownFor_ = SIZE_MAX;
    std::filesystem::path fontShownIn_;
    QPointer<QWidget> focusOwner_;
    ObjectListView* objectList_ = nullptr;
    QMap<int, QAction*> actions_;
    // Before the recent formats in the file menu; shown with them.
    QAction* recentSeparator_ = nullptr;
    bool updating_ = false;
    std::unique_ptr<PrintCommands> printCommands_;
};

// A packed DIB (24 bits, rows bottom-up) of an image.
std::string packedDibOf(const QImage& image);

}  // namespace designer::app
