// morvith-tool: authoring tools for game folders.
#include "tools/Commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef MORVITH_VERSION
// The fallback applies only when the build has not defined the macro already. A replacement must
// also be a narrow string literal, since --version hands it to printf for a %s.
#define MORVITH_VERSION "0.0"
#endif

namespace {

// The compiler joins these adjacent literals into one string, so each line needs its own \n. The
// text holds characters outside ASCII, so the file's encoding must survive editing. The literal's
// backslash is doubled for C++ and prints as one.
const char kHelp[] =
    "Usage: morvith-tool COMMAND ARGUMENTS\n"
    "  or:  morvith-tool --help | --version\n"
    "\n"
    "  pack DIR OUT        make an archive of every regular file in DIR\n"
    "  unpack ARC DIR      write every member of the archive ARC as a file in DIR\n"
    "  list ARC            list the members of the archive ARC\n"
    "  compile SRC OUT [--strict]\n"
    "                      turn UTF-8 script source into a script file\n"
    "  decompile SCR OUT   turn a script file back into UTF-8 source\n"
    "  lint SCRIPT [--game DIR]\n"
    "                      report what the player will do with a script that\n"
    "                      looks unintended (source or script file); with a\n"
    "                      game folder, also the pictures the script names\n"
    "  check DIR           check a game folder: archive, start-up pictures,\n"
    "                      fade patterns, tile order, script (with lint)\n"
    "  new DIR             write a starter game into DIR (new or empty) that\n"
    "                      plays at once: bin/ with the archive and script,\n"
    "                      source/ with the pictures and the script source\n"
    "\n"
    "Archives (bin/ql5_arc.dat). pack stores the files in byte order of their\n"
    "names, data one after another, so the same folder always gives the same\n"
    "archive. Member names are file names: UTF-8 on disk, CP932 in the archive\n"
    "(as the script spells them); a name must have 1 to 99 bytes in CP932 and no\n"
    "',' or control characters, and at most 600 members are read by the player.\n"
    "unpack needs DIR to be missing or empty.\n"
    "\n"
    "list prints one line per member, in directory order:\n"
    "  NAME<TAB>SIZE<TAB>OFFSET\n"
    "NAME is UTF-8; SIZE is the member's length in bytes; OFFSET is where its\n"
    "data start, counted from the end of the directory (file byte 4 + D), as\n"
    "stored. Both are decimal.\n"
    "\n"
    "Scripts (bin/ql5_scr.dat). compile turns each line end (LF or CR LF) into\n"
    "the script's line end 0x01 and the text into CP932. decompile writes LF\n"
    "line ends. It refuses scripts that would not come back unchanged: zero,\n"
    "LF or CR bytes, bytes that are not CP932, and duplicate CP932 codes that\n"
    "UTF-8 text cannot tell apart (such as 87 90, which compiles back as 81 E0).\n"
    "Some characters share one CP932 code with another (¢ £ ¬ ¥\n"
    "‾ 〜 — − ‖ compile to the codes of ￠ ￡ ￢ \\ ~\n"
    "～ ― － ∥): compile writes their codes and warns once per\n"
    "character, \"FILE:LINE:COLUMN: warning: ...\"; --strict makes that an error.\n"
    "\n"
    "lint and check print one line per finding on standard output:\n"
    "  FILE:LINE:COLUMN: error|warning|note: text\n"
    "Errors are what will certainly go wrong in the player (a jump to a section\n"
    "that does not exist, a message cut off, a missing picture); warnings are\n"
    "what probably was not meant (an unknown command the player skips); notes\n"
    "tell what a correct script does that may surprise (a tile effect reveals\n"
    "only the top-left 640 x 480) and count as neither. The\n"
    "status is 1 when there are errors. check ends with a summary line.\n"
    "See docs/authoring.md for the script language.\n"
    "\n"
    "Errors name the file and the place: \"FILE: byte N: reason\" for archives,\n"
    "\"FILE:LINE:COLUMN: reason\" for scripts (columns count characters; for a\n"
    "script file the byte is counted in its descrambled text). An output is\n"
    "written whole or not at all.\n"
    "\n"
    "Exit status: 0 done, 1 bad input or unwritable output, 2 wrong usage.\n";

// Returns the wrong-usage status so that a caller can report and leave main in a single return
// statement. The message goes to stderr, which keeps stdout for real output, and is passed through
// %s so that a percent sign in a mistyped command prints as it is.
int usage(const char* message) {
    std::fprintf(stderr, "morvith-tool: %s\nTry 'morvith-tool --help'.\n", message);
    return 2;
}

}  // namespace

// Picks a command by exact, case-sensitive comparison with the first argument. Argument counts are
// checked here before a tool function runs, and that function's return value becomes the exit
// status.
int main(int argc, char** argv) {
    // This has to come before argv[1] is read: without arguments that pointer is null, and a
    // std::string must not be built from null.
    if (argc < 2) return usage("no command given");
    const std::string command = argv[1];
    // Help is recognised only in the command position. "pack --help" reaches the table below with
    // one operand and ends as a usage error.
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("morvith-tool %s\n", MORVITH_VERSION);
        return 0;
    }
    // Counts what follows the command; the check above keeps it from being negative. For "pack a
    // b", argc is 4 and args is 2.
    const int args = argc - 2;
    // Index 0 is the first argument after the command. There is no bounds check, so callers must
    // keep i below args.
    auto arg = [&](int i) { return std::string(argv[2 + i]); };

    if (command == "lint") {
        std::string script, game;
        for (int i = 0; i < args; ++i) {
            // The extra ++i consumes the folder name so that it isn't taken for the script. With
            // "--game g s.txt", i goes from 0 to 1 here, the loop moves it to 2, and s.txt becomes
            // the script. If the option is repeated, the last folder wins.
            if (arg(i) == "--game" && i + 1 < args) game = arg(++i);
            else if (script.empty()) script = arg(i);
            else return usage("lint takes one script: SCRIPT [--game DIR]");
        }
        // Catches a call with no arguments as well as one that gives only "--game DIR".
        if (script.empty()) return usage("lint takes one script: SCRIPT [--game DIR]");
        // The game folder becomes the working directory: the script's path
        // must not depend on it.
        if (!game.empty()) script = std::filesystem::absolute(script).string();
        // An empty game string means that no folder was given.
        return tool::lint(script, game);
    }
    if (command == "check") {
        if (args != 1) return usage("check takes one argument: DIR");
        return tool::check(arg(0));
    }
    if (command == "new") {
        if (args != 1) return usage("new takes one argument: DIR");
        return tool::newGame(arg(0));
    }
    if (command == "compile") {
        std::vector<std::string> operands;
        bool strict = false;
        for (int i = 0; i < args; ++i) {
            // The flag may stand before, between or after the operands, and repeating it changes
            // nothing.
            if (arg(i) == "--strict") strict = true;
            else operands.push_back(arg(i));
        }
        // Other words starting with dashes are counted as operands, so "compile a b --foo" has
        // three and is rejected here.
        if (operands.size() != 2) return usage("compile takes two arguments: SRC OUT [--strict]");
        return tool::compile(operands[0], operands[1], strict);
    }
    if (command == "list") {
        if (args != 1) return usage("list takes one argument: ARC");
        return tool::list(arg(0));
    }
    // One row for each command that takes exactly two operands and no options. A new row needs a
    // function with this signature; commands with options are parsed separately above.
    struct TwoArgs {
        const char* name;
        const char* usage;
        int (*run)(const std::string&, const std::string&);
    };
    static const TwoArgs commands[] = {
        {"pack", "pack takes two arguments: DIR OUT", tool::pack},
        {"unpack", "unpack takes two arguments: ARC DIR", tool::unpack},
        {"decompile", "decompile takes two arguments: SCR OUT", tool::decompile},
    };
    for (const TwoArgs& c : commands) {
        // command is a std::string, so this compares the text and not the pointers.
        if (command != c.name) continue;
        if (args != 2) return usage(c.usage);
        return c.run(arg(0), arg(1));
    }
    // The joined string is a temporary that lives until the full expression ends, so its c_str()
    // stays valid while usage prints it.
    return usage(("unknown command '" + command + "'").c_str());
}
