// The skeleton of the child screens that have a button bar and a grid: the
// function-key table, the question before unsaved corrections are dropped,
// the wait cursor, the column widths kept per screen, the progress dialog
// of long runs, and the paging of inquiry results. A member screen builds
// its controls from its table (controls.h) and adds its handlers.
#pragma once

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/dialogs.h"
#include "warehouse/kit/messages.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QPushButton;

namespace kit {

// What a screen reads from the program while it is made, handed over by the
// main window instead of being read from globals.
struct ScreenContext {
    std::int16_t mode = 0;  // the window mode of a screen opened per mode
    std::string userLevel;  // the logged-in user's level ("0" administrator)
    std::string editionKey;
};

// Whether the focus is on the control or inside it (a date picker's own
// box, a combo box's line).
inline bool FocusWithin(const QWidget& control, const QWidget* focus)
{
    return focus && (focus == &control || control.isAncestorOf(focus));
}

// A control off while a run it started lasts, and on again however the
// run ends (an early return included), so that a second click cannot
// start the run twice.
class OffWhileRunning {
public:
    explicit OffWhileRunning(QWidget& control) : control_(&control) { control.setEnabled(false); }
    ~OffWhileRunning()
    {
        if (control_) control_->setEnabled(true);
    }
    OffWhileRunning(const OffWhileRunning&) = delete;
    OffWhileRunning& operator=(const OffWhileRunning&) = delete;

private:
    QPointer<QWidget> control_;
};

// Inquiry results come a page of 1000 rows at a time.
namespace paging {
inline constexpr int kPageRows = 1000;
// The pages that hold rows result rows (0 for none).
int PageCount(std::int64_t rows);
// The page a typed number asks for: below 1 it is 1, above the last it is
// the last (so 0 when there is no page).
int ClampPage(std::int64_t typed, int pages);
std::string PageText(int page);        // "001"
std::string TotalPageText(int pages);  // "/003"
}  // namespace paging

// The progress dialog of a long run, unless [SYSTEM] DEBUG is set; closed
// when the object goes.
class ProgressRun {
public:
    explicit ProgressRun(QWidget* owner);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;
    // done of total, rounded to a whole percent; lets pending events run.
    void step(std::int64_t done, std::int64_t total);
    bool shown() const { return dialog_ != nullptr; }
    // The window shown (null while [SYSTEM] DEBUG is set): its label, its
    // stop offer.
    Frm_ProgressDialog* dialog() const { return dialog_.get(); }

private:
    std::unique_ptr<Frm_ProgressDialog> dialog_;
};

class GridScreen : public QWidget {
    Q_OBJECT
public:
    // A function key runs its action only while its button is enabled (no
    // button: always).
    struct FunctionKey {
        int number;  // 1 to 12
        const char* button;
        std::function<void()> run;
    };

    GridScreen(const char* formName, const char* caption, const ScreenContext& context, QWidget* parent = nullptr);
    ~GridScreen() override;

    platform::ui::FlexGrid* grid() const { return grid_; }
    const ScreenContext& context() const { return context_; }
    bool generalUser() const;

    // Before corrections are dropped: nothing to ask while save is
    // disabled; else "Yes" saves (its result says whether to go on), "No"
    // goes on, "Cancel" stays.
    bool settleUnsaved(const QPushButton& save, const std::function<bool()>& doSave);
    // The same over the save button and save of setUnsavedGuard.
    bool settleUnsaved();
    // Whether the guarded save is on (corrections not saved yet), and the
    // guarded save run (the question's Yes); true when it stood.
    bool unsavedPending() const;
    bool saveGuarded();
    // The same for a box whose change empties the grid, just clicked: the
    // corrections belong to the state they were made in, so the box shows
    // that state again while they are settled, and keeps it when the
    // screen stays (false). The box's signals stay quiet meanwhile.
    bool settleUnsavedBefore(QAbstractButton& box, const QPushButton& save, const std::function<bool()>& doSave);
    // The main window's exit asks every screen before it closes any: the
    // question settled here (Yes saved, No dropped) is not asked again by
    // the close that follows; false when the screen stays (Cancel, a
    // failed save). An exit another screen cancelled asks again next time.
    virtual bool settleForExit();
    void exitCancelled() { settledForExit_ = false; }

    // The controls built from the screen's table, and the names the screen
    // bound to handlers and keys (each resolved when it was bound).
    const ControlMap& controls() const { return controls_; }
    const std::vector<std::string>& boundNames() const { return boundNames_; }

protected:
    // The grid the skeleton looks after (widths, focus) and the keys.
    void setGrid(platform::ui::FlexGrid* grid);
    // Builds the screen's control table into it; the anchored rows follow
    // the window's size from then on.
    const ControlMap& buildControls(std::span<const ControlSpec> rows);
    // The control of that name from the table (throws as ControlMap::get).
    template <class T>
    T& control(std::string_view name) const
    {
        return controls_.get<T>(name);
    }
    // Connects each row's button to its handler and makes the row's
    // function key (ControlSpec::key) run it while the button is enabled.
    template <class Screen>
    void bindHandlers(std::span<const Handler<Screen>> rows)
    {
        auto& self = static_cast<Screen&>(*this);
        for (const Handler<Screen>& h : rows) bindHandler(h.control, [&self, run = h.run] { run(self); });
    }
    void bindHandler(const char* control, std::function<void()> run);
    // Keys that run something other than a button's handler; a named
    // button is looked up (and must exist) now.
    void setFunctionKeys(std::vector<FunctionKey> keys);
    // A screen whose corrections are kept by a save button: every way the
    // screen is closed (its exit button, a key, the window's close box, the
    // main window closing) asks first, as settleUnsaved does, and a Cancel
    // or a failed save keeps it open.
    void setUnsavedGuard(const QPushButton* save, std::function<bool()> doSave);
    // Runs the key when it is in the table and its button is enabled.
    bool runFunctionKey(int number);
    // Enter in a control of the screen; true when the screen used it (else
    // it moves on in entry boxes, as Tab does).
    virtual bool enterKey(QWidget* focus);

    // Once, when the screen is first shown at its size: what needs the
    // window's place (lists filled after the first paint, kept widths).
    virtual void firstShown() {}

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool settledForExit_ = false;
    struct BoundKey {
        int number;
        const QWidget* button;  // null: always
        std::function<void()> run;
    };
    const QWidget* keyButton(const char* name);

    ScreenContext context_;
    ControlMap controls_;
    std::vector<std::string> boundNames_;
    std::vector<BoundKey> boundKeys_;
    bool shown_ = false;
    platform::ui::FlexGrid* grid_ = nullptr;
    const QPushButton* guardedSave_ = nullptr;
    std::function<bool()> guardedDoSave_;
    bool widthsSaved_ = false;
};

}  // namespace kit
