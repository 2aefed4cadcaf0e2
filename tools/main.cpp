// morvith-tool: authoring tools for game folders.
#include "tools/Commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifndef MORVITH_VERSION
#define MORVITH_VERSION "0.0"
#endif

namespace {

const char kHelp[] =
    "Usage: morvith-tool COMMAND ARGUMENTS\n"
    "  or:  morvith-tool --help | --version\n"
    "\n"
    "  pack DIR OUT        make an archive of every regular file in DIR\n"
    "  unpack ARC DIR      write every member of the archive ARC as a file in DIR\n"
    "  list ARC            list the members of the archive ARC\n"
    "  compile SRC OUT     turn UTF-8 script source into a script file\n"
    "  decompile SCR OUT   turn a script file back into UTF-8 source\n"
    "  lint                (not available yet)\n"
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
    "\n"
    "Errors name the file and the place: \"FILE: byte N: reason\" for archives,\n"
    "\"FILE:LINE:COLUMN: reason\" for scripts (columns count characters; for a\n"
    "script file the byte is counted in its descrambled text). An output is\n"
    "written whole or not at all.\n"
    "\n"
    "Exit status: 0 done, 1 bad input or unwritable output, 2 wrong usage.\n";

int usage(const char* message) {
    std::fprintf(stderr, "morvith-tool: %s\nTry 'morvith-tool --help'.\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no command given");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("morvith-tool %s\n", MORVITH_VERSION);
        return 0;
    }
    const int args = argc - 2;
    auto arg = [&](int i) { return std::string(argv[2 + i]); };

    if (command == "lint") {
        tool::report("lint is not available yet");
        return 2;
    }
    if (command == "list") {
        if (args != 1) return usage("list takes one argument: ARC");
        return tool::list(arg(0));
    }
    struct TwoArgs {
        const char* name;
        const char* usage;
        int (*run)(const std::string&, const std::string&);
    };
    static const TwoArgs commands[] = {
        {"pack", "pack takes two arguments: DIR OUT", tool::pack},
        {"unpack", "unpack takes two arguments: ARC DIR", tool::unpack},
        {"compile", "compile takes two arguments: SRC OUT", tool::compile},
        {"decompile", "decompile takes two arguments: SCR OUT", tool::decompile},
    };
    for (const TwoArgs& c : commands) {
        if (command != c.name) continue;
        if (args != 2) return usage(c.usage);
        return c.run(arg(0), arg(1));
    }
    return usage(("unknown command '" + command + "'").c_str());
}
