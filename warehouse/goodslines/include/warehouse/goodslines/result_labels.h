// The result labels both sides print: the three print-engine calls, and one
// builder that makes a side's result label record from a lot row of its
// print query by that side's table of fields. The engine takes its text in
// CP932 bytes: the builder converts its UTF-8 once, right before the call.
// The engine adapter binds the engine's exports by name; tests put a
// recorder in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace goodslines {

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

// How a field of the record is made of its column of the lot row.
enum class LabelForm { Plain, Quantity, WorkWord, Expiry, Whole };
struct LabelField {
    std::size_t column;  // of the lot row, from 0
    LabelForm form = LabelForm::Plain;
};

// One side's record: the order number, the side's four memo captions
// ([MEMOSET] memoKey1 to 4) and then the fields, in order.
struct ResultLabelForm {
    const char* memoKey;  // "INPUTMEMO", "OUTPUTMEMO"
    std::vector<LabelField> fields;
    std::size_t columns;  // a lot row holds at least these
    const char* rowName;  // what a lot row is called in the short-row message
    // Whether every row is checked before the first label, so that a file
    // with a short row prints nothing; else the print stops at it.
    bool checkedFirst;
};

// The record of one lot row (its columns split at the tabs): every field
// in double quotes, joined by commas. The captions stand in plain quotes;
// the order number and the fields follow the one quoting rule of every
// print record, a blank before the closing quote of a text of odd length
// that is not all single-byte; a quote inside a value goes twice.
std::string ResultLabelRecord(const ResultLabelForm& form, const std::string& orderNo,
                              const std::vector<std::string>& row);

// One label per row of the lots result file sour (after its header), each
// a print job of its own with method 1, in format sFormat. False when it
// ran (also with nothing to print); true when the format is missing (after
// the frame's warning) or refused, printing nothing. A file that cannot be
// opened, or a row short of the form's columns, is a fault.
bool PrintResultLabels(const ResultLabelForm& form, const std::string& orderNo, const std::string& sour,
                       const std::string& sFormat, LabelPrinter& printer);

// The ORDER BY of a print list by the side's call order of alias s: by
// line number ("1", "4"), item code ("2"), warehouse then cell ("3"),
// else by the database; the columns after it only make the order of equal
// rows the same on both databases (lots: E.indexno, E.subindex; lines:
// A.indexno, A.lotno).
std::string printSort(const std::string& callOrder, const std::string& s, bool lots);

}  // namespace goodslines
