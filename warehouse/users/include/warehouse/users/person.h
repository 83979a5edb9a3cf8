// The users of the warehouse program (t_person), their levels and the
// logged-in user. The same rows are the handheld terminals' users, which is
// why passwords stay stored as typed; nothing here ever reads one back.
#pragma once

#include "warehouse/records/record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace users {

// Level codes of t_person.userlevel.
inline constexpr std::string_view kAdministrator = "0";
inline constexpr std::string_view kGeneralUser = "1";

// Only the administrator code opens the master and settings menus; an
// empty level (a failed look-up) or any unknown stored value gets the
// general user's menus.
bool IsAdministrator(std::string_view level);
// The screen text of a level code; other values come back unchanged.
std::string UserLevelText(std::string_view level);

// The logged-in user, kept for the whole program. Written only by the
// login screen; empty before the first login.
struct LoginUser {
    std::string id;
    std::string name;
    std::string level;
};
LoginUser& loginUser();

// The user record: properties set by the caller, operations on them. Every
// value is bound; the connection and result file are those of the program
// when the object is made, and a fault inside an operation is reported and
// answered with its failure result (-1, or the empty text).
class Cls_Person : public records::RecordBase {
public:
    Cls_Person();

    std::string UserId;
    std::string GetUserId;  // the logged-in user, for DelCheck
    std::string UserName;
    std::string Password;
    std::string PRI;
    bool ItemExist = false;
    // Update leaves the stored password alone when set (a list that never
    // read the password saves an unchanged one this way).
    bool KeepPassword = false;
    // The rows the last Update or Delete changed (-1: it failed), so that a
    // caller tells a user removed meanwhile from one that was saved.
    std::int32_t RowsChanged = 0;

    // The width of a t_person column in CP932 bytes, for the entry boxes.
    static std::size_t ColumnBytes(std::string_view column);

    // The users into the query result file; the password column holds one
    // '*' per stored character, never the password. Rows, or -1.
    std::int32_t GetDatList();
    std::int32_t InitCBData() { return 0; }
    // 1 added; 0 the id exists (ItemExist set, warning shown); -1 failed.
    std::int32_t AddNew();
    // 1 ran; -1 failed or refused (the last administrator keeps the level).
    std::int32_t Update();
    // 1 ran; 0 refused (the last administrator); -1 failed.
    std::int32_t Delete();
    // Rows whose id and password both match; -1 when the look-up failed.
    std::int32_t CheckUser();
    // The name of the user whose id and password match; empty otherwise.
    std::string GetUserInfo();
    // -1 when UserId is the logged-in user and exists, else 1.
    std::int32_t DelCheck();
    // The level when exactly one row has the id; empty otherwise.
    std::string GetPri();

private:
    bool isLastAdministrator();
};

}  // namespace users
