/*
 * Starts a child program with its output and errors joined in one pipe, and reads that pipe until
 * it ends or the time limit passes. Only then is the child waited for, since a child that fills
 * the pipe would block for good if nobody read it. The paths of the programs are fixed at build
 * time, while the test data folder can be changed through the environment.
 */
#include "tests/support/Process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mt {

std::string playerBinary() { return MORVITH_BIN; }
std::string toolBinary() { return MORVITH_TOOL_BIN; }
std::string testDataDir() {
    // Told once per test program: without the folder, the tests that read it
    // fail on empty files, which says nothing about why.
    static const std::string dir = [] {
        const char* named = std::getenv("MORVITH_TESTDATA");
        // A variable that is set but empty counts as not set.
        std::string d = named && *named ? named : MORVITH_TESTDATA;
        std::error_code ec;
        if (!std::filesystem::is_directory(d, ec))
            std::fprintf(stderr,
                         "The outside test data (BMP Suite, CP932 table, Japanese prose) is not at %s. "
                         "Name its folder with MORVITH_TESTDATA, in the environment or as cmake -DMORVITH_TESTDATA=DIR.\n",
                         d.c_str());
        return d;
    }();
    return dir;
}

ProcessResult runProcess(const std::vector<std::string>& argv, int timeoutSeconds, const ProcessLimits& limits) {
    ProcessResult result;
    if (argv.empty()) return result;
    int fds[2];
    // Close-on-exec keeps the raw pipe ends out of the new program; the copies dup2 makes on the
    // standard streams do not inherit the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.output = "pipe failed";
        return result;
    }
    std::vector<char*> args;
    // The pointers refer to argv's own strings, and execv needs the null pointer that follows
    // them.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        result.output = "fork failed";
        return result;
    }
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (limits.addressSpace != 0) {
            // Soft and hard limit are equal, and both are set after the fork, so the test program
            // itself is not limited.
            const rlimit as{limits.addressSpace, limits.addressSpace};
            ::setrlimit(RLIMIT_AS, &as);
        }
        ::execv(args[0], args.data());
        // Reached only when execv fails: the message travels through the pipe, and _exit skips the
        // exit handlers copied from the test program.
        const char msg[] = "exec failed\n";
        (void)!::write(STDERR_FILENO, msg, sizeof msg - 1);
        ::_exit(127);
    }
    ::close(fds[1]);

    // The parent has closed its write end by now; otherwise the read below would never see the end
    // of output.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        // Nothing arrived in the time left, so the check at the top of the loop decides.
        if (r <= 0) continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // end of output: the child closed its side
        result.output.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);

    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // wait4 gives the usage of this one child, not a maximum over all children so far.
    result.peakRssKb = usage.ru_maxrss;
    // An exit with 3 gives status 3 and signal 0; an end by SIGKILL leaves status at -1 and gives
    // signal 9.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace mt
