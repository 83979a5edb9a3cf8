// The date object's dialog "DIALOG_DATE", the period's "DIALOG_PERIOD" and
// the date-time format editor
// "DIALOG_TIME" ("DIALOG_TIME_MB" where the interface writes double-byte
// text) it opens.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "draw/datetime.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    kIdDatePrinted = 20001,
    kIdDateAlignFirst = 20002,  // alignment values 1-4
    kIdDateAlignLast = 20005,
    kIdDateRoundFirst = 20006,  // none, up, down
    kIdDateRoundLast = 20008,
    kIdDateStep = 20009,
    kIdDateLength = 20010,
    kIdDateFormat = 20011,
    kIdDateFont = 20012,
    kIdDatePosition = 20013,
    kIdTimeTagFirst = 20101,  // "0"-"9", "A"-"H", "J"-"U", "W"-"Z", then "V" and "["
    kIdTimeSeparatorFirst = 20137,
    kIdTimeUnitFirst = 20142,
    kIdTimeUnitPair = 20148,
    kIdTimeText = 20149,
    kIdTimeAddText = 20150,
    kIdTimeBack = 20151,
    kIdTimePreview = 20152,
    kIdPeriodUnitFirst = 20201,  // days, months, years, hours
    kIdPeriodUnitLast = 20204,
    kIdPeriodBase = 20205,
    kIdPeriodBasePick = 20206,
    kIdPeriodDateLayout = 20207,
    kIdPeriodTimeLayout = 20208,
};

// The tags in the order of their buttons.
inline constexpr char kTimeTags[] = "0123456789ABCDEFGHJKLMNOPQRSTUWXYZV[";

DialogResult runDateDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                           labelformat::FormatMessages& messages, const DateTimeRec& sample);
// "DIALOG_PERIOD": the date dialog's controls, the count's source, unit and
// base object, and the layouts a base date is read in.
DialogResult runPeriodDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages, const DateTimeRec& sample);
// format: the stored format (length word first), edited in place on OK.
bool runTimeDialog(QWidget* owner, DialogRunner& runner, std::string& format, std::uint8_t charset,
                   const DateTimeRec& sample, labelformat::FormatMessages& messages);

}  // namespace designer::app
