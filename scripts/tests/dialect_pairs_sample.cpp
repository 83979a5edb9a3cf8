// Pairs the dialect-pairs check must find (three) and must leave (two).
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
