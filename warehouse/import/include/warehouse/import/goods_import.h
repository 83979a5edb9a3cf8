// The products master import: each line of the host's products file
// replaces the finished product of its code in t_goods (the old row and its
// pictures go, the new row and the picture the line names come, as one
// unit), unless a part or a semi-finished product holds the code. The path
// may name one file, a folder or a folder and a name prefix.
#pragma once

#include "warehouse/import/import_frame.h"

#include <memory>

namespace hostimport {

class GoodsImport : public KindImport {
public:
    GoodsImport();
    ~GoodsImport();
    GoodsImport(const GoodsImport&) = delete;
    GoodsImport& operator=(const GoodsImport&) = delete;

    // True when the file was found and read, whatever became of its lines.
    bool GoodsGet();

    struct Objects;

private:
    std::unique_ptr<Objects> objects_;
};

}  // namespace hostimport
