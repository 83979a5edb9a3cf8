/*
 * Turns a constant row describing a master into the SQL that lists, adds, updates, deletes and
 * use-checks its records. A constructor at the end hands its row to the template, whose operations
 * take column names from that row and values from the object's own properties, so a caller fills
 * Code and the other properties first. AddNew and Update check the values' widths before their
 * statement runs. Update and Delete also leave their row count in RowsChanged.
 */
#include "warehouse/masters/masters.h"

#include "warehouse/frame/messages.h"

namespace masters {
namespace {

using records::kAddFailedBox;
using records::kDeleteFailedBox;
using records::kExistsBox;
using records::kUpdateFailedBox;

// The widths the values must fit are the tables' (records::ColumnBytes).
using CN = CodeNameFields;
const MasterTable<CN> kUnit{"Cls_Unit", "t_unit",    {{"code", &CN::Code}, {"name", &CN::Name}},
                            {"name"},   "code,name", true,
                            "t_item",   "unit_code"};
const MasterTable<CN> kDept{"Cls_Dept", "t_dept",    {{"code", &CN::Code}, {"name", &CN::Name}},
                            {"name"},   "code,name", true,
                            "t_item",   "dept_code"};
using CF = ClassFields;
// Both table pointers are null, so TableName and CheckTableName must be set before an operation
// that needs them. The use column is still given, so DelCheck does look up class_code.
const MasterTable<CF> kClass{"Cls_Class", nullptr,     {{"code", &CF::Code}, {"name", &CF::Name}},
                             {"name"},    "code,name", true,
                             nullptr,     "class_code"};
using RF = ReasonFields;
// The list gives the two flags twice: one pair shown as words, one kept as codes.
const MasterTable<RF> kReason{
    "Cls_Reason",
    "t_reason",
    {{"code", &RF::Code}, {"name", &RF::Name}, {"sendflag", &RF::SendFlag}, {"updateflag", &RF::UpdateFlag}},
    {"name", "sendflag", "updateflag"},
    "code,name,sendflag,updateflag,sendflag,updateflag",
    true,
    "",
    nullptr,
    {{"t_input", "reason_code"},
     {"t_input_detail", "reason_code"},
     {"t_output", "reason_code"},
     {"t_output_detail", "reason_code"},
     {"t_history", "reason_code"}}};
using PF = PartnerFields;
// Defined above kSupply and kDest because both copy these vectors during initialization, which
// runs in order of definition within a source file.
const std::vector<MasterColumn<PF>> kPartnerColumns = {
    {"code", &PF::Code},       {"name", &PF::Name},     {"person", &PF::Person},
    {"address", &PF::Address}, {"postno", &PF::PostNo}, {"tel", &PF::Tel},
    {"fax", &PF::Fax},         {"email", &PF::Email},   {"memo", &PF::Memo}};
// Leaves out code, which Update uses only as the key. A name here that is missing from the column
// list would be skipped silently by Update's matching loop.
const std::vector<const char*> kPartnerUpdated = {"name", "person", "address", "postno", "tel", "fax", "email", "memo"};
// Puts postno before address, the reverse of kPartnerColumns. Inserts are unaffected, but a reader
// taking the listed fields by position must follow this order.
constexpr const char* kPartnerList = "code,name,person,postno,address,tel,fax,email,memo";
const MasterTable<PF> kSupply{"Cls_Supply", "t_supply", kPartnerColumns, kPartnerUpdated,
                              kPartnerList, false,      "t_item",        "supply_code"};
// With no use column DelCheck answers 0, so only UseCheck, through the two referrers, finds
// goods-out rows that name a destination.
const MasterTable<PF> kDest{"Cls_Dest",
                            "t_dest",
                            kPartnerColumns,
                            kPartnerUpdated,
                            kPartnerList,
                            false,
                            "",
                            nullptr,
                            {{"t_output", "dest_code"}, {"t_output_detail", "dest_code"}}};

}  // namespace

// Keeps a reference, not a copy, so the row must outlive the record; the rows above are namespace
// constants.
template <class Fields>
MasterRecord<Fields>::MasterRecord(const MasterTable<Fields>& table) : records::RecordBase(table.place), table_(table)
{
}

template <class Fields>
std::string MasterRecord<Fields>::tableName() const
{
    // Only ClassFields has TableName, so this branch must not be compiled for the other shapes. A
    // table name cannot be bound as a parameter, hence sqlName.
    if constexpr (std::is_same_v<Fields, ClassFields>)
        if (!table_.table) return sqlName(this->TableName);
    return table_.table;
}

template <class Fields>
bool MasterRecord<Fields>::fitsAll(const char* operation) const
{
    for (const auto& c : table_.columns)
        if (!fits(operation, tableName(), {{c.name, this->*c.property}})) return false;
    return true;
}

template <class Fields>
std::int32_t MasterRecord<Fields>::GetDatList()
{
    return guarded("GetDatList", [&] {
        return toResultFile("SELECT " + std::string(table_.listColumns) + " FROM " + tableName() + " ORDER BY code");
    });
}

template <class Fields>
std::int32_t MasterRecord<Fields>::AddNew()
{
    return guarded("AddNew", [&] {
        const std::string table = tableName();
        const std::int32_t existing = anyRow("SELECT code FROM " + table + " WHERE code = ?", {this->Code});
        if (existing == 1) {
            if (!table_.ownBoxes) return 0;
            frame::ErrorBox(kExistsBox);
            return -1;
        }
        std::string columns, markers;
        frame::SqlParams values;
        // One loop grows all three lists, which keeps the nth marker paired with the nth value.
        // For kUnit it gives (code,name) and (?,?), with Code and Name bound.
        for (const auto& c : table_.columns) {
            columns += (columns.empty() ? "" : ",") + std::string(c.name);
            markers += markers.empty() ? "?" : ",?";
            values.push_back(this->*c.property);
        }
        // An existence test that failed, or a value wider than its column
        // (SQLite would store it), is a failed insert.
        if (existing < 0 || !fitsAll("AddNew") ||
            !execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + markers + ")", values)) {
            if (table_.ownBoxes) frame::ErrorBox(kAddFailedBox);
            return -1;
        }
        return 1;
    });
}

template <class Fields>
std::int32_t MasterRecord<Fields>::Update()
{
    return guarded("Update", [&] {
        std::string sets;
        frame::SqlParams values;
        // Follows the order of the updated names and finds each one's property in the column list.
        // For kReason the text is "name = ?,sendflag = ?,updateflag = ?".
        for (const char* name : table_.updated)
            for (const auto& c : table_.columns)
                if (std::string_view(c.name) == name) {
                    sets += (sets.empty() ? "" : ",") + std::string(name) + " = ?";
                    values.push_back(this->*c.property);
                }
        // Must come after the loop, because the key's marker in the WHERE clause is the last one.
        values.push_back(this->Code);
        // A value that is too wide skips the statement and takes the same -1 path as a failed one.
        // Zero changed rows still count as success.
        RowsChanged =
            fitsAll("Update") ? changed("UPDATE " + tableName() + " SET " + sets + " WHERE code = ?", values) : -1;
        if (RowsChanged < 0) {
            if (table_.ownBoxes) frame::ErrorBox(kUpdateFailedBox);
            return -1;
        }
        return 1;
    });
}

// Asks no use check itself; a caller that must keep referenced codes calls DelCheck or UseCheck
// first.
template <class Fields>
std::int32_t MasterRecord<Fields>::Delete()
{
    return guarded("Delete", [&] {
        RowsChanged = changed("DELETE FROM " + tableName() + " WHERE code = ?", {this->Code});
        if (RowsChanged < 0) {
            frame::ErrorBox(kDeleteFailedBox);
            return -1;
        }
        return 1;
    });
}

template <class Fields>
std::int32_t MasterRecord<Fields>::DelCheck()
{
    return guarded("DelCheck", [&] {
        if (!table_.useColumn) return 0;
        // The null test matters because building a std::string from a null pointer is undefined.
        std::string table = table_.useTable ? table_.useTable : "";
        if constexpr (std::is_same_v<Fields, ClassFields>)
            if (!table_.useTable) table = sqlName(this->CheckTableName);
        // A look-up that failed must not let the list delete a code that may
        // still be referred to.
        const std::int32_t used =
            anyRow("SELECT 1 FROM " + table + " WHERE " + table_.useColumn + " = ? LIMIT 1", {this->Code});
        return used == 0 ? 1 : -1;
    });
}

template <class Fields>
std::int32_t MasterRecord<Fields>::UseCheck()
{
    return guarded("UseCheck", [&] {
        if (table_.useColumn && DelCheck() < 0) return -1;
        for (const Referrer& r : table_.referrers) {
            const std::int32_t used =
                anyRow("SELECT 1 FROM " + std::string(r.table) + " WHERE " + r.column + " = ? LIMIT 1", {this->Code});
            // Nonzero covers both a found row and a failed look-up. For a destination named only
            // in t_output_detail, the first look-up gives 0, the second 1, and the result is -1.
            if (used != 0) return -1;
        }
        return 1;
    });
}

template <class Fields>
std::size_t MasterRecord<Fields>::ColumnBytes(std::string_view column) const
{
    // For Cls_Class the width depends on TableName, so set that first.
    return records::ColumnBytes(tableName(), column);
}

// The member definitions are visible only here, so a master with a new shape of fields needs its
// own instantiation line or other sources will not link.
template class MasterRecord<CodeNameFields>;
template class MasterRecord<ClassFields>;
template class MasterRecord<ReasonFields>;
template class MasterRecord<PartnerFields>;

Cls_Unit::Cls_Unit() : MasterRecord(kUnit) {}
Cls_Class::Cls_Class() : MasterRecord(kClass) {}
Cls_Dept::Cls_Dept() : MasterRecord(kDept) {}
Cls_Reason::Cls_Reason() : MasterRecord(kReason) {}
Cls_Supply::Cls_Supply() : MasterRecord(kSupply) {}
Cls_Dest::Cls_Dest() : MasterRecord(kDest) {}

std::int32_t Cls_Dest::GetDestInfo()
{
    return guarded("GetDestInfo", [&] { return toResultFile("SELECT code,name FROM t_dest"); });
}

}  // namespace masters
