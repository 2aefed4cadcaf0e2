// A failure that ends the run: the status it gets, and what the player is
// told (a box, standard error and a `fatal` trace line). Running out of
// memory must never end with the status of a normal end.
#include "app/FatalFailure.h"
#include "tests/support/GameFolder.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TraceFile.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// Hands stored exceptions to reportFatalFailure() and compares the returned status with what was
// written to each output. Every table row gets its own folder, host and trace file, so the single
// box and the single `fatal` line counted belong to that failure alone. The second test passes no
// host, which leaves only standard error.
struct Case {
    const char* what;
    std::exception_ptr failure;
    int status;
    const char* says;  // the start of what the player reads
};

TEST(FatalFailure, EachFailureHasItsStatusAndAMessageToActOn) {
    // make_exception_ptr stores a failure without throwing it. The length_error row shares the
    // out-of-memory status but has its own message, and the 42 row covers a thrown value that does
    // not derive from std::exception and so has no what() to quote.
    const Case cases[] = {
        {"memory ran out", std::make_exception_ptr(std::bad_alloc()), kStatusOutOfMemory, "Morvith ran out of memory."},
        {"a size beyond any memory", std::make_exception_ptr(std::length_error("vector")), kStatusOutOfMemory,
         "Morvith was asked to make something larger than any memory can hold"},
        {"an internal error", std::make_exception_ptr(std::runtime_error("broken state")), kStatusInternalFault,
         "Morvith stopped because of an internal error (broken state)."},
        {"something that is no exception", std::make_exception_ptr(42), kStatusInternalFault,
         "Morvith stopped because of an unknown internal error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mt::GameFolder folder;
        const std::string trace = (folder.newRunFolder() / "trace.jsonl").string();
        mt::RecordingHost host;
        // The trace has to be open before the failure is reported, because the `fatal` line is
        // read back from it below.
        ASSERT_TRUE(host.openTrace(trace));
        testing::internal::CaptureStderr();
        const int status = reportFatalFailure(&host, c.failure);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        // Comparing with the constant alone would still pass if the constant itself were 0.
        EXPECT_NE(status, 0);
        // rfind with position 0 can only match at the very start, so a result of 0 means "begins
        // with"; the text may go on after it.
        EXPECT_EQ(err.rfind(std::string("morvith: ") + c.says, 0), 0u) << err;
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text.rfind(c.says, 0), 0u) << host.boxes[0].text;
        EXPECT_EQ(host.boxes[0].caption, "Morvith");
        const std::vector<std::string> lines = mt::traceLines(trace, "fatal");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("\"status\":" + std::to_string(c.status)), std::string::npos) << lines[0];
    }
}

TEST(FatalFailure, BeforeTheHostExistsOnlyStandardErrorIsTold) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(reportFatalFailure(nullptr, std::make_exception_ptr(std::bad_alloc())), kStatusOutOfMemory);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ran out of memory"), std::string::npos);
}

}  // namespace
