#include "handheld/ferrant.h"
#include "handheld/push_server.h"

extern "C" {

int FRN_StartServer(void*)
{
    return handheld::ferrant::start() ? 1 : 0;
}

int FRN_StopServer(void)
{
    handheld::ferrant::stop();
    return 1;
}

int FRN_ServerIsRun(RzcHeader header, std::int32_t state)
{
    handheld::ferrant::reportState(header, state);
    return 1;
}

}  // extern "C"
