// "DIALOG_DATABASE": the three database links of a format, each typed, a
// table file picked by the file dialog, or an ODBC table picked in a short
// conversation with the database bridge ("DIALOG_DATASOURCE",
// "DIALOG_DBSPASS", "DIALOG_TABLE").
#pragma once

#include "database_link.h"
#include "dialog_table.h"
#include "labelformat/format_document.h"

class QWidget;

namespace designer::dialogs {

inline constexpr int kIdLinkFirst = 19901;    // three link fields
inline constexpr int kIdBrowseFirst = 19911;  // three browse buttons
inline constexpr int kIdOdbcFirst = 19921;    // three ODBC buttons
inline constexpr int kIdSourceList = 19931;
inline constexpr int kIdLoginUser = 19941, kIdLoginPassword = 19942;
inline constexpr int kIdTableList = 19951, kIdTableBack = 19952;
inline constexpr int kDatabaseHelpContext = 101;

// True when OK wrote the three links into header; Cancel leaves it as it
// was.
bool runDatabaseDialog(QWidget* owner, app::DialogRunner& runner, labelformat::FormatMessages& messages,
                       labelformat::FmtHeader& header, OdbcBridge& bridge);

}  // namespace designer::dialogs
