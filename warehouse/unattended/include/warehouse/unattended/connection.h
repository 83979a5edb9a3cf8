// The program's database connection as the unattended jobs find it: a
// connection the database dropped between two ticks (a restarted server,
// a broken network) is opened again with the configured data source and
// credentials, so that the night's next job runs instead of failing
// statement by statement.
#pragma once

namespace unattended {

enum class Connection {
    Answering,    // it answered: nothing was done
    Reconnected,  // it had gone; the program works on a new one now
    Lost,         // it had gone and could not be opened again (-1 now)
};

// Asks the program's connection for an answer, and opens it again when it
// gives none. Each outcome but the first leaves one line in the task log
// that names the job held up (jobCaption).
Connection EnsureConnection(const char* jobCaption);

}  // namespace unattended
