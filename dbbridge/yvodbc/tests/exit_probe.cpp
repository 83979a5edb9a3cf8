// A program that ends with connections of both bridges open, as the
// warehouse program does when it is ended without its exit routine: one
// through the warehouse bridge and one through a label-suite library.
// Exit status 0 when both connected and ran a statement.
#include "dbbridge/yvodbc.h"
#include "guest_library.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    yvodbc::testing::GuestLibrary guest;
    const std::int32_t host = YvConnectOdbc(argv[1], "", "");
    const std::int32_t label = guest.connect(argv[1]);
    char buffer[64] = {0};
    if (host < 0 || label < 0 ||
        YvExecSqlCommand(host, "SELECT 1", 0, nullptr, buffer, yvodbc::kPlainBuffer, sizeof buffer) != 1 ||
        guest.execute(label, "SELECT 1", "") != 0) {
        std::fprintf(stderr, "exit probe: no connection: %s\n", guest.lastError().c_str());
        return 3;
    }
    return 0;
}
