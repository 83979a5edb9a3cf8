// The engine's windows put in the places the core stages leave for them:
// the print window and the printer error confirmation of a job, and the
// print window's texts of the roads. Only this stage knows widgets.
#pragma once

namespace printengine {

void installEngineUi();

}  // namespace printengine
