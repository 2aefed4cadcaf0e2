// The two file checks that can end the program: the script file's existence
// test and the fatal report for a missing archive member.
#include "engine/Operations.h"
#include "platform/Codepage.h"
#include "platform/Files.h"

#include <cerrno>

bool scriptFileExists(Script& e, const std::string& path) {
    const int err = plat::fileAccess(path);
    if (err == 0) return true;
    if (err != ENOENT) return false;

    // The file may lie in one of the loose-file places. Even then it is not
    // loaded from there: the game's own script lives at the path given, so a
    // copy elsewhere is reported like a missing file, and the program ends
    // instead of running with no script.
    static const std::string text = plat::cp932("プログラムに必要なファイルが見つかりません");
    engineMessageBox(e, text, path, plat::MB_ICONWARNING);
    e.host.postQuitMessage(0);
    return false;
}

void fatalFileError(Script& e, const std::string& name) {
    static const std::string text = plat::cp932("ファイルが見つからない、またはアクセス拒否。終了します");
    static const std::string caption = plat::cp932("MESSAGE");
    engineMessageBox(e, name + text, caption, plat::MB_SYSTEMMODAL);
    exitEngine(e, 1);
}
