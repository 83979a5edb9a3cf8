// The engine's reader of DBS table files: columns by name, rows by key,
// single fields (UTF-8 tables converted for the receiving object) and the
// look-up of one value by key in a DBS named by path. A DBS linked to a
// data source answers a look-up by key from the database: the rows found
// land in a copy of this process's own in the private temporary folder,
// which then stands in for the file, so that the caller reads row 0 as from
// any DBS, and the named file is never rewritten.
#pragma once

#include "callout_record.h"
#include "dbbridge/dbs_file.h"
#include "dbs_handle.h"
#include "side_files.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace printengine {

inline constexpr std::uint16_t kMsgNoMemory = 40003;
inline constexpr std::uint16_t kMsgNoColumn = 40104;
inline constexpr std::uint16_t kMsgNoRecord = 40105;
inline constexpr std::uint16_t kMsgNoKeyColumn = 40121;
inline constexpr std::uint16_t kMsgBadLookupKeys = 40209;
inline constexpr std::size_t kNoLink = 3;  // link numbers are 0 to 2

// The link's current record names its format: 1 with FmtNamePUB set to it
// (link 0 falls back to the table's own format), 0 when it names none.
int GetRecordFmtNameFnB(std::size_t link, const dbbridge::dbs::DbsHeader& header,
                        const std::vector<dbbridge::dbs::DbsColumn>& columns);
// Index of the first column whose field name equals name exactly; -1.
std::int16_t FindDbsColumnFnSW(const char* name, const DbsHeader& header, const std::vector<DbsColumn>& columns);
// The row whose column (-1: the header's key column; key column 0: the
// key is a row number from 1) equals key, compared whole after the field's
// first NUL; -1 when none. A linked DBS asks its data source: 0 with the
// row found as row 0 of the private copy now in file.
std::int32_t FindDbsRecordFnSL(DbsHandle& file, const char* key, int column);
// The value of column in the row of key of the DBS at path (a path from
// data, checked): 1 with the value (empty for an empty key), 0 when the
// file, column or row is missing. The value is cut at size bytes and
// terminated when it is shorter.
int LookupDbsValueFnB(const char* path, const char* column, const char* key, char* buffer, std::size_t size);
// A field of the open batch file as stored, cut at size bytes and
// terminated when shorter; an empty text when there is none.
void ReadDbsFieldFnV(std::int32_t row, int column, char* buffer, std::size_t size);
// The same, converted from UTF-8 to the object's character set when the
// table holds UTF-8 text.
void ReadDbsFieldExFnV(std::int32_t row, int column, char* buffer, std::size_t size, int charset);
// A field of database link 0-2 (the open batch file when fromBatch),
// terminated after its width when it fits; empty when there is none.
void ReadLinkFieldFnV(std::size_t link, std::int32_t row, int column, char* buffer, std::size_t size, int fromBatch);
// The field in row bytes read as a decimal whole number.
std::int32_t GetDbsFieldLongFnSL(const DbsColumn& column, std::string_view row);
// The format path named in the DBS header at path (kPathSize bytes);
// empty when the file cannot be read.
void GetDbsFmtNameFnV(char* buffer, const char* path);
// Maps the callout's key column names to columns: 1, or 0 after message
// 40209 (bad record) or 40121 (a name no column has). numbers and columns
// hold kMostKeys entries; columns are preset to -1 by the caller.
int CheckLookupKeysFnB(std::size_t object, std::int16_t* numbers, std::int16_t* columns, const DbsHeader& header,
                       const std::vector<DbsColumn>& dbsColumns);
// The first row whose key columns, trailing blanks removed, equal the
// callout's key objects' values; a linked DBS asks its data source (the
// rows found, from row 0, in the private copy now in file). -1 when none.
std::int32_t FindDbsRecordByKeysFnSL(DbsHandle& file, std::size_t object);
// 1 when the DBS is linked to a data source and a column has a database
// column name.
int IsLinkedDbsFnB(const DbsFile* file);

}  // namespace printengine
