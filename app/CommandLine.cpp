// Parsing of the player's options.
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

// Accepts plain decimal digits and nothing else, and writes `out` only on success. The digit check
// comes first because strtoull by itself would skip leading spaces and accept a sign, turning "-1"
// into a huge value instead of an error. Null and empty text are refused too.
bool parseUnsigned(const char* text, uint64_t limit, uint64_t& out) {
    if (!text || !*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would look
    // like a new one without this reset. "99999999999999999999" comes back as the largest value
    // with errno set, which a limit of that same size could not catch.
    errno = 0;
    const unsigned long long v = std::strtoull(text, nullptr, 10);
    if (errno != 0 || v > limit) return false;
    out = v;
    return true;
}

// "WxH" or "WxHxBPP".
bool parseDesktop(const char* text, CommandLine& out) {
    // `bits` starts at 32 because sscanf leaves it alone when the third number is absent:
    // "800x600" gives n = 2 and a depth of 32, "800x600x16" gives n = 3 and 16. A character after
    // the third number is read into `extra` and makes n 4, which is refused.
    int w = 0, h = 0, bits = 32;
    char extra = 0;
    const int n = std::sscanf(text, "%dx%dx%d%c", &w, &h, &bits, &extra);
    if (n != 2 && n != 3) return false;
    // All three values are checked before the first is stored, so a refused size leaves `out` as
    // it was. Each side may be 1 to 16384 and the depth 1 to 32.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || bits <= 0 || bits > 32) return false;
    out.desktopWidth = w;
    out.desktopHeight = h;
    out.desktopBits = bits;
    return true;
}

}  // namespace

// The defaults quoted in this text, 600000 and 2000000, are typed in by hand and repeat the
// initial values of `maxMs` and `maxTokens` in CommandLine. Change them together. Statuses 5 and 6
// likewise repeat the constants in FatalFailure.h.
const char* usageText() {
    return "Usage: morvith [OPTION]... [DIR]\n"
           "\n"
           "Plays the game in DIR (default: the current directory), which holds\n"
           "bin/ql5_arc.dat and bin/ql5_scr.dat.\n"
           "\n"
           "  --game DIR, DIR   the game folder (given more than once, the last counts)\n"
           "  --trace FILE      write the JSON Lines trace of the run to FILE\n"
           "  --headless        run without a display, in virtual time, driven by a replay;\n"
           "                    the five options below need it\n"
           "  --replay FILE     the replay file (one command a line)\n"
           "  --shots DIR       folder for the replay's `shot` pictures (PNG)\n"
           "  --max-ms N        end a headless run after N virtual ms (default 600000), status 4\n"
           "  --max-tokens N    a script that reads N tokens while virtual time stands still\n"
           "                    (a loop that never waits) ends the run as at --max-ms\n"
           "                    (default 2000000)\n"
           "  --desktop WxH[xBPP]  the desktop size and colour depth a headless run reports\n"
           "  --section NAME    start the story at the section NAME\n"
           "  --set VAR=VALUE   define a variable before the story starts (repeatable)\n"
           "  --watch SRC       recompile the UTF-8 script source SRC when it is saved and\n"
           "                    restart the section the story was in\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n"
           "Exit status: 0 normal end, 1 missing game file, 2 bad command line or replay\n"
           "(or a --section the script lacks), 3 a replay line that cannot be carried out,\n"
           "4 headless time or token limit reached, 5 internal error, 6 out of memory.\n";
}

// Reads the arguments from left to right straight into `out`, so a repeated option overwrites the
// earlier one, except --set, which adds up. After a false return `out` may hold what was read
// before the error. --help and --version only set a flag and parsing goes on, so "--help --bogus"
// still fails.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    // These options have defaults in CommandLine, so the stored value cannot show whether the
    // player gave one: "--max-ms 600000" looks like no option at all. The flags keep that for the
    // --headless check at the end.
    bool sawMaxMs = false, sawMaxTokens = false, sawDesktop = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Fetches the argument after the option and moves the loop's own `i` past it, so it is not
        // parsed as an option in its turn. It may be called only once per option. Whatever follows
        // is taken, even text that starts with a dash; null means that argv ended, and `error` is
        // then already set.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string("morvith: option ") + name + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--game") {
            const char* v = value("--game");
            if (!v) return false;
            out.gameDir = v;
        } else if (arg == "--replay") {
            const char* v = value("--replay");
            if (!v) return false;
            out.replayFile = v;
        } else if (arg == "--trace") {
            const char* v = value("--trace");
            if (!v) return false;
            out.traceFile = v;
        } else if (arg == "--shots") {
            const char* v = value("--shots");
            if (!v) return false;
            out.shotsDir = v;
        } else if (arg == "--section") {
            const char* v = value("--section");
            if (!v) return false;
            out.section = v;
        } else if (arg == "--set") {
            const char* v = value("--set");
            if (!v) return false;
            const std::string text = v;
            // The split is at the first equals sign, so "A=B=C" sets A to "B=C" and "A=" sets A to
            // an empty value. "=x" has no name and is refused.
            const size_t eq = text.find('=');
            if (eq == 0 || eq == std::string::npos) {
                error = "morvith: --set needs VAR=VALUE, not '" + text + "'";
                return false;
            }
            out.sets.emplace_back(text.substr(0, eq), text.substr(eq + 1));
        } else if (arg == "--watch") {
            const char* v = value("--watch");
            if (!v) return false;
            out.watchSource = v;
        } else if (arg == "--max-ms") {
            const char* v = value("--max-ms");
            if (!v) return false;
            uint64_t n = 0;
            // The limit is the largest uint32_t, which keeps the cast below from losing bits:
            // 4294967295 passes and 4294967296 is refused. Zero is accepted here, unlike for
            // --max-tokens.
            if (!parseUnsigned(v, 0xFFFFFFFFull, n)) {
                error = std::string("morvith: --max-ms needs a number of milliseconds, not '") + v + "'";
                return false;
            }
            out.maxMs = static_cast<uint32_t>(n);
            sawMaxMs = true;
        } else if (arg == "--max-tokens") {
            const char* v = value("--max-tokens");
            if (!v) return false;
            uint64_t n = 0;
            // parseUnsigned lets zero through, so it is refused separately. The largest count
            // accepted is 2^48 - 1, or 281474976710655.
            if (!parseUnsigned(v, 0xFFFFFFFFFFFFull, n) || n == 0) {
                error = std::string("morvith: --max-tokens needs a positive number of tokens, not '") + v + "'";
                return false;
            }
            out.maxTokens = n;
            sawMaxTokens = true;
        } else if (arg == "--desktop") {
            const char* v = value("--desktop");
            if (!v) return false;
            if (!parseDesktop(v, out)) {
                error = std::string("morvith: --desktop needs WIDTHxHEIGHT or WIDTHxHEIGHTxBITS, not '") + v + "'";
                return false;
            }
            sawDesktop = true;
        } else if (arg.empty() || arg[0] != '-') {
            // A bare argument is the game folder, as a file manager or a
            // desktop entry's %f passes it.
            out.gameDir = arg;
        } else {
            // A lone "-" ends up here as well, since only an empty argument or one without a
            // leading dash counts as a folder.
            error = "morvith: unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    // Checked after the loop so that the order of the options does not matter: "--max-ms 5
    // --headless" is as good as the reverse. When several options lack --headless, the message
    // names the first in the order of this chain, not of the command line.
    if (!out.headless) {
        const char* headlessOnly = !out.replayFile.empty() ? "--replay"
                                   : !out.shotsDir.empty() ? "--shots"
                                   : sawMaxMs             ? "--max-ms"
                                   : sawMaxTokens         ? "--max-tokens"
                                   : sawDesktop           ? "--desktop"
                                                          : nullptr;
        if (headlessOnly) {
            error = std::string("morvith: option ") + headlessOnly + " needs --headless";
            return false;
        }
    }
    return true;
}
