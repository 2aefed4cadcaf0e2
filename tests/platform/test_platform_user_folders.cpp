// Where the player keeps its own files: the per-user XDG folders named after
// the application, whatever folder it runs in.
#include "platform/files/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or with nullopt, unsets) an environment variable for one test.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct Case {
    const char* what;
    std::optional<std::string> configHome, dataHome;
    std::string config, data;
};

TEST(UserFolders, AreTheXdgFoldersNamedAfterTheApplication) {
    const Case cases[] = {
        {"XDG variables set", "/tmp/xdg-config", "/tmp/xdg-data", "/tmp/xdg-config/Morvith", "/tmp/xdg-data/Morvith"},
        {"XDG variables unset", std::nullopt, std::nullopt, "/home/player/.config/Morvith",
         "/home/player/.local/share/Morvith"},
        {"XDG variables empty", "", "", "/home/player/.config/Morvith", "/home/player/.local/share/Morvith"},
        // Relative values are invalid; they must not put the player's files
        // in the current folder, which is the game folder.
        {"XDG variables relative", ".", "saves", "/home/player/.config/Morvith", "/home/player/.local/share/Morvith"},
        {"trailing slash", "/tmp/xdg-config/", "/tmp/xdg-data/", "/tmp/xdg-config/Morvith", "/tmp/xdg-data/Morvith"},
    };
    const EnvVar home("HOME", "/home/player");
    for (const Case& c : cases) {
        const EnvVar config("XDG_CONFIG_HOME", c.configHome);
        const EnvVar data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(plat::userConfigFolder(), c.config) << c.what;
        EXPECT_EQ(plat::userDataFolder(), c.data) << c.what;
    }
}

}  // namespace
