// check: whether a game folder holds everything the player needs, and lint
// of its script.
#include "tools/Commands.h"
#include "tools/ScriptInput.h"
#include "tools/formats/ArchiveFormat.h"
#include "tools/formats/AtomicFile.h"
#include "tools/lint/GameFiles.h"

#include "platform/files/Codepage.h"
#include "platform/pixels/Picture.h"

#include <cstdio>
#include <filesystem>

namespace tool {

namespace {

// A 64 x 8 1-bit BMP takes 14 + 40 bytes of headers, 8 of palette and 8 rows of 8 bytes, 126 in
// all, so a proper one fits with two to spare.
constexpr size_t kFadePatternBytes = 128;  // the buffer the player reads them into
constexpr size_t kTileOrderBytes = 2400;   // 1200 cell numbers

// Totals for the whole run. The picture and table checks add to them through error() and
// warning(), while printFindings raises the two counters directly by reference, so the summary
// line and exit status cover script findings too.
struct Tally {
    std::string dir;
    size_t errors = 0, warnings = 0;
    void error(const std::string& where, const std::string& text) {
        std::printf("%s/%s: error: %s\n", dir.c_str(), where.c_str(), text.c_str());
        ++errors;
    }
    void warning(const std::string& where, const std::string& text) {
        std::printf("%s/%s: warning: %s\n", dir.c_str(), where.c_str(), text.c_str());
        ++warnings;
    }
};

// Only 1 is singular: "0 errors", "1 error", "2 errors".
std::string plural(size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// Goes through the whole list even after a fault, so one run names each bad picture. Decoding is
// the only test on a picture that is found; its width and height are not compared with anything.
void checkStartupPictures(lint::GameFiles& files, Tally& t) {
    static const char* const names[] = {"textwindow.bmp",        "cur.bmp",
                                        "selectwindow.bmp",      "textwindow_b1_on.bmp",
                                        "textwindow_b1_off.bmp", "textwindow_b2_on.bmp",
                                        "textwindow_b2_off.bmp", "textwindow_b3_on.bmp",
                                        "textwindow_b3_off.bmp"};
    for (const char* name : names) {
        gamefile::Bytes bytes;
        std::string where;
        if (!files.find(name, lint::PictureUse::Member, bytes, where)) {
            t.error(name, "missing from the archive and from CGDATA: the player ends at start-up");
            continue;
        }
        plat::Picture picture;
        if (!picture.loadFromBytes(bytes.data(), bytes.size())) t.error(name, where + " is not a valid BMP picture");
    }
}

// The two tables are judged independently: a fault in the fade patterns does not stop the tile
// order from being checked. The early returns further down skip only what remains for the tile
// order, so a check added after them would be skipped as well.
void checkTables(lint::GameFiles& files, Tally& t) {
    gamefile::Bytes bytes;
    std::string where;
    if (!files.find("feadpat.dat", lint::PictureUse::Member, bytes, where)) {
        t.error("feadpat.dat", "missing: the player shows \"file not found\" at start-up and fades with blank patterns");
    } else {
        plat::Picture picture;
        // Length is tested before decoding, because a longer file could decode well here from all
        // its bytes while the player gets only the first 128.
        if (bytes.size() > kFadePatternBytes)
            t.error("feadpat.dat", where + " has " + std::to_string(bytes.size()) +
                                       " bytes: the player reads only the first 128 (a 64 x 8 1-bit BMP has 126)");
        else if (!picture.loadFromBytes(bytes.data(), bytes.size()) || picture.width() != 64 || picture.height() != 8)
            t.error("feadpat.dat", where + " is not a 64 x 8 BMP picture");
    }
    if (!files.find("bindat.dat", lint::PictureUse::Member, bytes, where)) {
        t.error("bindat.dat", "missing: the tile transition (effect 100) ends the player");
        return;
    }
    if (bytes.size() != kTileOrderBytes) {
        t.error("bindat.dat", where + " has " + std::to_string(bytes.size()) + " bytes: the tile order has 2400");
        return;
    }
    size_t outside = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Cells are signed 16-bit numbers, low byte first: B0 04 is 1200, one past the last cell,
        // and FF FF is -1. Both count as outside.
        const int16_t cell = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        outside += cell < 0 || cell >= 1200;
    }
    if (outside)
        t.warning("bindat.dat", plural(outside, "cell number") + " outside 0 to 1199: those tiles fall outside the screen");
}

}  // namespace

int check(const std::string& dir) {
    Tally t;
    // Trailing slashes are cut so that reports read "game/bin/..." and not "game//bin/..."; a lone
    // "/" stays.
    t.dir = dir;
    while (t.dir.size() > 1 && t.dir.back() == '/') t.dir.pop_back();
    std::error_code ec;
    // Changes the folder of the whole process, and it stays changed on return. From here on paths
    // such as bin/ql5_scr.dat are relative to the game folder, and t.dir serves only as text in
    // reports: a relative one would no longer lead to the same place.
    std::filesystem::current_path(dir, ec);
    if (ec) {
        std::printf("%s: error: %s\n", dir.c_str(), ec.message().c_str());
        std::printf("%s: not a game folder\n", t.dir.c_str());
        return 1;
    }
    lint::GameFiles files;
    files.readArchive();
    // An unreadable archive is one error and not the end, so the remaining checks still report
    // what they can.
    if (!files.archiveRead) t.error("bin/ql5_arc.dat", files.archiveProblem);
    checkStartupPictures(files, t);
    checkTables(files, t);

    const std::string scriptPath = "bin/ql5_scr.dat";
    if (!std::filesystem::exists(scriptPath)) {
        t.error(scriptPath, "missing: the player does not start");
    } else {
        gamefile::Bytes bytes;
        std::string error;
        if (!gamefile::readFile(scriptPath, bytes, error)) {
            t.error(scriptPath, error);
        } else {
            // The transform is its own inverse, so scrambled() turns the stored bytes into plain
            // text here. Unlike lint, check does not try the file as UTF-8 source first.
            const gamefile::Bytes plain = gamefile::scrambled(bytes);
            const std::string text(plain.begin(), plain.end());
            lint::GamePictures pictures = files.pictures();
            const std::vector<lint::Finding> findings = lint::lintScript(text, &pictures);
            printFindings(t.dir + "/" + scriptPath, text, findings, t.errors, t.warnings);
        }
    }
    // Warnings alone do not hold a game back: with no errors and two warnings the line ends "0
    // errors, 2 warnings: ready to play" and the status is 0.
    std::printf("%s: %s, %s%s\n", t.dir.c_str(), plural(t.errors, "error").c_str(), plural(t.warnings, "warning").c_str(),
                t.errors ? "" : ": ready to play");
    return t.errors ? 1 : 0;
}

}  // namespace tool
