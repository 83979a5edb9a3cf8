/*
 * Installs the engine's user interface while static objects are being initialised.
 */
#include "stage_links.h"

#include "engine_ui.h"

namespace printengine {

void joinStages()
{
    installEngineUi();
}

// The comma operator calls joinStages() first and then yields true.
extern const bool stagesJoined = (joinStages(), true);

}  // namespace printengine
