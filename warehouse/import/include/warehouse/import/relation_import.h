// The recipe import: the host's recipe file replaces every recipe line of
// t_relation, the deletion and the file's lines as one unit once the file
// was found; consecutive lines of one product are numbered 1, 2, 3, ...
// The path may name one file, a folder or a folder and a name prefix; the
// editions HX7000 and BWRE read each file as a matrix, converted first.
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

// The recipe matrix of the editions HX7000 (products by row, materials by
// column, the quantity where they meet) and BWRE (columns captioned as
// product, quantity and material) as plain recipe lines "product,material,
// quantity" in the work file Tmp/Relation.tmp, after a title line under
// [SYSTEM] SKIPSET 1. The work file's path; empty after the failure's box.
std::string ConvertRelationMatrix(const std::string& matrixPath);

}  // namespace hostimport
