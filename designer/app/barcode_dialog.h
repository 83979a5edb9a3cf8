// The barcode object's dialog "DIALOG_BARCODE": symbology, module width,
// bars, text and check digit, data source, and the GS1 DataBar controls of
// the lists that offer DataBar.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

#include <cstdint>

namespace designer::app {

enum : int {
    kIdCodeType = 18501,
    kIdCodeModule = 18502,
    kIdCodeFirstValue = 18503,   // ratio, or DataBar's first bar reduction
    kIdCodeSecondValue = 18504,  // bar height, or the second reduction
    kIdCodeTextFirst = 18505,    // no text, first and second placement
    kIdCodeTextLast = 18507,
    kIdCodeCheckDigit = 18508,
    kIdCodeCheckMethod = 18509,
    kIdCode128 = 18510,
    kIdCodeSeparator = 18525,
    kIdCodeSegments = 18527,
    kIdCodeDataBar = 18528,
    kIdCodeDataBarArea = 18529,
    kIdCodeNoLeadingZero = 18906,
    kIdCodeOption = 18907,
    kIdCodeDropBlanks = 15922,
    kIdCodeReverse = 19206,
    kIdCodeTurnFirst = 19202,
    kIdCodeTurnLast = 19205,
    kIdCodeFirstLabel = 29100,
    kIdCodeFirstLimit = 29101,
    kIdCodeSecondLabel = 29102,
    kIdCodeSecondLimit = 29103,
    kIdCodeSeparatorRange = 29104,
    // The Code 128 control dialog: a plain position, the caret pairs in
    // the order of kCode128Letters, taking back, and the text shown.
    kIdCode128Plain = 15109,
    kIdCode128PairFirst = 15110,
    kIdCode128Back = 11103,
    kIdCode128Shown = 15122,
};

inline constexpr char kCode128Letters[] = "abcsABCS1234";

// The language whose list the dialog offers (1041 Japanese: 13 types
// without DataBar; any other: 16 types and the DataBar list).
inline constexpr std::int32_t kLanguageJapanese = 1041;

DialogResult runBarcodeDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages, std::int32_t language);

// "DIALOG_CODE128" on the Code 128 control text; true after OK, the text
// changed only then.
bool runCode128Dialog(QWidget* owner, DialogRunner& runner, std::string& text);

}  // namespace designer::app
