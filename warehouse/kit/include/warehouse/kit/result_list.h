// The result list of a result screen (goods-in or goods-out): the finished
// lines of the order in the order box, the list query's rows already in
// the query result file, printed as one job of the print engine: a head
// of the order text and the side's four memo captions, then one record of
// 22 quoted fields per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPushButton;

namespace kit {

struct ResultList {
    const char* formatKey;  // the [Format] key of the list's format
    const char* memoBase;   // the side's memo captions: "INPUTMEMO", "OUTPUTMEMO"
};

// One line of the list query (its 27 columns, tab-separated) as a record.
std::string ResultListRecord(const std::string& row);
// The order as typed, and the side's memo captions, quoted as they stand.
std::string ResultListHead(const ResultList& list, const std::string& orderText);

// The print after the list query gave count rows: a warning for none, the
// question, and the job; button is off while the engine works.
void PrintResultList(const ResultList& list, const std::string& orderText, std::int32_t count, QPushButton& button);

}  // namespace kit
