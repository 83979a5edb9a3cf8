#include "stage_links.h"

#include "batch.h"
#include "bus_relay.h"
#include "counters.h"
#include "dbs_access.h"
#include "dispatch.h"
#include "driver_print.h"
#include "engine_ui.h"
#include "external_data.h"
#include "format_change.h"
#include "format_load.h"
#include "format_roads.h"
#include "history.h"
#include "job_record.h"
#include "job_run.h"
#include "later_steps.h"
#include "plugin_host.h"
#include "port_roads.h"
#include "print_data.h"
#include "printer_types.h"
#include "qkd_cond.h"
#include "render.h"
#include "repeat.h"
#include "sheets.h"

namespace printengine {

void joinStages()
{
    // A step not assigned below keeps whatever standInSteps gave it.
    LaterSteps built = standInSteps();
    built.format = &loadedFormatRoads();
    built.device = &dispatchDevice();
    built.contrast = &portContrastStep();
    built.jobRecord = &jobRecordFile();
    built.counters = &globalCounterSettings();
    built.scsi = &busRelay();
    built.qkd = &qkdConditionSteps();
    installLaterSteps(built);
    installEngineUi();
}

// The comma expression runs joinStages for its effect and yields true, so the flag cannot be set
// before the steps are installed.
extern const bool stagesJoined = (joinStages(), true);

}  // namespace printengine
