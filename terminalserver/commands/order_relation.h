// The expansion of a product's recipe into urgent goods-out lines: each
// material of the recipe (and of its semi-finished products, depth first)
// becomes a line of the order, in the recipe's order.
#pragma once

#include "terminalserver/command_context.h"

#include <cstdint>
#include <string>

namespace terminalserver {

// Inserts the lines for count products of code into t_output as urgent
// lines of orderNo, numbered on from the order's highest line, for the
// items stocked in one of the terminal's warehouses. 1 when every recipe
// line was handled and a line written; kNothingIssued when no material of
// the recipe lies in the terminal's warehouses (nothing written); 0 after
// a failed statement (ErrorReply prepared) or a recipe that leads back to
// one of its own products (logged), the lines inserted before it staying
// in the command.
inline constexpr int kNothingIssued = 2;
int ExpandOrderRelation(CommandContext& context, const std::string& productCode, std::int64_t count,
                        const std::string& orderNo, const std::string& operatorId);

}  // namespace terminalserver
