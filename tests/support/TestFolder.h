// Folders of a test's own. Files a test writes outside a game folder
// (traces, shots, replays) go under a folder that is unique to the test
// program's run and removed with everything in it when the program ends, so
// two runs at once never write over each other's files and nothing is left
// behind (MORVITH_KEEP_TEST_DIRS keeps it and says where it is).
//
// CurrentFolder changes the current folder for a test and goes back after.
// Header-only: the host tests use it without the support library.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace mt {

namespace detail {

struct RunFolder {
    std::filesystem::path path;
    pid_t owner = ::getpid();
    RunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvith-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path = pattern;
    }
    ~RunFolder() {
        // A death test's child ends through exit() too: only the program
        // that made the folder removes it.
        if (::getpid() != owner) return;
        if (std::getenv("MORVITH_KEEP_TEST_DIRS")) {
            std::fprintf(stderr, "kept test folder %s\n", path.c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace detail

// The running test's own folder (made on first use): <run folder>/<Suite>.<Name>.
inline std::filesystem::path testFolder() {
    static detail::RunFolder run;
    std::string name = "no-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests
    const std::filesystem::path dir = run.path / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// A path for `name` in the running test's own folder.
inline std::string testFile(const std::string& name) { return (testFolder() / name).string(); }

// Makes a folder the current one; the destructor (or back()) returns to the
// folder that was current before. That folder is held open, so going back
// works even when its path was removed or renamed in the meantime.
class CurrentFolder {
public:
    CurrentFolder() : saved_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~CurrentFolder() {
        back();
        if (saved_ >= 0) ::close(saved_);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    // False (and a test failure that names the folder) when it cannot be entered.
    bool enter(const std::filesystem::path& folder) {
        std::error_code ec;
        std::filesystem::current_path(folder, ec);
        if (ec) ADD_FAILURE() << "cannot enter " << folder << ": " << ec.message();
        entered_ = entered_ || !ec;
        return !ec;
    }
    void back() {
        if (!entered_) return;
        entered_ = false;
        if (saved_ < 0 || ::fchdir(saved_) != 0) ADD_FAILURE() << "cannot go back to the folder the test started in";
    }

private:
    int saved_;
    bool entered_ = false;
};

}  // namespace mt
