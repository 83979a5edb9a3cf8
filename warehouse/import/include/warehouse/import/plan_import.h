// The production order import: each line of the host's production file
// becomes a new order line of t_product with the batch weight of its
// product's recipe, an empty order number numbered as the day's next.
#pragma once

#include "warehouse/import/import_frame.h"

#include <memory>

namespace hostimport {

class PlanImport : public KindImport {
public:
    PlanImport();
    ~PlanImport();
    PlanImport(const PlanImport&) = delete;
    PlanImport& operator=(const PlanImport&) = delete;

    // True when the file was found and read, whatever became of its lines.
    bool ProductGuideGet();

    struct Objects;

private:
    std::unique_ptr<Objects> objects_;
};

}  // namespace hostimport
