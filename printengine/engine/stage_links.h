// The engine's stages joined: each stage asks what it needs of the stages
// above it through a seam of its own, and here every seam gets the stage
// that answers it. Runs once as the engine's objects are loaded (in the
// library and in the programs built from the objects); the later steps'
// reset puts the same built steps back.
#pragma once

namespace printengine {

void joinStages();

}  // namespace printengine
