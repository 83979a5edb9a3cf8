// Pairs the dialect-pairs check must find (three, and two more with
// --forms) and must leave (three).
#include "warehouse/frame/database.h"

namespace sample {

// Found: the same text twice.
const frame::DialectSql kEqual{"SELECT code FROM t_item WHERE code = ?", "SELECT code FROM t_item WHERE code = ?"};
// Found: the same but for a cast around a marker.
const frame::DialectSql kCast{"DELETE FROM t_input WHERE indexno = CAST(? AS integer)",
                              "DELETE FROM t_input WHERE indexno = ?"};
// Left: the databases really differ.
const frame::DialectSql kReal{"SELECT to_char(realdate, 'YYYYMMDD') FROM t_detail",
                              "SELECT strftime('%Y%m%d', realdate) FROM t_detail"};

// Found with --forms: the file's text is the server's without its lock.
const frame::DialectSql kLocked{"SELECT realnum FROM t_detail WHERE lotno = ? FOR UPDATE",
                                "SELECT realnum FROM t_detail WHERE lotno = ?"};
// Found with --forms: a statement only the server runs.
const frame::DialectSql kServerOnly{"LOCK TABLE t_check IN EXCLUSIVE MODE", ""};
// Left: a lock of another kind than the whole row's.
const frame::DialectSql kShared{"SELECT realnum FROM t_detail WHERE lotno = ? FOR SHARE",
                                "SELECT realnum FROM t_detail WHERE lotno = ?"};

struct Row {
    int id;
    frame::DialectSql sql;
};
const Row kRows[] = {
    // Found: a table's row with a cast to a timestamp.
    {1,
     {"UPDATE t_detail SET updatedate = CAST(? AS timestamp) WHERE lotno = ?",
      "UPDATE t_detail SET updatedate = ? WHERE lotno = ?"}},
    // Left: two texts of a row that are no statements.
    {2, {"name", "name"}},
};

}  // namespace sample
