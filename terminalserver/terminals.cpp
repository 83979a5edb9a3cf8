/*
 * Keeps one slot per terminal, with its warehouse list, the opening bytes of its latest request
 * and the reply to it. A caller notes the request first and the reply second, because noting a
 * request empties the stored reply; repeatedReply then recognises the same bytes sent again.
 */
#include "terminalserver/terminals.h"

namespace terminalserver {

TerminalTable::TerminalTable()
{
    for (int n = 1; n <= kTerminals; ++n) slots_[std::size_t(n - 1)].number = n;
}

TerminalTable::TerminalTable(std::span<const std::string, kTerminals> warehouseLists) : TerminalTable()
{
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].warehouseList = warehouseLists[i];
}

TerminalSlot* TerminalTable::slot(int terminal)
{
    return terminal >= 1 && terminal <= kTerminals ? &slots_[std::size_t(terminal - 1)] : nullptr;
}

const TerminalSlot* TerminalTable::slot(int terminal) const
{
    return const_cast<TerminalTable*>(this)->slot(terminal);
}

const std::string* TerminalTable::repeatedReply(const RequestFrame& request) const
{
    const TerminalSlot* s = slot(request.terminal());
    // An empty reply means the noted request has no answer yet, so there is nothing to repeat.
    if (!s || s->lastReply.empty()) return nullptr;
    return request.bytes().substr(0, kRepeatBytes) == s->lastRequest ? &s->lastReply : nullptr;
}

void TerminalTable::noteRequest(const RequestFrame& request)
{
    if (TerminalSlot* s = slot(request.terminal())) {
        s->lastRequest = std::string(request.bytes().substr(0, kRepeatBytes));
        // The previous reply answers another request now.
        s->lastReply.clear();
    }
}

void TerminalTable::noteReply(std::string_view reply)
{
    // The reply names its own slot: STX and the digits 03 in its first three bytes lead to slot 3.
    if (TerminalSlot* s = slot(static_cast<int>(RequestFrame(std::string(reply.substr(0, 3))).terminal())))
        s->lastReply = std::string(reply);
}

void TerminalTable::forgetRequest(int terminal)
{
    if (TerminalSlot* s = slot(terminal)) {
        s->lastRequest.clear();
        s->lastReply.clear();
    }
}

}  // namespace terminalserver
