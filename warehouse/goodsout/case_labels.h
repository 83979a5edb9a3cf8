// The case labels' rows: the goods-out lines of the case-sort warehouses
// (outmode '2') with their destination and the case content of their part,
// and the booking of one line shipped in whole cases.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace goodsout {

// One line of a case-label run, as read before the first label.
struct CaseLabelLine {
    std::string orderNo;
    std::string destCode;
    std::string destName;
    std::string orderDate;
    std::string itemCode;
    std::string itemType;
    std::string itemName;
    std::string content;  // pieces per case as read; empty without a part row
    std::string denoteNum;
    std::string person;
    std::string postNo;
    std::string address;
    std::string tel;
    std::string fax;
    std::string indexNo;
    std::string stockNo;
    std::string cellNo;
    bool lotTracked = false;
};

// Why a selected line gets no label.
enum class CaseRefusal {
    None,
    NoContent,    // no case content: no label, left open, said nothing of
    BelowOne,     // a content that rounds to no whole case
    LotTracked,   // a booking with an empty lot would move no stock
};

// The number of cases of a line: (quantity + content - 1) rounded, divided
// by the content rounded, the remainder dropped (halves to even). nullopt
// for a content that rounds to 0 or a number not read.
std::optional<long long> CaseCount(const std::string& quantity, const std::string& content);

// What a line ships: its whole cases times the content (beyond the
// instructed quantity when the last case is not full); 0 without cases.
double CaseShipped(const CaseLabelLine& line);

// What keeps line from a label; lot tracking counts only when it is booked.
CaseRefusal CaseLabelRefusal(const CaseLabelLine& line, bool booking);

class CaseLabelRows : public records::RecordBase {
public:
    CaseLabelRows();
    // The number of case-sort warehouses, or -1.
    std::int32_t Warehouses() const;
    // The lines of the case-sort warehouses, by order number, destination
    // and line: with orderNo, every line of that order (a reprint); without,
    // the planned lines saved or not yet sent (status '0' or '2'), of any
    // order. The part is found by code and type. nullopt when refused.
    std::optional<std::vector<CaseLabelLine>> Lines(const std::string& orderNo) const;
};

}  // namespace goodsout
