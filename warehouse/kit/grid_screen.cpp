/*
 * Base of the grid screens, with page arithmetic and a progress dialog beside it. A derived screen
 * builds its controls first, then binds handlers and function keys, which look buttons up in that
 * map. An enabled save button stands for unsaved changes: leaving asks about them through the
 * guard, and closing then stores the grid's widths.
 */
#include "warehouse/kit/grid_screen.h"

#include "platform/ui/message.h"
#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kit {

namespace paging {

// Rounds up: kPageRows rows make 1 page, one more makes 2, and none makes 0.
int PageCount(std::int64_t rows)
{
    return rows > 0 ? static_cast<int>((rows + kPageRows - 1) / kPageRows) : 0;
}

// The upper limit is applied last, so with 0 pages the result is 0, not 1.
int ClampPage(std::int64_t typed, int pages)
{
    std::int64_t page = typed < 1 ? 1 : typed;
    if (page > pages) page = pages;
    return static_cast<int>(page);
}

// Page 7 gives "007"; 1000 and above keep all their digits.
std::string PageText(int page)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", page);
    return text;
}

std::string TotalPageText(int pages)
{
    return "/" + PageText(pages);
}

}  // namespace paging

// In debug mode no dialog is made, which is why the other methods test dialog_ first.
ProgressRun::ProgressRun(QWidget* owner)
{
    if (frame::program().settings.debug()) return;
    dialog_ = std::make_unique<Frm_ProgressDialog>(owner ? owner->window() : nullptr);
    dialog_->show();
    platform::ui::doEvents();
}

ProgressRun::~ProgressRun()
{
    if (!dialog_) return;
    dialog_->PB->setValue(100);
    platform::ui::doEvents();
    dialog_->unload();
}

void ProgressRun::step(std::int64_t done, std::int64_t total)
{
    if (!dialog_ || total <= 0) return;
    dialog_->PB->setValue(static_cast<int>(std::nearbyint(100.0 * static_cast<double>(done) / total)));
    // Events are run here so the bar can repaint while the caller's work holds the thread.
    platform::ui::doEvents();
}

GridScreen::GridScreen(const char* formName, const char* caption, const ScreenContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    setObjectName(formName);
    setWindowTitle(QString::fromUtf8(caption));
    new platform::ui::KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return enterKey(QApplication::focusWidget());
        const int number = platform::ui::functionKeyNumber(key);
        return number > 0 && runFunctionKey(number);
    });
}

GridScreen::~GridScreen() = default;

bool GridScreen::generalUser() const
{
    return context_.userLevel == "1";
}

void GridScreen::setGrid(platform::ui::FlexGrid* grid)
{
    grid_ = grid;
}

const ControlMap& GridScreen::buildControls(std::span<const ControlSpec> rows)
{
    controls_ = BuildControls(*this, rows);
    return controls_;
}

const QWidget* GridScreen::keyButton(const char* name)
{
    if (!name) return nullptr;
    boundNames_.emplace_back(name);
    // The control map throws for a name its table lacks or a control that
    // is no button, so a misspelt key fails when the screen is made.
    return &controls_.get<QAbstractButton>(name);
}

// The click and the function key run the same handler. A spec key of 0 or less binds the click
// alone.
void GridScreen::bindHandler(const char* control, std::function<void()> run)
{
    QAbstractButton& button = ConnectClick(controls_, control, *this, run);
    boundNames_.emplace_back(control);
    if (const int key = controls_.spec(control)->key; key > 0) boundKeys_.push_back({key, &button, std::move(run)});
}

void GridScreen::setFunctionKeys(std::vector<FunctionKey> keys)
{
    for (FunctionKey& k : keys) boundKeys_.push_back({k.number, keyButton(k.button), std::move(k.run)});
}

// The first binding of a number wins. A disabled button still uses up the key, so nothing runs and
// the result is true.
bool GridScreen::runFunctionKey(int number)
{
    for (const BoundKey& k : boundKeys_) {
        if (k.number != number) continue;
        if (k.button && !k.button->isEnabled()) return true;
        k.run();
        return true;
    }
    return false;
}

bool GridScreen::enterKey(QWidget*)
{
    return false;
}

// True means the caller may go on: nothing unsaved, changes given up, or saved with success. A
// failed save counts as a refusal, like cancelling.
bool GridScreen::settleUnsaved(const QPushButton& save, const std::function<bool()>& doSave)
{
    if (!save.isEnabled()) return true;
    switch (frame::ConfirmBox3(kUnsavedQuestion)) {
        case platform::ui::Button::Yes:
            return doSave();
        case platform::ui::Button::No:
            return true;
        default:
            return false;
    }
}

bool GridScreen::settleUnsavedBefore(QAbstractButton& box, const QPushButton& save, const std::function<bool()>& doSave)
{
    if (!save.isEnabled()) return true;
    // Expects the box already switched. It goes back while the question and the save run, so they
    // see the old state, and forward again only on consent; blocked signals keep both toggles from
    // its handlers.
    const QSignalBlocker quiet(&box);
    box.toggle();
    if (!settleUnsaved(save, doSave)) return false;
    box.toggle();
    return true;
}

bool GridScreen::settleUnsaved()
{
    return !guardedSave_ || settleUnsaved(*guardedSave_, guardedDoSave_);
}

bool GridScreen::unsavedPending() const
{
    return guardedSave_ && guardedSave_->isEnabled();
}

bool GridScreen::saveGuarded()
{
    return guardedDoSave_ && guardedDoSave_();
}

void GridScreen::setUnsavedGuard(const QPushButton* save, std::function<bool()> doSave)
{
    guardedSave_ = save;
    guardedDoSave_ = std::move(doSave);
}

// Remembers the consent so that closeEvent does not ask a second time.
bool GridScreen::settleForExit()
{
    settledForExit_ = settleUnsaved();
    return settledForExit_;
}

void GridScreen::closeEvent(QCloseEvent* event)
{
    if (guardedSave_ && !settledForExit_ && !settleUnsaved(*guardedSave_, guardedDoSave_)) {
        event->ignore();
        return;
    }
    // Widths once, however the screen goes (its own button, the main
    // window closing).
    if (grid_ && !widthsSaved_) {
        SaveGridWidths(*this, *grid_);
        widthsSaved_ = true;
    }
    QWidget::closeEvent(event);
}

void GridScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    controls_.layoutAnchors();
}

void GridScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_) return;
    // Set before the call, so a show event raised inside firstShown does not run it again.
    shown_ = true;
    firstShown();
}

}  // namespace kit
