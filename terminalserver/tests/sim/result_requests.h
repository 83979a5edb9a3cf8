// The result and lot requests of a terminal, laid out from the protocol's
// request tables (byte numbers of the frame, STX being byte 0).
#pragma once

#include <string>

namespace sim {

// 0011-0014: a line's result.
struct ResultFields {
    std::string stockNo = "01";
    std::string cellNo{};  // 0012, 0014
    std::string itemCode{}, itemType{};
    bool inspected = false;
    std::string reasonCode{};
    std::string partnerCode{};  // supplier (0012) or destination (0013, 0014)
    long indexNo = 0;
    std::string orderNo{}, operatorId = "U1";
    long quantity = 0;        // the value times 10^NUMPRECISION
    std::string fieldPart{};  // what follows the fixed part (the send list's values)
};
std::string resultFields(const ResultFields& f);

// 0043, 0044: a lot row of a line.
enum class LotAction : char { Add = '0', Change = '1', Delete = '9' };
struct LotFields {
    std::string itemCode, itemType, orderNo;
    long indexNo = 0;
    std::string stockNo = "01", cellNo, lotNo;
    long subindex = 0;
    LotAction action = LotAction::Add;
    bool urgent = false;
    std::string operatorId = "U1", period;
    long quantity = 0;
};
std::string lotFields(const LotFields& f);

// 0045: a page of an item's stock lots after the last row shown (empty
// values for the first page).
struct LotPageFields {
    std::string itemCode, itemType, stockNo = "01", lastCell, lastLot, lastFirstIn;
};
std::string lotPageFields(const LotPageFields& f);
// 0047: a page of a line's lot rows after the lot row number shown last.
struct InspectPageFields {
    std::string itemCode, itemType, stockNo = "01", orderNo;
    long indexNo = 0, lastSubindex = 0;
};
std::string inspectPageFields(const InspectPageFields& f);

// 0005 (nothing after the code) and 0035 (the scanned order at 14-29):
// the next stocktaking line.
std::string checkLineFields(const std::string& scannedOrder = "");

// 0015, 0016: the count of a stock row.
struct CountFields {
    std::string stockNo = "01", cellNo, itemCode, itemType, reasonCode;
    long indexNo = 0;  // 0015
    std::string orderNo, operatorId = "U1", period;
    long quantity = 0;  // the value times 10^NUMPRECISION
    std::string lotNo;
};
std::string countFields(const CountFields& f);

// 0008: the inspection of a goods-out line.
struct InspectFields {
    std::string orderNo, itemCode, destCode;
};
std::string inspectFields(const InspectFields& f);

// 0017: the inspected quantity of the line.
struct InspectResultFields {
    std::string stockNo = "01", itemCode, itemType;
    long groupNo = 0;
    long indexNo = 0;
    std::string orderNo, operatorId = "U1";
    long quantity = 0;
};
std::string inspectResultFields(const InspectResultFields& f);

// 0060: an inspected lot row; action '0' add, '1' change, other delete.
struct LotInspectFields {
    std::string itemCode, itemType, orderNo;
    long indexNo = 0;
    std::string stockNo = "01", cellNo, lotNo, period;
    long subindex = 0;
    char action = '0';
    std::string operatorId = "U1";
    long quantity = 0;
};
std::string lotInspectFields(const LotInspectFields& f);

// 0042: a product's materials issued at once (mode '0') or the day's open
// orders of the product listed (any other mode); the count is a plain
// number of products.
struct ProductOutFields {
    std::string productCode, operatorId = "U1";
    char mode = '0';
    long count = 1;
};
std::string productOutFields(const ProductOutFields& f);
// 0048 (the designation at 14-29) and 0049 (designation, batch at 30-37,
// material at 38-53; a batch of blanks when batchText is given).
std::string mixFields(const std::string& designation);
struct ChargeFields {
    std::string designation;
    long batch = 1;
    std::string material;
    std::string batchText{};  // sent instead of batch when not empty
};
std::string chargeFields(const ChargeFields& f);

// 0061: a lot moved from one cell to another.
struct MoveFields {
    std::string itemCode, itemType;
    std::string fromStock = "01", fromCell;
    std::string toStock = "01", toCell;
    std::string lotNo, period;
    long quantity = 0;  // the value times 10^NUMPRECISION
};
std::string moveFields(const MoveFields& f);
// 0018: a destination's box is full (box at 32-37, destination at 38-45).
std::string boxFullFields(long box, const std::string& destCode);

// 0009: the keypad pattern at 14-29.
std::string searchFields(const std::string& pattern);
// 0052: the order at 14-29, the destination at 30-37, the kind at 38.
std::string slipInfoFields(const std::string& orderNo, const std::string& destCode, char kind);
// 0054: the destination at 14-21.
std::string destinationFields(const std::string& destCode);

}  // namespace sim
