// The floor and the office on the same rows: terminals of the server's
// kind run their goods-in and goods-out commands (lots, then the line's
// result) on connections of their own at read committed, while office
// workstations run the record methods of the office's confirmations,
// allocation, stocktaking and stock corrections on program connections, as
// the program opens them or isolated SERIALIZABLE (the strictest a site may
// set as its default), all on the same 20 lots in 20 cells. Each worker keeps what it booked, so that the stock
// rows and the lot rows can be checked against the sums.
#pragma once

#include "platform/testing.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mixedload {

inline constexpr int kLots = 20;

// The kinds of office work, as the figures name them.
enum class OfficeWork { GoodsInConfirm, GoodsOutConfirm, Allocation, StocktakingConfirm, Correction };
inline constexpr const char* kOfficeWorkNames[] = {"goods-in confirm", "goods-out confirm", "allocation",
                                                   "stocktaking confirm", "correction"};

struct Plan {
    int terminals = 8;
    int workstations = 2;
    // Operations per worker; with a duration, each worker goes on until it
    // has passed instead.
    int terminalOperations = 40;
    int officeOperations = 40;
    std::chrono::seconds duration{0};
    unsigned seed = 1;
    // The office's transactions at SERIALIZABLE rather than as the program
    // opens its connection (the server's default, READ COMMITTED).
    bool serializableOffice = false;
    // The kinds the office works at, each as often.
    std::vector<OfficeWork> officeWork{OfficeWork::GoodsInConfirm, OfficeWork::GoodsOutConfirm, OfficeWork::Allocation,
                                       OfficeWork::StocktakingConfirm, OfficeWork::Correction};
};

struct Figures {
    int terminalCommands = 0;                 // line results booked by the terminals
    int terminalRefusals = 0;                 // results answered with an error
    std::map<std::string, int> officeDone;    // by kind
    std::map<std::string, int> officeFailed;  // by kind
    int retries = 0;                          // tries the office ran again after a refusal
    int boxes = 0;                            // boxes the office showed
    std::vector<std::string> failures;        // the first texts of office failures and boxes
    double seconds = 0;
};

// Fills the database (a fresh warehouse database on PostgreSQL) with the
// warehouse, the part and the 20 lots, runs the workers and returns the
// figures; imbalances receives one text per stock row, lot row sum or line
// that does not hold what the workers booked (empty when all hold).
Figures Run(const platform::testing::TestDatabase& db, const platform::testing::TempRoot& root, const Plan& plan,
            std::vector<std::string>& imbalances);

}  // namespace mixedload
