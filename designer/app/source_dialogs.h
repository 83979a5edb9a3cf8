// The data-source sub-dialogs of the text-like kinds: "DIALOG_INPUT" (a
// value given at print time or read from a database link), "DIALOG_REFER"
// (another object's value), "DIALOG_COMBINE" (five objects joined) and
// "DIALOG_COMBINE2" (24 objects with separators, for the 2-D codes). Each
// edits the session's edit record and ends true after OK; its caller keeps
// the record and puts it back on Cancel.
#pragma once

#include "designer/edit.h"
#include "designer/object_list.h"
#include "dialog_table.h"

#include <functional>
#include <string>

namespace designer::app {

enum : int {
    kIdInputModeFirst = 19401,  // modes 0-4
    kIdInputModeLast = 19405,
    kIdInputParameter = 19406,
    kIdInputLength = 19407,
    kIdInputColumn = 19408,
    kIdInputFollow = 19409,
    kIdReferList = 19501,
    kIdReferObject = 19502,
    kIdReferModeFirst = 19503,  // modes 0-3
    kIdReferModeLast = 19506,
    kIdReferLength = 19507,
    kIdReferStart = 19508,
    kIdCombineFirst = 19601,  // five object numbers
    kIdCombineAsItStandsFirst = 19606,
    kIdCombineList = 19611,
    kIdCombineIdentifierFirst = 19612,  // five GS1 application identifiers
    kIdCombine24First = 19801,          // 24 object numbers
    kIdCombine24SeparatorFirst = 19825,
    kIdCombine24AsItStandsFirst = 19849,
    kIdCombine24List = 19873,
};

// A column chosen in the column list: its name (CP932), its width in bytes
// and the character type of the entry flags (0, 0x20 or 0x40).
struct ColumnChoice {
    std::string name;
    std::uint16_t width = 0;
    std::uint16_t charType = 0;
};
// The column list of a mode's link, the present parameter (CP932) chosen
// first: true with the choice after OK.
using ColumnList =
    std::function<bool(QWidget* owner, int mode, const std::string& parameter, bool followLinks, ColumnChoice& choice)>;

// withSerial: the split cell's form, which offers mode 4.
bool runInputDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                    labelformat::FormatMessages& messages, const ColumnList& columns, bool withSerial = false);
// A scale's form: no mode 0 (a stored one is mode 1 without parameter)
// and no following of links.
bool runScaleInputDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                         labelformat::FormatMessages& messages, const ColumnList& columns);
bool runReferDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                    labelformat::FormatMessages& messages, const DescribeSettings& listed = {});
bool runCombineDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                      labelformat::FormatMessages& messages, const DescribeSettings& listed = {});
// "DIALOG_COMBINE1", GS1-128's five items, each with its application
// identifier (at most 4 characters), kept in the session's kind text each
// ended by "^".
bool runCombineWithIdentifiersDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                                     labelformat::FormatMessages& messages, const DescribeSettings& listed = {});
// The period's sub-dialogs: "DIALOG_INPUT1" (mode and parameter; the
// column list sets only the parameter), "DIALOG_REFER1" (an object number,
// in and out) and "DIALOG_FIX1" (a number within limits, CP932 text in and
// out).
bool runPeriodInputDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                          labelformat::FormatMessages& messages, const ColumnList& columns);
bool runReferNumberDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                          labelformat::FormatMessages& messages, std::uint16_t& object,
                          const DescribeSettings& listed = {});
// flags with low bits set: no check; least and most both 0: any whole
// number; mostLength below 1: no cut.
struct NumberLimits {
    std::uint32_t flags = 0;
    std::int32_t least = 0, most = 0, mostLength = 5;
};
bool runFixNumberDialog(QWidget* owner, DialogRunner& runner, labelformat::FormatMessages& messages,
                        const NumberLimits& limits, std::string& text);
// "DIALOG_COMBINE2", the 2-D codes' list of 24 items, each with its
// separator and as-it-stands box.
bool runCombine24Dialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                        labelformat::FormatMessages& messages, const DescribeSettings& listed = {});

}  // namespace designer::app
