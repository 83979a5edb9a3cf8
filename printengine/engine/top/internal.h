// Everything of the engine that its tests reach, in one include.
#pragma once

#include "conditions.h"
#include "file_names.h"
#include "later_steps.h"
#include "lifetime.h"
#include "plugin_host.h"
#include "printer_types.h"
#include "settings.h"
#include "state.h"
#include "text_helpers.h"
