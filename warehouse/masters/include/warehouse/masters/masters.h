// The small reference masters: units, classes (of parts and of goods),
// departments, work reasons, suppliers and destinations. One record class
// does the work for all of them; each master differs only by its row in
// the table of masters (table, columns and widths, boxes, use check).
#pragma once

#include "warehouse/records/record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace masters {

// The properties of each shape of master. The class neither trims nor
// checks them; every value is bound.
struct CodeNameFields {
    std::string Code;
    std::string Name;
    bool ItemExist = false;  // declared for the dialogs; no operation sets it
};
struct ClassFields : CodeNameFields {
    // Set by the program, never from input: the only names that enter a
    // statement's text.
    std::string TableName;
    std::string CheckTableName;
};
struct ReasonFields : CodeNameFields {
    std::string SendFlag;
    std::string UpdateFlag;
};
struct PartnerFields : CodeNameFields {
    std::string Person;
    std::string PostNo;
    std::string Address;
    std::string Tel;
    std::string Fax;
    std::string Email;
    std::string Memo;
};

// One column of a master: its name and the property it carries. Its width
// in CP932 bytes is the table's: records::ColumnBytes(table, name).
template <class Fields>
struct MasterColumn {
    const char* name;
    std::string Fields::*property;
    // The most CP932 bytes a value of the column may take in table, so that
    // an entry box limits what it takes by the same width.
    std::size_t bytes(std::string_view table) const { return records::ColumnBytes(table, name); }
};

// A column of another table that holds a master's code (t_output.dest_code).
struct Referrer {
    const char* table;
    const char* column;
};

// A master's row: what makes it the master it is.
template <class Fields>
struct MasterTable {
    const char* place;                          // the class name failures report
    const char* table;                          // nullptr: the table named by TableName
    std::vector<MasterColumn<Fields>> columns;  // in the order AddNew writes them; code first
    std::vector<const char*> updated;           // the columns Update sets
    const char* listColumns;                    // GetDatList's select list
    bool ownBoxes;                              // false: no box for an existing code (result 0) or a failed write
    // The use check: the column of t_item (or of CheckTableName when table
    // is nullptr) that refers to the code; nullptr: no look-up, result 0.
    const char* useTable;
    const char* useColumn;
    // Further tables whose rows name the code: open lines and history, which
    // a deletion would leave pointing at nothing. UseCheck asks them too.
    std::vector<Referrer> referrers = {};
};

template <class Fields>
class MasterRecord : public Fields, public records::RecordBase {
public:
    explicit MasterRecord(const MasterTable<Fields>& table);

    // Every row into the query result file, ordered by code: the count, -1.
    std::int32_t GetDatList();
    std::int32_t InitCBData() requires(!std::is_same_v<Fields, ClassFields>) { return 0; }
    // 1 added; -1 (box) or 0 (no box) when the code exists; -1 failed.
    std::int32_t AddNew();
    // 1 when the statement ran, also when no row matched; -1 failed.
    std::int32_t Update();
    std::int32_t Delete();
    // -1 when a part (or product) refers to the code, or when that cannot be
    // told; 1 when none does; 0 for masters without a use check.
    std::int32_t DelCheck();
    // -1 when anything refers to the code (DelCheck's table or a further
    // referrer) or that cannot be told; 1 when nothing does.
    std::int32_t UseCheck();

    // The rows the last Update or Delete changed (-1: it failed), so that a
    // caller tells a record removed meanwhile from one that was saved.
    std::int32_t RowsChanged = 0;
    // The columns in the order AddNew writes them, for their byte widths.
    const std::vector<MasterColumn<Fields>>& columns() const { return table_.columns; }
    // The width of a column of the master's table in CP932 bytes (0: none
    // known).
    std::size_t ColumnBytes(std::string_view column) const;

protected:
    const MasterTable<Fields>& table_;

private:
    std::string tableName() const;
    bool fitsAll(const char* operation) const;
};

class Cls_Unit : public MasterRecord<CodeNameFields> {
public:
    Cls_Unit();
};
class Cls_Class : public MasterRecord<ClassFields> {
public:
    Cls_Class();
};
class Cls_Dept : public MasterRecord<CodeNameFields> {
public:
    Cls_Dept();
};
class Cls_Reason : public MasterRecord<ReasonFields> {
public:
    Cls_Reason();
};
class Cls_Supply : public MasterRecord<PartnerFields> {
public:
    Cls_Supply();
};
class Cls_Dest : public MasterRecord<PartnerFields> {
public:
    Cls_Dest();
    // code and name of every destination, in the database's own order:
    // the count, or -1.
    std::int32_t GetDestInfo();
};

}  // namespace masters
