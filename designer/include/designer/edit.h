// The one entry through which an object's property dialog opens, for a
// new object of a kind or for an existing one: the edit record, the kind's
// working copy, the edit position in dots, and the steps by which the
// opener writes the object back (always appended at the end of the data
// area). Dialogs run through a seam, so every step is the same with a
// widget dialog and with a scripted one; a kind without a dialog says so
// through the same seam.
#pragma once

#include "designer/fonts.h"
#include "designer/workspace.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace designer {

struct ObjectEditRec {
    std::uint16_t kindSource = 0;
    std::uint16_t flags = 0;
    std::array<std::uint16_t, 5> combine{};
    std::uint16_t referObject = 0, referLength = 0;
    std::uint8_t referMode = 0;
    std::uint16_t referStart = 0;
    char inputParameter[31] = {};
    std::uint8_t inputMode = 0;
    std::uint16_t inputLength = 0;
    char fixedText[301] = {};
    std::array<std::uint16_t, 24> combine24{};
    std::array<std::uint8_t, 24> combine24Items{};
    // The data length the dialog settled on (the entry's length field).
    std::uint16_t dataLength = 0;
};

// What a dialog works on while it runs.
struct EditSession {
    std::size_t row = 0;
    std::uint8_t kind = 0;
    bool isNew = false;
    ObjectEditRec edit;
    // The kind's working copy: the whole record (fixed part and what
    // follows it), as it will be written.
    std::string working;
    // What a kind keeps behind its record's data-source part (the Code 128
    // control text, the GS1-128 identifiers).
    std::string kindText;
    // The edit position: dots of the canvas, margins included.
    std::int32_t editX = 0, editY = 0;
    // A polygon's points while its dialog runs (dots, margins included).
    std::vector<DotPoint> points;
    // The entry's option byte (an inserted label's insert mode).
    std::uint8_t entryOption = 0;
};

class EditProtocol;

struct EditKind {
    std::uint8_t kind;
    const char* dialog;  // template name
    // The kind's own steps, where it has them: the working copy of a new
    // format, the session made ready for the dialog (new or existing
    // object), and the record composed after OK.
    void (*defaults)(std::string& working, const FontLists& fonts) = nullptr;
    void (*load)(EditSession& s) = nullptr;
    void (*store)(EditSession& s) = nullptr;
    // The kind whose working copy this kind works on (0: its own).
    std::uint8_t workingCopyOf = 0;
    // A kind with an opener of its own (its record is more than one
    // append, or the canvas drew its geometry) runs it instead of the
    // steps every kind shares.
    int (*open)(EditProtocol& p, std::size_t row, bool isNew) = nullptr;
};
// The table of kinds, by kind code (23 and 30 have no dialog).
const EditKind& editKind(std::uint8_t kind);

enum class DialogResult { Ok, Cancelled, NoDialog };

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Runs the kind's dialog modally. A kind without a dialog says so and
    // gives NoDialog.
    virtual DialogResult run(const EditKind& kind, EditSession& session) = 0;
};

class EditProtocol {
public:
    EditProtocol(Workspace& w, labelformat::FormatMessages& messages, DialogSeam& dialogs);
    // kind 0: the existing object at row; 1-31 a new object of that kind.
    void EditObjectFnV(std::size_t row, std::uint8_t kind);
    // The opener every kind follows; 0 written, -1 cancelled or refused.
    int openKind(std::size_t row, std::uint8_t kind, bool isNew);
    // The steps every kind shares (defaults, load, dialog, store, append),
    // which a kind's own opener runs around its own work.
    int openWithSteps(std::size_t row, std::uint8_t kind, bool isNew);
    // The new-format command resets every kind's working copy.
    void resetWorkingCopies();
    const std::string& workingCopy(std::uint8_t kind) const { return working_[workingSlot(kind)]; }
    // The font lists the text defaults and the font dialog read.
    FontLists& fonts() { return fonts_; }
    // What a kind's own opener works with.
    Workspace& workspace() { return w_; }
    labelformat::FormatMessages& messages() { return messages_; }
    DialogSeam& dialogs() { return dialogs_; }
    std::string& workingCopy(std::uint8_t kind) { return working_[workingSlot(kind)]; }

private:
    static std::size_t workingSlot(std::uint8_t kind);

    Workspace& w_;
    labelformat::FormatMessages& messages_;
    DialogSeam& dialogs_;
    std::array<std::string, 32> working_;
    FontLists fonts_;
};

// The position sub-dialog "DIALOG_PRINTXY": bits 1 and 2 disable the x
// and the y field.
struct PrintXY {
    double xMm = 0, yMm = 0;
};
PrintXY printXYShown(const Workspace& w, const EditSession& s);
// 0 accepted (the edit position set), 1 x refused, 2 y refused (message
// 40837 shown; the dialog stays open with the focus on that field).
int printXYAccept(const Workspace& w, EditSession& s, PrintXY typed, labelformat::FormatMessages& messages);

}  // namespace designer
