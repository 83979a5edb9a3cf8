/*
 * Carries out the designer's condition, print and feed commands. The constructor ties the print
 * library and the printing state together and gives them the status line and the wait cursor;
 * run() then picks the command by its id. Print and feed share a busy flag and switch their own
 * menu item and button off while they run.
 */
#include "print_commands.h"

#include "common/yvlib.h"
#include "condition_dialog.h"
#include "labelformat/format_document.h"
#include "printengine/builtin.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QWidget>

namespace designer::app {
namespace {

constexpr int kCondition = 2002, kPrint = 2080, kPrintButton = 3046, kFeed = 2089, kFeedButton = 3049;
constexpr std::uint16_t kTextDrawingLabel = 3508;

// The command's item and button are off while it runs, however it ends.
class Disabled {
public:
    Disabled(const std::function<void(int, bool)>& enable, int item, int button)
        : enable_(enable), item_(item), button_(button)
    {
        enable_(item_, false);
        enable_(button_, false);
    }
    ~Disabled()
    {
        enable_(item_, true);
        enable_(button_, true);
    }
    // A copy would switch the controls on again at its own end, while the command still runs.
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;

private:
    // Held by reference, so the function must outlive this object; run() passes a member.
    const std::function<void(int, bool)>& enable_;
    int item_, button_;
};

}  // namespace

PrintCommands::PrintCommands(Frame& frame, QWidget* window, std::function<void(int, bool)> enable,
                             std::function<void()> redraw)
    : frame_(frame),
      window_(window),
      enable_(std::move(enable)),
      printing_{.w = frame.workspace(), .lib = lib_, .mainWindow = window, .redrawCanvas = std::move(redraw)}
{
    lib_.owner = window;
    // The library gets the address of this member, so the object has to stay where it is.
    lib_.drawPagesFor(&printing_);
    printing_.statusMessage = [this](bool on) {
        if (!on) return frame_.statusBar().ClearStatusMessageFnV();
        char text[256] = "";
        LoadStringFnI(kTextDrawingLabel, text, sizeof text);
        frame_.statusBar().ShowStatusMessageFnV(text);
    };
    // Qt stacks override cursors, so each call with true needs one with false.
    printing_.waitCursor = [](bool on) {
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::condition()
{
    labelformat::FormatDocument& doc = frame_.document();
    labelformat::FmtHeader& h = doc.header();
    condition::ConditionSeams seams{.messages = messages_, .header = h};
    seams.askFolder = [this]() -> std::optional<std::filesystem::path> {
        const QString folder = QFileDialog::getExistingDirectory(window_);
        if (folder.isEmpty()) return std::nullopt;
        return std::filesystem::path(folder.toStdString());
    };
    // The dialog edits a copy; the header changes, and the document is marked changed, on result 1
    // alone.
    labelformat::PrintConditionBytes c = h.condition;
    if (condition::CondDialogFnSL(window_, c, seams) == 1) {
        h.condition = c;
        doc.SetChangedFnV(true);
        // The label in dots follows the new head density.
        frame_.conditionChanged(c);
    }
    // Runs after a cancel too. The device closed is that of the header's printer type, the new one
    // if the dialog was accepted.
    if (printing_.redrawCanvas) printing_.redrawCanvas();
    printengine::ClosePrintDeviceFnV(h.condition.printerType);
}

bool PrintCommands::run(int id)
{
    if (id == kCondition) {
        condition();
        return true;
    }
    if (id != kPrint && id != kFeed) return false;
    // A nested event loop (a message box) may offer the command again.
    if (busy_) return true;
    // Set before the controls go off and cleared after they are back on, because Disabled ends
    // with the inner block.
    busy_ = true;
    if (id == kPrint) {
        const Disabled off(enable_, kPrint, kPrintButton);
        // Handed over at every print, so a condition changed since the last one takes effect.
        lib_.setCondition(frame_.document().header().condition);
        lib_.giveUserWindow(window_);
        print::PrintFormatFnV(printing_, 1);
    } else {
        const Disabled off(enable_, kFeed, kFeedButton);
        printengine::WarnOptionConflictFnV(window_, frame_.document().header().condition.printerType);
        print::FeedFromDesignerFnV(printing_);
    }
    busy_ = false;
    return true;
}

}  // namespace designer::app
