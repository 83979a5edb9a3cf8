// The destination and supplier imports: each line of the host's master
// file adds its code to t_dest (t_supply) or, when the code is there,
// replaces every other column of it. Nothing is deleted.
#pragma once

#include "warehouse/import/import_frame.h"

#include <memory>

namespace hostimport {

class PartnerImport : public KindImport {
public:
    PartnerImport();
    ~PartnerImport();
    PartnerImport(const PartnerImport&) = delete;
    PartnerImport& operator=(const PartnerImport&) = delete;

    // True when the file was found and read, whatever became of its lines.
    // The counters show the errors and the new codes; an updated code
    // counts in neither.
    bool DestGet();
    bool SupplyGet();

    // The record objects, made at the first run on the program's connection.
    struct Objects;

private:
    bool run(ImportKind kind);

    std::unique_ptr<Objects> objects_;
};

}  // namespace hostimport
