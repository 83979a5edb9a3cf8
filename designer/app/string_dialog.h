// The string object's dialog "DIALOG_STRING" and the fixed-text
// sub-dialog "DIALOG_FIX" it opens.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"

namespace designer::app {

// The sub-dialogs an object dialog opens; each ends true after OK.
class SubDialogs {
public:
    virtual ~SubDialogs() = default;
    virtual bool fixedText(QWidget* owner, EditSession& s) = 0;
    virtual bool input(QWidget* owner, EditSession& s) = 0;
    virtual bool refer(QWidget* owner, EditSession& s) = 0;
    virtual bool combine(QWidget* owner, EditSession& s) = 0;
    // GS1-128's five items with their application identifiers.
    virtual bool combineWithIdentifiers(QWidget* owner, EditSession& s) = 0;
    // The 2-D codes' list of 24 items.
    virtual bool combine24(QWidget* owner, EditSession& s) = 0;
    // The period's: its count as the fixed text, its input, and an object
    // number alone.
    virtual bool periodCount(QWidget* owner, EditSession& s) = 0;
    virtual bool periodInput(QWidget* owner, EditSession& s) = 0;
    // The split cell's input, which offers the serial port (mode 4).
    virtual bool splitInput(QWidget* owner, EditSession& s) = 0;
    // The scale's input, which offers no mode 0.
    virtual bool scaleInput(QWidget* owner, EditSession& s) = 0;
    virtual bool referNumber(QWidget* owner, EditSession& s, std::uint16_t& object) = 0;
    // The image's path and whether its file is embedded.
    virtual bool fixedImage(QWidget* owner, EditSession& s, bool& embedded) = 0;
    virtual bool font(QWidget* owner, EditSession& s) = 0;
    virtual bool position(QWidget* owner, EditSession& s) = 0;
};

// The font dialog on the session's working copy, which is put back when
// the font dialog is cancelled.
void openFontKeepingOnCancel(SubDialogs& sub, QWidget* owner, EditSession& s);

// The controls every object with a data source has, by the same ids.
enum : int {
    kIdPrinted = 19301,
    kIdFixed = 19305,
    kIdInput = 19306,
    kIdCombine = 19307,
    kIdRefer = 10106,
    kIdSourceFirst = 19308,  // fixed, input, refer, combine
    kIdSourceLast = 19311,
    kIdPosition = 19318,
    kIdDataLength = 29013,
};

// The control ids of the fixed-text dialog.
inline constexpr int kIdFixText = 19001;

// Ok or Cancelled.
DialogResult runStringDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages);
// True after OK: the typed text (line breaks as caret and R, at most 300
// bytes) is the session's fixed text.
bool runFixDialog(QWidget* owner, DialogRunner& runner, EditSession& s, labelformat::FormatMessages& messages);

// The code page of a character set takes two bytes for some characters.
bool charsetIsDoubleByte(std::uint8_t charset);
// text cut to at most most bytes, never inside a double-byte character.
std::string cutCp932(std::string text, std::size_t most);

}  // namespace designer::app
