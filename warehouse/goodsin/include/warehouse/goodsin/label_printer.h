// The three print-engine calls the goods-in result labels make, in the
// engine's text (CP932 bytes): the record class converts its UTF-8 once,
// right before the call. The engine adapter binds the engine's exports by
// name; tests put a recorder in its place.
#pragma once

#include <cstdint>
#include <string>

namespace goodsin {

class LabelPrinter {
public:
    virtual ~LabelPrinter() = default;
    // 0, or -1 when the format cannot be loaded.
    virtual std::int32_t YvSetFmtDbs(const std::string& cp932Path, std::int32_t printer) = 0;
    // method 1 starts the job's data with this record, 0 adds one.
    virtual std::int32_t YvSetPrintData(const std::string& cp932Record, std::int32_t method) = 0;
    // Prints the job; -1 when it failed or was stopped.
    virtual std::int32_t YvPrintLabel() = 0;
};

// The program's print engine, opened at start-up. A missing engine or entry
// is a fault of the call, which the calling member reports.
LabelPrinter& engineLabelPrinter();

}  // namespace goodsin
