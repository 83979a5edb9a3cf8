// Preparing a format's external data before it is composed: its database
// links become local DBS files (an ODBC link imported through the database
// bridge, a list table replaced by an empty side copy, a refresh table
// rebuilt from its source), its callouts' tables likewise, its value
// buffers are filled and its print history is made ready.
#pragma once

#include "dbbridge/dbs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace printengine {

inline constexpr std::uint16_t kMsgDbsNotWhole = 40018, kMsgNoDbsPath = 40102, kMsgDbsOldVersion = 40294,
                               kMsgCalloutNoPath = 40398, kMsgCalloutNameLong = 40399, kTextImportWait = 30053;

// The links made local files: 0, or -1 after the messages. The job
// stage's LoadExtDataFnSW (format_select.h) fills the value buffers (which
// makes the callouts' tables local files) and makes the print history
// ready after it.
std::int16_t prepareExternalData();
// Gives target the layout of source with no rows, unless it already has
// exactly that layout (its rows then stay). 0 or -1.
std::int16_t CopyDbsLayoutFnSW(const char* source, const char* target);
// Whether a DBS file is tied to a data source (a whole version-3 header
// naming one), and whether it is rebuilt at a selection or a list target.
int IsDbsLinkedFnB(const char* path);
int IsDbsRefreshLinkFnB(const char* path);
int IsDbsListLinkFnB(const char* path);
// Rebuilds a tied DBS file from its source, mode 0 a refresh table, 1 a
// list table: written beside the file and renamed over it. 0, or -1 when
// nothing was rebuilt.
std::int16_t RefreshDbsFnSW(const char* path, int mode);
// Whether the values of a DBS file are UTF-8 text.
int IsDbsUtf8FnB(const dbbridge::dbs::DbsHeader* header);
// The callouts' tables of the loaded format made ready (the second pass of
// the value buffers): list tables replaced by side copies, refresh tables
// rebuilt during a selection.
void PrepareCalloutDbsFnV();

// The bridge's command that imports an ODBC link (command 3): nothing when
// an argument holds a double quote or a name is no identifier.
struct OdbcImport {
    std::string importPath, dataSource, user, password, table;
    std::vector<std::string> columns;  // empty: all columns
};
std::string importCommand(const OdbcImport& import);

}  // namespace printengine
