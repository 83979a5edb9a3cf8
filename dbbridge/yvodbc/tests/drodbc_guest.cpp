// A library of the label suite as the print engine is one: linked against
// libYvDrODBC and loaded into the warehouse program with dlopen. Its calls
// must reach the label suite's bridge, although the program has the
// warehouse bridge's functions of the same names already loaded.
#include "drodbc_guest.h"

#include "dbbridge/YvDrODBC.h"

extern "C" {

std::int32_t guestConnect(const char* dataSource)
{
    return YvConnectOdbc(dataSource, "", "");
}

std::int32_t guestExecute(std::int32_t slot, const char* statement, const char* path)
{
    return YvExecSqlCommand(slot, statement, path, 0, 0);
}

char* guestError(char* buffer)
{
    return YvGetOdbcError(buffer);
}

std::int32_t guestDisconnect()
{
    return YvDisconnectOdbc();
}

const void* guestDisconnectAddress()
{
    return reinterpret_cast<const void*>(&YvDisconnectOdbc);
}

}  // extern "C"
