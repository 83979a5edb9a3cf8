// The engine's stages joined: each stage asks what it needs of the stages
// above it through a seam of its own, and here every seam gets the stage
// that answers it. Runs once as the engine's objects are loaded (in the
// library and in the programs built from the objects); the later steps'
// reset puts the same built steps back.
#pragma once

namespace printengine {

void joinStages();

// True once joined at load. A program that takes the engine's objects from
// a static library (the designer) gets this file only when something refers
// to it, so the exports refer to this flag.
extern const bool stagesJoined;

}  // namespace printengine
