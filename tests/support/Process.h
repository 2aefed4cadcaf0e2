// Running the project's programs from tests.
#pragma once

#include <string>
#include <vector>

namespace mt {

struct ProcessResult {
    int status = -1;       // exit status; -1 when it did not exit normally
    int signal = 0;        // the signal that ended it, if any
    bool timedOut = false; // killed after the time limit
    std::string output;    // stdout and stderr together
};

// Runs argv[0] with its arguments (no shell), waits for it, at most
// `timeoutSeconds` of real time, and collects its output. The child gets
// QT_QPA_PLATFORM=offscreen.
ProcessResult runProcess(const std::vector<std::string>& argv, int timeoutSeconds = 120);

// The player and the authoring tool of this build.
std::string playerBinary();
std::string toolBinary();

// The outside test data folder (BMP Suite, CP932 table, prose):
// MORVITH_TESTDATA from the environment, else the folder the build was
// configured with. When it is missing, standard error says so once.
std::string testDataDir();

}  // namespace mt
