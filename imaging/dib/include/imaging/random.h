// The one random generator of the engine and the bitmap utilities: random
// texts and the phases of head protection draw from it. Seeded once per process, so that labels
// made in the same second still differ.
#pragma once

#include <random>

namespace imaging::dib {

std::minstd_rand& randomGenerator();

}  // namespace imaging::dib
