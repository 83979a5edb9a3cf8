// An open DBS as the stage holds it: the reader of table files and the
// linked look-up both take it, and the look-up may put another file in its
// place.
#pragma once

#include "dbbridge/dbs_file.h"

#include <memory>

namespace printengine {

using dbbridge::dbs::DbsColumn;
using dbbridge::dbs::DbsFile;
using dbbridge::dbs::DbsHeader;
// An open DBS; a linked look-up puts its private copy in its place.
using DbsHandle = std::unique_ptr<DbsFile>;

}  // namespace printengine
