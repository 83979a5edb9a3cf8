// The print-trigger service of the main window's tick: the empty files
// that the terminal server and the goods-out result screen leave in the
// Ini folder, each served by printing what its name asks for (a
// destination's box list and container label, or the result labels of a
// goods-in or goods-out line) and then deleted.
//
// A request that could not be printed (a failed query, a missing format,
// no print engine, a label the engine refused) or whose name cannot be
// read is moved to the folder "Unprinted" below Ini with a task-log line,
// so that it is neither lost nor printed again at every tick; putting it
// back into Ini asks again. A file that can be neither deleted nor moved
// is remembered, by name and time of writing, and not served again while
// it stays as it is.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mainwindow {

// The file the service's queries write their rows to: its own, in the Tmp
// folder, so that a screen's query running while the service waits for a
// print job cannot change the rows it prints.
std::string TriggerResultFile();
// Where requests that could not be printed go: "Unprinted" below Ini.
std::string UnprintedFolder();
// The format file that [Format] key names, in the Rft folder, read anew.
std::string TriggerFormatPath(const char* key);

enum class PrintOutcome {
    Printed,
    Nothing,  // the result file held no row: nothing to print
    Failed,   // the format, the engine or the print job failed (shown or logged)
};

// The print records of a destination's box list, made of the rows of its
// box-list query (columns split at the tabs).
struct DestinationListRecords {
    std::string head;               // the first row's order, destination, name, group, date
    std::vector<std::string> data;  // two items a record
    std::string foot;               // item count "," quantity total
};
DestinationListRecords DestinationList(const std::vector<std::vector<std::string>>& rows);
// The container-label record of the first row of the address query.
std::string ContainerLabelRecord(const std::vector<std::string>& row);

// The box list from the rows FindListData wrote into resultFile: one print
// job of [Format] ItemDetail.
PrintOutcome PrintDestinationList(const std::string& resultFile = TriggerResultFile());
// The container label from the first row FindLabelData wrote into
// resultFile: one label of [Format] ItemDetailRZ.
PrintOutcome PrintContainerLabel(const std::string& resultFile = TriggerResultFile());

class PrintTriggerService {
public:
    // How a served request's file goes; throws std::filesystem::filesystem_error
    // when it cannot. Tests stand in a refusing one.
    using Remove = std::function<void(const std::string& path)>;
    explicit PrintTriggerService(Remove remove = {});

    // One tick: the box lists, then, while [INSHOWSET] INLABEL is "2", the
    // goods-in result labels, then, while [OUTSHOWSET] OUTLABEL is "2", the
    // goods-out ones. Both settings are read anew at every tick.
    void tick();

    // A file that could be neither deleted nor moved: its name and time of
    // writing.
    using Stuck = std::pair<std::string, std::filesystem::file_time_type>;

private:
    Remove remove_;
    std::set<Stuck> stuck_;
};

// The program's one service, which the main window's tick runs.
void ServePrintTriggers();

}  // namespace mainwindow
