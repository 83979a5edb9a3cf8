// The destination and supplier imports: each line of the host's master
// file adds its code to t_dest (t_supply) or, when the code is there,
// replaces every other column of it. Nothing is deleted.
#pragma once

#include "warehouse/import/import_frame.h"

#include <functional>
#include <memory>

namespace hostimport {

class PartnerImport {
public:
    // Shown at the start, after every line and at the end of a run: the
    // errors and the new codes (an updated code counts in neither).
    using CountsDisplay = std::function<void(const ImportCounts&)>;

    PartnerImport();
    ~PartnerImport();
    PartnerImport(const PartnerImport&) = delete;
    PartnerImport& operator=(const PartnerImport&) = delete;

    void setCountsDisplay(CountsDisplay display) { display_ = std::move(display); }

    // True when the file was found and read, whatever became of its lines.
    bool DestGet();
    bool SupplyGet();

    // The counters of the last run.
    const ImportCounts& counts() const { return counts_; }

    // The record objects, made at the first run on the program's connection.
    struct Objects;

private:
    bool run(ImportKind kind);

    std::unique_ptr<Objects> objects_;
    CountsDisplay display_;
    ImportCounts counts_;
};

}  // namespace hostimport
