// The two file checks that can end the program (the script file's existence
// test and the fatal report for a missing archive member), and the one line
// on standard error that every problem with a game file gets.
//
// The message boxes speak to the player in the game's words; the line on
// standard error (and the trace) tells the player or the author which file is
// wrong and why, also when nobody sees the box (a headless run).
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/files/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string shownGamePath(const std::string& enginePath) {
    // '\' separates folders in the game's paths; a 0x5C that is the trail
    // byte of a CP932 character stays (表 is 0x95 0x5C).
    std::string out = enginePath;
    for (size_t i = 0; i < out.size(); ++i) {
        if (plat::isDBCSLeadByte(static_cast<uint8_t>(out[i])) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (out[i] == '\\') out[i] = '/';
    }
    return plat::cp932ToUtf8(out);
}

void reportFileProblem(Script& e, const std::string& file, const std::string& reason) {
    const std::string shown = shownGamePath(file);
    std::fprintf(stderr, "morvith: %s: %s\n", shown.c_str(), reason.c_str());
    std::fflush(stderr);
    e.host.traceEvent("file-error", {{"file", shown}, {"reason", reason}});
}

bool scriptFileExists(Script& e, const std::string& path) {
    int err = plat::fileAccess(path);
    // Only a regular file is a script: a folder, a FIFO or a device in its
    // place counts as missing (a FIFO would block the start for ever).
    const bool irregular = err == 0 && !plat::isRegularFile(path);
    if (err == 0 && !irregular) return true;
    if (irregular) err = ENOENT;
    if (err != ENOENT) {
        // No box here (the game goes on without a script), but the reason.
        reportFileProblem(e, path, std::string("cannot be checked: ") + std::strerror(err));
        return false;
    }

    // The file may lie in one of the loose-file places. Even then it is not
    // loaded from there: the game's own script lives at the path given, so a
    // copy elsewhere is reported like a missing file, and the program ends
    // instead of running with no script.
    reportFileProblem(e, path,
                      irregular ? "is not a regular file; the game cannot start"
                                : "the script file is missing; the game cannot start");
    static const std::string text = plat::cp932("プログラムに必要なファイルが見つかりません");
    engineMessageBox(e, text, path, plat::MB_ICONWARNING);
    // The quit request carries the status: a game that could not start does
    // not report success.
    e.host.postQuitMessage(1);
    return false;
}

void fatalFileError(Script& e, const std::string& name) {
    reportFileProblem(e, name, "not found, not readable or not a regular file; the game ends");
    static const std::string text = plat::cp932("ファイルが見つからない、またはアクセス拒否。終了します");
    static const std::string caption = plat::cp932("MESSAGE");
    engineMessageBox(e, name + text, caption, plat::MB_SYSTEMMODAL);
    exitEngine(e, 1);
}
