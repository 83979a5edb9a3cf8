// The mixing instruction import: each line of the host's mixing file
// becomes a mixing line of t_combination and adds its material quantity to
// the goods-out demand of a goods-out order (t_output and t_lack), the two
// as one unit; after the file the open goods-out lines are allocated by
// case.
#pragma once

#include "warehouse/import/import_frame.h"

#include <memory>

namespace hostimport {

class CombiImport : public KindImport {
public:
    CombiImport();
    ~CombiImport();
    CombiImport(const CombiImport&) = delete;
    CombiImport& operator=(const CombiImport&) = delete;

    // True when the file was found and read, whatever became of its lines.
    bool CombiGuideGet();

    struct Objects;

private:
    std::unique_ptr<Objects> objects_;
};

}  // namespace hostimport
