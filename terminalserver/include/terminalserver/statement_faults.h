// Faults a test plants in the command statement layer: the at-th statement
// of a command try (counted from 1) is refused by the database, or finds
// its link to the database gone. A planted fault strikes once, on the
// first command that reaches that statement, and costs the statements
// nothing while none is planted.
#pragma once

namespace terminalserver {

enum class StatementFault {
    Refused,   // the database refuses the statement
    LinkLost,  // the session ends under it (a file database: refused)
};

struct PlantedFault {
    int at = 1;
    StatementFault kind = StatementFault::Refused;
};

void PlantStatementFault(PlantedFault fault);
void ClearStatementFault();
// Whether the fault planted last has struck.
bool StatementFaultStruck();

}  // namespace terminalserver
