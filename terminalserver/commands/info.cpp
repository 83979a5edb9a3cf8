#include "commands.h"

#include "terminalserver/replies.h"

namespace terminalserver {

void HandleTimeRequest(CommandContext& c)
{
    BuildTimeReply(c.reply, c.now);
}

}  // namespace terminalserver
