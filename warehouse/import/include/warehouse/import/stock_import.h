// The stock import: each line of the host's stock file sets the quantity,
// dates, expiry and remarks of the stock row of its warehouse, cell, item
// and lot in t_detail, booking the row where the location holds none yet.
// Rows the file does not name stay, unless the run clears the stock first:
// then the clearing and the file's rows stand or fall as one.
#pragma once

#include "warehouse/import/import_frame.h"

#include <memory>

namespace hostimport {

class StockImport : public KindImport {
public:
    StockImport();
    ~StockImport();
    StockImport(const StockImport&) = delete;
    StockImport& operator=(const StockImport&) = delete;

    // True when the file was found and read, whatever became of its lines.
    // With clearStock every stock row goes, once the file is found, in the
    // transaction that writes the file's rows; a missing file clears nothing.
    // The counters' added are the rows done.
    bool TotalGuideGet(bool clearStock);

    // One field value of the file without its quotes: a pair of double
    // quotes stands for one, and a quote that opens or closes the text goes.
    static std::string& StripQuotes(std::string& text);

    struct Objects;

private:
    std::unique_ptr<Objects> objects_;
};

}  // namespace hostimport
