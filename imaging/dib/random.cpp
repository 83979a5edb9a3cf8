#include "printengine/random.h"

namespace printengine {

std::minstd_rand& randomGenerator()
{
    static std::minstd_rand generator(std::random_device{}());
    return generator;
}

}  // namespace printengine
