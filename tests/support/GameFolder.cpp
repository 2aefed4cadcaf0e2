/*
 * Keeps a temporary root with the game folder in it, and the run folders, script source and
 * archive members beside it, so that none of these end up in the game. Scripts and archives are
 * first written as plain files, then turned into the game's data files by running the tool as a
 * child process. A refusal becomes a test failure that carries the tool's output, and the caller
 * gets false.
 */
#include "tests/support/GameFolder.h"

#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace mt {

GameFolder::GameFolder() {
    // mkdtemp replaces the X's in place, so it needs a writable string, and the final name is read
    // back from it.
    std::string pattern = (fs::temp_directory_path() / "morvith-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    game_ = root_ / "game";
    fs::create_directories(game_ / "bin");
}

GameFolder::~GameFolder() {
    if (std::getenv("MORVITH_KEEP_TEST_DIRS")) {
        std::fprintf(stderr, "kept test folder %s\n", root_.c_str());
        return;
    }
    // With an error code, remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

fs::path GameFolder::newRunFolder() {
    // Counting up first makes the folders run-1, run-2 and so on, so runs of one game never share
    // files.
    const fs::path dir = root_ / ("run-" + std::to_string(++runs_));
    fs::create_directories(dir);
    return dir;
}

void GameFolder::writeFile(const std::string& relative, const Bytes& bytes) {
    const fs::path p = game_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << p;
}

void GameFolder::writeLoose(const std::string& name, const Bytes& bytes) { writeFile("CGDATA/" + name, bytes); }

void GameFolder::writeBin(const std::string& name, const Bytes& bytes) { writeFile("bin/" + name, bytes); }

bool GameFolder::writeScript(const std::string& utf8Source) {
    const fs::path source = root_ / "script.txt";
    {
        // The inner block closes the stream, so the source is fully on disk before the tool reads
        // it.
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out << utf8Source;
    }
    const ProcessResult r = runProcess({toolBinary(), "compile", source.string(), (game_ / "bin/ql5_scr.dat").string()});
    if (r.status != 0) {
        ADD_FAILURE() << "morvith-tool compile refused the script:\n" << r.output;
        return false;
    }
    return true;
}

bool GameFolder::writeArchive(const Members& members) {
    const fs::path dir = root_ / "archive-files";
    // Files left from an earlier call would be packed too, so the folder starts empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : members) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const ProcessResult r = runProcess({toolBinary(), "pack", dir.string(), (game_ / "bin/ql5_arc.dat").string()});
    fs::remove_all(dir);
    if (r.status != 0) {
        ADD_FAILURE() << "morvith-tool pack refused the members:\n" << r.output;
        return false;
    }
    return true;
}

bool GameFolder::writeGameArchive(const Members& extra) {
    Members all = standardInterface();
    for (const auto& [name, bytes] : extra) all[name] = bytes;
    return writeArchive(all);
}

bool GameFolder::writeGame(const std::string& utf8Script, const Members& extra) {
    // Both steps run before the results are joined, so a bad archive does not hide a bad script.
    const bool archive = writeGameArchive(extra);
    const bool script = writeScript(utf8Script);
    return archive && script;
}

}  // namespace mt
