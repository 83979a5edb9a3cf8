/*
 * Hands every caller the same generator, seeded from the random device on first use.
 */
#include "imaging/random.h"

namespace imaging::dib {

std::minstd_rand& randomGenerator()
{
    static std::minstd_rand generator(std::random_device{}());
    return generator;
}

}  // namespace imaging::dib
