// YvAccessCode: sets one of the printer maintenance's access codes in the
// suite's settings file, kept there as a salted hash. The codes are read
// from the input, without echo when it is a terminal.
#include "designer/access_codes.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// Typing stays unseen while the program runs.
struct NoEcho {
    termios kept{};
    bool changed = false;
    NoEcho()
    {
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &kept) != 0) return;
        termios quiet = kept;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        changed = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    ~NoEcho()
    {
        if (changed) ::tcsetattr(STDIN_FILENO, TCSANOW, &kept);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    NoEcho quiet;
    return designer::accessCodeCommand(args, std::cin, std::cout, std::cerr);
}
