// The message-text check's own sample: four numbers the catalogue has no
// text for (a constant among others, a call with an owner, a question, a
// constant of another name handed to a call), and numbers it does have or
// that are no message.
constexpr std::uint16_t kMsgTexted = 40021, kMsgUntexted = 40001;
void refuse(Messages& messages)
{
    messages.error(kMsgTexted);
    ErrorMessageBFnV(nullptr, 40002, 0);
    messages.confirm(50099, {}, 0);
    messages.error(40024);
    constexpr std::uint16_t kAskSomething = 50098;
    messages.confirm(kAskSomething, {}, 0);
    const int port = 57600;  // a speed, no message
    // messages.error(40008): a comment is not judged
}
