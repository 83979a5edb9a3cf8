// The production order import: each line of the host's production file
// becomes a new order line of t_product with the batch weight of its
// product's recipe, an empty order number numbered as the day's next.
#pragma once

#include "warehouse/import/import_frame.h"

#include <functional>
#include <memory>

namespace hostimport {

class PlanImport {
public:
    // Shown at the start and after every line: the rejected and added lines.
    using CountsDisplay = std::function<void(const ImportCounts&)>;

    PlanImport();
    ~PlanImport();
    PlanImport(const PlanImport&) = delete;
    PlanImport& operator=(const PlanImport&) = delete;

    void setCountsDisplay(CountsDisplay display) { display_ = std::move(display); }

    // True when the file was found and read, whatever became of its lines.
    bool ProductGuideGet();

    const ImportCounts& counts() const { return counts_; }

    struct Objects;

private:
    std::unique_ptr<Objects> objects_;
    CountsDisplay display_;
    ImportCounts counts_;
};

}  // namespace hostimport
