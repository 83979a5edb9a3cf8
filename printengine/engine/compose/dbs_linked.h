// Look-ups in a DBS linked to a data source: the keys go to the database
// as bound values through the bridge, never into the statement text, and
// the rows found land in a copy of this process's own in the private
// temporary folder, which takes the place of the open file.
#pragma once

#include "dbs_handle.h"

#include <cstddef>
#include <string>
#include <vector>

namespace printengine {

struct LinkedKey {
    std::size_t column;  // DBS column index
    std::string value;   // as the label holds it; trailing blanks are not sent
};

// The rows found (from row 0 of the copy now in file), or -1 after the
// bridge's error was shown; a numeric key that is not a plain number, a
// name that cannot be an identifier or an empty key sends no query.
// withWait shows the wait window while the connection is made.
std::int32_t LinkedLookupFnSL(DbsHandle& file, const std::vector<LinkedKey>& keys, bool withWait);

}  // namespace printengine
