// The print engine's one random generator: random texts and the phases of
// head protection draw from it. Seeded once per process, so that labels
// made in the same second still differ.
#pragma once

#include <random>

namespace printengine {

std::minstd_rand& randomGenerator();

}  // namespace printengine
