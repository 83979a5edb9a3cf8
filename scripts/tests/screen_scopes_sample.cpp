// A sample for the screen-scopes check: two scopes are opened here; the
// comment and the text that name one are not code.
#include "warehouse/frame/database.h"

namespace sample {

// frame::TransactionScope in a comment is not one.
const char* kName = "TransactionScope";

bool saveBoth(int connection)
{
    frame::TransactionScope tx(connection);
    {
        frame::TransactionScope inner(connection, frame::Claim::Write); /* TransactionScope */
        static_cast<void>(inner);
    }
    return tx.Commit();
}

}  // namespace sample
