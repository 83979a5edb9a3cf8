/*
 * Checks logins against t_person and lists, adds, changes and deletes its rows. A caller fills
 * public fields such as UserId, Password and PRI, then calls one operation, which binds them to
 * the marks of a fixed statement. Update and Delete first ask isLastAdministrator, and only then
 * write and leave their row count in RowsChanged. The logged-in user of loginUser() is separate
 * state that no operation reads: DelCheck compares with GetUserId, which the caller has to set.
 */
#include "warehouse/users/person.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

namespace users {
namespace {

using frame::kExecuteOnly;
using frame::kFixedResult;
using frame::kPlainBuffer;
using frame::kResultFile;

// The statements read the same in both dialects.
constexpr const char* kList =
    "SELECT id,name,coalesce(substr('**********',1,length(password)),'') AS password,userlevel "
    "FROM t_person ORDER BY id";
constexpr const char* kExists = "SELECT id FROM t_person WHERE id = ?";
constexpr const char* kInsert = "INSERT INTO t_person (id,name,password,userlevel) VALUES (?,?,?,?)";
// The id is both set and matched, so UserId is bound twice and the row keeps its id.
constexpr const char* kUpdate = "UPDATE t_person SET name = ?,password = ?,userlevel = ?,id = ? WHERE id = ?";
constexpr const char* kUpdateKeepingPassword = "UPDATE t_person SET name = ?,userlevel = ?,id = ? WHERE id = ?";
constexpr const char* kDelete = "DELETE FROM t_person WHERE id = ?";
// A stored NULL counts as the empty password.
constexpr const char* kMatch = "SELECT id FROM t_person WHERE id = ? AND coalesce(password,'') = ?";
constexpr const char* kNameOfMatch = "SELECT name FROM t_person WHERE id = ? AND coalesce(password,'') = ?";
// Both marks test the same column, so a row comes back only when the two values are equal and the
// user exists.
constexpr const char* kSameUser = "SELECT id FROM t_person WHERE id = ? AND id = ?";
constexpr const char* kLevel = "SELECT userlevel FROM t_person WHERE id = ?";
// Finds a row only when the user is an administrator and no other id has level '0'. For a general
// user the first condition fails, so changing or deleting one is not held back.
constexpr const char* kLastAdministrator =
    "SELECT id FROM t_person WHERE id = ? AND userlevel = '0' "
    "AND NOT EXISTS (SELECT id FROM t_person WHERE userlevel = '0' AND id <> ?)";

}  // namespace

bool IsAdministrator(std::string_view level)
{
    return level == kAdministrator;
}

std::string UserLevelText(std::string_view level)
{
    if (level == kAdministrator) return "管理権限";
    if (level == kGeneralUser) return "一般権限";
    return std::string(level);
}

LoginUser& loginUser()
{
    // Built at the first call. Every caller gets a reference to this one object, so a change is
    // seen by all.
    static LoginUser user;
    return user;
}

Cls_Person::Cls_Person() : records::RecordBase("Cls_Person") {}

std::size_t Cls_Person::ColumnBytes(std::string_view column)
{
    return records::ColumnBytes("t_person", column);
}

std::int32_t Cls_Person::GetDatList()
{
    return guarded("GetDatList", [&] { return frame::RunSql(connection_, kList, {}, resultFile_, kResultFile); });
}

std::int32_t Cls_Person::AddNew()
{
    return guarded("AddNew", [&] {
        // Looking first lets an existing id be answered with a warning and 0 instead of a failed
        // insert.
        if (frame::SqlHasRows(connection_, kExists, {UserId})) {
            ItemExist = true;
            frame::WarningBox(records::kExistsBox);
            return 0;
        }
        if (frame::RunSql(connection_, kInsert, {UserId, UserName, Password, PRI}, kExecuteOnly, kFixedResult) == -1) {
            frame::ErrorBox(records::kAddFailedBox);
            return -1;
        }
        return 1;
    });
}

bool Cls_Person::isLastAdministrator()
{
    return frame::SqlHasRows(connection_, kLastAdministrator, {UserId, UserId});
}

std::int32_t Cls_Person::Update()
{
    return guarded("Update", [&] {
        // Demoting the only administrator would leave nobody who can reach
        // the master and settings menus.
        if (!IsAdministrator(PRI) && isLastAdministrator()) {
            frame::WarningBox("管理者が一人もいなくなるため、権限を変更できません！");
            return -1;
        }
        // The values must follow the order of the marks: four without the password, five with it.
        RowsChanged = KeepPassword ? changed(kUpdateKeepingPassword, {UserName, PRI, UserId, UserId})
                                   : changed(kUpdate, {UserName, Password, PRI, UserId, UserId});
        // Zero rows is no failure here: the result is 1, and only RowsChanged shows that the user
        // was gone.
        if (RowsChanged < 0) {
            frame::ErrorBox(records::kUpdateFailedBox);
            return -1;
        }
        return 1;
    });
}

std::int32_t Cls_Person::Delete()
{
    return guarded("Delete", [&] {
        // A refusal returns before RowsChanged is written, so the field still holds the count of
        // an earlier call.
        if (isLastAdministrator()) {
            frame::WarningBox("最後の管理者は削除できません！");
            return 0;
        }
        RowsChanged = changed(kDelete, {UserId});
        if (RowsChanged < 0) {
            frame::ErrorBox(records::kDeleteFailedBox);
            return -1;
        }
        return 1;
    });
}

std::int32_t Cls_Person::CheckUser()
{
    return guarded("CheckUser", [&] {
        std::string rows;
        return frame::RunSql(connection_, kMatch, {UserId, Password}, rows, kPlainBuffer);
    });
}

std::string Cls_Person::GetUserInfo()
{
    return guardedText("GetUserInfo", [&] {
        std::string rows;
        // Less than one covers both no match (0) and a failed statement (-1).
        if (frame::RunSql(connection_, kNameOfMatch, {UserId, Password}, rows, kPlainBuffer) < 1) return std::string();
        // Keeps the first line only. Without a line break find gives npos and substr takes the
        // whole text.
        return rows.substr(0, rows.find('\n'));
    });
}

std::int32_t Cls_Person::DelCheck()
{
    return guarded("DelCheck", [&] { return frame::SqlHasRows(connection_, kSameUser, {UserId, GetUserId}) ? -1 : 1; });
}

std::string Cls_Person::GetPri()
{
    return guardedText("GetPri", [&] {
        std::string rows;
        // Anything but exactly one row gives the empty level, which IsAdministrator turns down.
        if (frame::RunSql(connection_, kLevel, {UserId}, rows, kPlainBuffer) != 1) return std::string();
        return frame::NthField(rows, 1, "\t");
    });
}

}  // namespace users
