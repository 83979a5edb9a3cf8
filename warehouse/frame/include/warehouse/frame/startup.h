// Start-up and exit of the warehouse program.
#pragma once

#include "platform/clock.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace frame {

struct StartOptions {
    // The folder that holds the program; the root is the one above it.
    std::filesystem::path programFolder;
    // The next step once the database is ready: the login screen.
    std::function<void()> showLogin;
    // When set, the housekeeping statements wait for RunStartHousekeeping()
    // (the program calls it once the login has painted, so that nobody
    // waits for them to see the login); when unset they run before the
    // login is shown.
    bool housekeepingAfterLogin = false;
    // Closes every window that is still open (the exit routine's last step).
    std::function<void()> closeWindows;
    const platform::Clock* clock = nullptr;  // the system clock when null
    // How long start-up waits for the attach script before it connects.
    std::chrono::milliseconds attachTimeout{60000};
};

enum class StartResult {
    AlreadyRunning,  // another instance holds the lock: ended silently
    NoWorkFolder,    // Tmp is missing and cannot be made
    NoSettings,      // KSB.ini missing, or no data source in it
    NotConnected,    // the connection failed; the exit routine ran
    Started,         // housekeeping done (or waiting, when asked), next step taken
};

StartResult StartProgram(const StartOptions& options);
// Runs the housekeeping a start left waiting, once; nothing when none
// waits. The exit runs it too when the program ends before it was called.
void RunStartHousekeeping();
void ExitProgram();
void CopySystemSection();
void SaveTableSettings();

// The housekeeping steps, also for tests.
void ResetMonthlyCounters();
void RepairRecipeOrders();
void RemoveDeletedParts();

}  // namespace frame
