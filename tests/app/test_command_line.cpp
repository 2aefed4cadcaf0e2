// The player's command line: the game folder as an option or a bare
// argument (as a desktop entry passes it), and refused arguments.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    bool ok = false;
    CommandLine cl;
    std::string error;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "morvith");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Parsed p;
    p.ok = parseCommandLine(static_cast<int>(args.size()), argv.data(), p.cl, p.error);
    return p;
}

TEST(CommandLine, TheGameFolderIsTheLastOneGiven) {
    struct Case {
        std::vector<std::string> args;
        std::string gameDir;
    };
    const Case cases[] = {
        {{}, ""},
        {{"--game", "/games/a"}, "/games/a"},
        {{"/games/a"}, "/games/a"},
        {{"relative/folder"}, "relative/folder"},
        // The desktop entry's command: the demo, unless a folder follows.
        {{"--game", "/usr/share/morvith/demo"}, "/usr/share/morvith/demo"},
        {{"--game", "/usr/share/morvith/demo", "/home/p/My Game"}, "/home/p/My Game"},
        {{"/games/a", "--game", "/games/b"}, "/games/b"},
        {{"/games/a", "--headless", "--max-ms", "100"}, "/games/a"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.cl.gameDir, c.gameDir);
    }
}

// A bare argument is taken as a folder only when it is not an option.
TEST(CommandLine, BareArgumentsDoNotHideBadOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"-x"}, "morvith: unknown option '-x' (see --help)"},
        {{"/games/a", "--fast"}, "morvith: unknown option '--fast' (see --help)"},
        {{"/games/a", "--game"}, "morvith: option --game needs a value"},
        {{"/games/a", "--replay", "r.txt"}, "morvith: option --replay needs --headless"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error, c.error);
    }
}

}  // namespace
