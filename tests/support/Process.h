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
    long peakRssKb = 0;    // the child's peak resident memory, in KiB
};

// Limits of the child beyond the time limit.
struct ProcessLimits {
    // RLIMIT_AS of the child in bytes (0: none). Useless under
    // AddressSanitizer, which reserves terabytes of address space up front:
    // measure peakRssKb there instead.
    unsigned long long addressSpace = 0;
};

// Runs argv[0] with its arguments (no shell), waits for it, at most
// `timeoutSeconds` of real time, and collects its output. The child gets
// QT_QPA_PLATFORM=offscreen.
ProcessResult runProcess(const std::vector<std::string>& argv, int timeoutSeconds = 120,
                         const ProcessLimits& limits = {});

// The player and the authoring tool of this build.
std::string playerBinary();
std::string toolBinary();

// The outside test data folder (BMP Suite, CP932 table, prose):
// MORVITH_TESTDATA from the environment, else the folder the build was
// configured with. When it is missing, standard error says so once.
std::string testDataDir();

}  // namespace mt
