// What the result-label tests of both sides share: a recorder in the
// print engine's place and a strict reader of the records it was sent.
#pragma once

#include "warehouse/goodslines/result_labels.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace goodslines::testing {

// Stands in for the print engine: every call with its CP932 bytes.
struct RecordingPrinter : goodslines::LabelPrinter {
    std::vector<std::string> calls;
    std::int32_t formatResult = 0;
    std::function<void()> onPrint;
    std::int32_t YvSetFmtDbs(const std::string& path, std::int32_t printer) override
    {
        calls.push_back("fmt " + path + " " + std::to_string(printer));
        return formatResult;
    }
    std::int32_t YvSetPrintData(const std::string& record, std::int32_t method) override
    {
        calls.push_back("data " + std::to_string(method) + " " + record);
        return 0;
    }
    std::int32_t YvPrintLabel() override
    {
        calls.push_back("print");
        if (onPrint) onPrint();
        return 0;
    }
    std::vector<std::string> records() const
    {
        std::vector<std::string> r;
        for (const std::string& c : calls)
            if (c.rfind("data 1 ", 0) == 0) r.push_back(c.substr(7));
        return r;
    }
};

// A strict reader of one record as the engine reads it into a batch row:
// quoted fields joined by commas, a field ending at its first lone quote,
// two quotes in a row standing for one, and only a comma or the end after
// the closing quote; anything else is no record (empty result).
inline std::vector<std::string> strictCsv(const std::string& record)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < record.size()) {
        if (record[i] != '"') return {};
        std::string f;
        for (++i;; ++i) {
            if (i >= record.size()) return {};
            if (record[i] == '"' && i + 1 < record.size() && record[i + 1] == '"') {
                f += record[i++];
                continue;
            }
            if (record[i] == '"') break;
            f += record[i];
        }
        fields.push_back(f);
        ++i;
        if (i == record.size()) break;
        if (record[i] != ',') return {};
        ++i;
        if (i == record.size()) return {};
    }
    return fields;
}

}  // namespace goodslines::testing
