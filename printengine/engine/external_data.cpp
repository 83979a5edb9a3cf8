#include "external_data.h"

#include "value_pool.h"

namespace printengine {

std::int16_t LoadExtDataFnSW(int /*history*/)
{
    // A format without database links: preparing is filling the value pool.
    return PrepareValueBuffersFnSW() == 0 ? 0 : -1;
}

}  // namespace printengine
