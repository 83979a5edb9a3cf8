// The library's load and unload hooks. Kept apart from the rest so that the
// tests, which link the engine's objects, decide themselves when to load.
#include "lifetime.h"

namespace {

__attribute__((constructor)) void attach()
{
    printengine::engineLoad();
}

__attribute__((destructor)) void detach()
{
    printengine::engineUnload();
}

}  // namespace
