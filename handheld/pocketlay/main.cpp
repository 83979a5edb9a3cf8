/*
 * Hands the arguments to run and returns its result as exit code.
 */
#include "handheld/pocketlay.h"

int main(int argc, char** argv)
{
    return handheld::pocketlay::run(argc, argv);
}
