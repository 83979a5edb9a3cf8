// The recipe import: the host's recipe file replaces every recipe line of
// t_relation, the deletion and the file's lines as one unit once the file
// was found; consecutive lines of one product are numbered 1, 2, 3, ...
#pragma once

#include "warehouse/import/import_frame.h"

#include <memory>

namespace hostimport {

class RelationImport : public KindImport {
public:
    RelationImport();
    ~RelationImport();
    RelationImport(const RelationImport&) = delete;
    RelationImport& operator=(const RelationImport&) = delete;

    // True when the file was found and read, whatever became of its lines;
    // the recipes are then those of the file. False (every recipe kept)
    // when the path is empty or names no file.
    bool RelationGet();

    struct Objects;

private:
    std::unique_ptr<Objects> objects_;
};

}  // namespace hostimport
