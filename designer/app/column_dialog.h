// The column list "DIALOG_DATANAME" of an input mode's database link: the
// record number and the link's columns; the chosen line gives the column's
// name, width and character type. An empty link may be set here from a
// table file the user picks (the format is then changed, whatever the input
// dialog does next).
#pragma once

#include "designer/workspace.h"
#include "dialog_table.h"
#include "source_dialogs.h"

namespace designer::app {

inline constexpr int kIdColumnRows = 19701, kIdColumnName = 19702;

bool runColumnDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, labelformat::FormatMessages& messages,
                     int mode, const std::string& parameter, bool followLinks, ColumnChoice& choice);

// The same list on a table file (CP932 path) of its own, as a look-up
// names it.
bool runTableColumnDialog(QWidget* owner, DialogRunner& runner, labelformat::FormatMessages& messages,
                          const std::string& tablePath, const std::string& parameter, ColumnChoice& choice);

}  // namespace designer::app
