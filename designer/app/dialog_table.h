// Object dialogs built from their templates: one row per control (id,
// kind, Japanese caption, place in dialog units) and the buttons every
// template shares, added once here. A dialog is its table plus the
// handlers that differ; commands arrive by control id.
#pragma once

#include "platform/ui/units.h"

#include <QDialog>
#include <QRect>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace designer::app {

// Combo: an editable list (the typed text counts as a change); DropList:
// a list alone; Frame: a sunken frame another window lies inside; Rows: a
// list of rows, one selected.
enum class Control { Label, Edit, MultiLineEdit, Number, Check, Radio, Button, Group, Combo, DropList, Frame, Rows };

struct ControlRow {
    int id;  // 0 for captions nothing reads
    Control kind;
    const char* caption;  // UTF-8
    QRect place;          // dialog units
    int radioGroup = 0;   // radios of one group exclude each other
};

struct DialogTemplate {
    const char* name;
    const char* caption;
    QSize size;  // dialog units, the shared buttons' row included
    std::span<const ControlRow> rows;
    bool help = true;  // the shared help button
};

// A template's rows made of two tables, first a then b.
std::vector<ControlRow> joinedRows(std::span<const ControlRow> a, std::span<const ControlRow> b);

// The ids of the shared buttons, and the dialog units their row takes at
// the bottom.
inline constexpr int kIdOk = 1, kIdCancel = 2, kIdHelp = 9;
inline constexpr int kSharedRowHeight = 18;

// Pixels per dialog unit.
inline constexpr int kDialogUnit = platform::ui::kPixelsPerDialogUnit;

// Builds the template's controls into dialog. Every button, check box and
// radio button (the shared ones too) calls command with its id when
// clicked, a list when its selection changes; an edit control (and an
// editable list) calls changed with its id when its text changes.
void buildDialog(QDialog& dialog, const DialogTemplate& t, std::function<void(int id)> command,
                 std::function<void(int id)> changed = {});

// A built dialog cut to a height in dialog units (a layout that hides its
// lower part): the shared buttons move up with its bottom.
void setDialogHeight(QDialog& dialog, int units);

// Runs an object dialog modally: the widget form calls exec, the tests'
// form drives the controls from a script.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int exec(QDialog& dialog) { return dialog.exec(); }
    // A file to open: filter is "caption|name filters" (UTF-8); empty when
    // cancelled.
    virtual std::string askOpenFile(QWidget* owner, const std::string& filter);
    // The help file at a topic; nothing when no file is set.
    virtual void showHelp(const std::string& file, int context);
};

// Whole numbers and millimetres in dialog fields: a text that is not a
// number reads as 0.
int itemInt(QWidget* dialog, int id);
void setItemInt(QWidget* dialog, int id, int value);
// The most characters an edit field takes.
void limitItemLength(QWidget* dialog, int id, int most);
// 0.1 mm shown as millimetres with one decimal, read back within limits.
void setItemMm(QWidget* dialog, int id, int tenths);
int itemMm(QWidget* dialog, int id, int least, int most);
// A check box and the bit it stands for in a word of flags.
struct CheckBit {
    int id;
    std::uint32_t bit;
};
// flags with each box's bit cleared, then set where the box is checked.
std::uint32_t withCheckedBits(QWidget* dialog, std::uint32_t flags, std::span<const CheckBit> boxes);
// The index of the checked button among first..last, 0 when none.
int checkedIndex(QWidget* dialog, int first, int last);

}  // namespace designer::app
