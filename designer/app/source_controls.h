// What the object dialogs with a data source share: the source group of
// their templates (a radio button and a settings button per source), the
// handling of those controls on the session's edit record, and the
// skeleton of an object dialog (its members, the position, Cancel and OK
// buttons, the empty-data question and the modal run).
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

#include <QPoint>

#include <functional>
#include <span>
#include <vector>

namespace designer::app {

// The rows of a template with the source group appended at origin (dialog
// units): fixed, input, refer and, unless withCombine is false, combine.
// settings holds the settings buttons' ids in that order.
struct SourceGroup {
    QPoint origin;
    int radioGroup;
    bool withCombine = true;
    std::array<int, 4> settings{kIdFixed, kIdInput, kIdRefer, kIdCombine};
};
std::vector<ControlRow> withSourceGroup(std::span<const ControlRow> rows, const SourceGroup& group);

// The source radios and settings buttons on the session's edit record. A
// settings button opens its sub-dialog, put back when it is cancelled,
// and after OK selects its source; a radio alone selects only its source.
class SourceControls {
public:
    // The sub-dialog of a source; true after OK.
    using Open = std::function<bool()>;
    struct Hooks {
        std::array<Open, 4> open;  // by source: fixed, input, refer, combine
        // Called after the source changed (the data length to show).
        std::function<void()> changed = {};
    };
    SourceControls(QDialog& dialog, EditSession& s, const SourceGroup& group, Hooks hooks);

    std::uint16_t source() const;
    // Checks the radio of the edit record's source.
    void show();
    void select(std::uint16_t source);
    // True when id is one of the group's controls (and was handled).
    bool command(int id);

private:
    QDialog& dialog_;
    EditSession& s_;
    SourceGroup group_;
    Hooks hooks_;
};

// The sub-dialogs of the text-like source group.
SourceControls::Hooks textSourceHooks(QDialog& dialog, SubDialogs& sub, EditSession& s);

// The members and shared buttons of an object dialog. A dialog derives,
// builds its template with command() as the command handler, handles
// its own ids in ownCommand and finishes OK in accept.
class ObjectDialog {
public:
    ObjectDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                 labelformat::FormatMessages& messages)
        : dialog_(owner), runner_(runner), sub_(sub), w_(w), s_(s), messages_(messages)
    {
    }
    virtual ~ObjectDialog() = default;
    QDialog& dialog() { return dialog_; }

protected:
    void command(int id);
    virtual void ownCommand(int) {}
    virtual void accept() = 0;
    // The position button's id (the date dialogs have their own) and the
    // help file's topic of the dialog.
    int positionId_ = kIdPosition;
    int helpContext_ = 0;
    // The entry's printed bit from its check box.
    void takePrinted(int id = kIdPrinted);
    // A data length of 0 is stored only when the user confirms it.
    bool dataLengthAccepted(std::uint16_t length);

    QDialog dialog_;
    DialogRunner& runner_;
    SubDialogs& sub_;
    const Workspace& w_;
    EditSession& s_;
    labelformat::FormatMessages& messages_;
};

// Runs dialog D, made from the arguments, modally through the runner.
template <typename D, typename... Args>
DialogResult runObjectDialog(DialogRunner& runner, Args&&... args)
{
    D d(std::forward<Args>(args)...);
    return runner.exec(d.dialog()) == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancelled;
}

}  // namespace designer::app
