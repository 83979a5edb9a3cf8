// A statement of a handler as it runs: its text and its bound values.
#pragma once

#include "dbbridge/odbc.h"

#include <string>

namespace terminalserver {

// A statement and the values bound to its markers, in UTF-8. Values from a
// request frame are always parameters, never part of the text.
struct Sql {
    std::string text;
    dbbridge::odbc::Parameters params;
};

}  // namespace terminalserver
