// One process on the machine prints through the suite at a time. The lock
// is the system's: a write lock (fcntl) on a file of the runtime folder,
// held from a successful ready check to the end of the job, and dropped by
// the system when its holder dies however it dies. [Print Condition]
// "Status" still shows who prints ("0", or the holder's id in upper-case
// hexadecimal) for the screens and tools that read it, but decides nothing.
#pragma once

#include "dispatch.h"
#include "printengine/builtin.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace printengine {

// The lock file: in $XDG_RUNTIME_DIR (else beside the settings file), one
// per settings file, so that each installation has its own, as it had its
// own "Status" key.
std::filesystem::path printLockFile();
// A file of the same folder named after key (any text) and ending in
// extension: where other locks between the processes live.
std::filesystem::path lockFileFor(const std::string& key, const char* extension);

// Takes the lock for this process; true when it holds it afterwards (also
// when it held it before).
bool TakePrintLockFnBL();

int CheckPrinterReady();

}  // namespace printengine
