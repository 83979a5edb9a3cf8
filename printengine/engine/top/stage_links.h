// The engine's windows joined to its jobs: the stages below the windows
// call each other directly, and only what needs widgets (the print window,
// the printer error confirmation, the status texts of the roads) reaches
// the job and output stages through the seams the window stage fills here.
// Runs once as the engine's objects are loaded (in the library and in the
// programs built from the objects); without it a job runs with no window.
#pragma once

namespace printengine {

void joinStages();

// True once joined at load. A program that takes the engine's objects from
// a static library (the designer) gets this file only when something refers
// to it, so the exports refer to this flag.
extern const bool stagesJoined;

}  // namespace printengine
