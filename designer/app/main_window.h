// The designer's main window: menus, accelerators and tool buttons built
// from the command table, the label view with its rulers and status bar,
// and the host side of the frame (file dialogs, outside tools, help).
#pragma once

#include "designer/engine_conditions.h"
#include "designer/frame.h"
#include "designer/settings.h"
#include "object_dialogs.h"

#include <QMainWindow>
#include <QMap>

#include <memory>

class QAction;

namespace designer::app {

class LabelView;
class PrintCommands;

class MainWindow : public QMainWindow, public FrameHost {
    Q_OBJECT
public:
    explicit MainWindow(const std::optional<std::filesystem::path>& format);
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
    void notYet(const CommandRow& row) override;
    void commandsChanged() override;
    ClientSize canvasClient() const override;
    void redrawLabel() override;
    void repaintCanvas() override;
    LabelView* labelView() { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildCommands();
    void writeSettings();

    labelformat::FormatMessages messages_;
    EngineConditions conditions_;
    DialogRunner runner_;
    ObjectDialogs dialogs_;
    WindowSettings settings_;
    Frame frame_;
    LabelView* view_ = nullptr;
    QMap<int, QAction*> actions_;
    bool updating_ = false;
    std::unique_ptr<PrintCommands> printCommands_;
};

// A packed DIB (24 bits, rows bottom-up) of an image.
std::string packedDibOf(const QImage& image);

}  // namespace designer::app
