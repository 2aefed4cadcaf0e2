// new: a starter game folder that plays at once. Its pictures and script
// source are written under source/ so the author can change them and make
// the game again with pack and compile.
#include "tools/Commands.h"
#include "tools/formats/AtomicFile.h"
#include "tools/formats/BmpFormat.h"
#include "tools/formats/InterfacePictures.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace tool {

namespace {

using gamefile::Bytes;
using gamefile::Pixels;

// A title, a message, a three-way menu and an ending. The title button and
// the options each set a variable and return; the script waits in a loop
// that a stray click cannot leave.
const char kStarterScript[] =
    "6990;春斗\n"
    "6991;ハル\n"
    "50001;started;0\n"
    "50001;place;0\n"
    "[147]BREAKID\n"
    "1470\n"
    "2315;title.bmp;1;0\n"
    "4071;start;title;300;420;btn_start_on.bmp;btn_start_off.bmp;-1;-1;14;gostart;1\n"
    "51100;started=0\n"
    "[147]titlewait\n"
    "50080;started==0\n"
    "{\n"
    "3333\n"
    "7115;titlewait\n"
    "}\n"
    "23188;title;1\n"
    "2315;room.bmp;3;0\n"
    "「おはよう、％２。今日はどこへ行こうか。」\n"
    "8001;where;海へ行く\n"
    "51100;place=1\n"
    "411\n"
    "[8003]\n"
    "8001;where;山へ登る\n"
    "51100;place=2\n"
    "411\n"
    "[8003]\n"
    "8001;where;家でのんびりする\n"
    "51100;place=3\n"
    "411\n"
    "[8003]\n"
    "51100;place=0\n"
    "2841;where;1;1\n"
    "[147]wherewait\n"
    "50080;place==0\n"
    "{\n"
    "21470\n"
    "7115;wherewait\n"
    "}\n"
    "8004;where\n"
    "8002;where\n"
    "50080;place==1\n"
    "{\n"
    "「海は青く、風が気持ちよかった。」\n"
    "}\n"
    "50080;place==2\n"
    "{\n"
    "「山の上から町が小さく見えた。」\n"
    "}\n"
    "50080;place==3\n"
    "{\n"
    "「窓の外を眺めて、一日が過ぎた。」\n"
    "}\n"
    "「おしまい。」\n"
    "3230\n"
    "[147]gostart\n"
    "51100;started=1\n"
    "411\n";

uint32_t blend(uint32_t a, uint32_t b, int t, int range) {
    auto channel = [&](int shift) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(ca + (cb - ca) * t / range) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// 800 x 600, a gradient from top to bottom with an optional centred title.
Bytes backdrop(uint32_t top, uint32_t bottom, const char* title) {
    Pixels px(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) px[static_cast<size_t>(y) * 800 + x] = blend(top, bottom, y, 599);
    if (title) gamefile::drawLabel(px, 800, 600, -1, 160, title, 64, 0xFFFFFF, true);
    return gamefile::pixelsToBmp(800, 600, px);
}

std::map<std::string, Bytes> starterPictures() {
    std::map<std::string, Bytes> files = gamefile::interfacePictures();
    files["feadpat.dat"] = gamefile::makeFadePatterns();
    files["bindat.dat"] = gamefile::makeTileOrder();
    files["title.bmp"] = backdrop(0x101830, 0x4060A0, "はじめてのゲーム");
    files["room.bmp"] = backdrop(0xE0C8A0, 0x806040, nullptr);
    files["btn_start_on.bmp"] = gamefile::labelButton(200, 48, "はじめる", true);
    files["btn_start_off.bmp"] = gamefile::labelButton(200, 48, "はじめる", false);
    return files;
}

}  // namespace

int newGame(const std::string& dirName) {
    namespace fs = std::filesystem;
    const fs::path dir = dirName;
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
        report(dirName + ": the folder is not empty; new writes only into a new or empty folder");
        return 1;
    }
    fs::create_directories(dir / "source" / "pictures", ec);
    fs::create_directories(dir / "bin", ec);
    if (ec) {
        report(dirName + ": " + ec.message());
        return 1;
    }
    std::string error;
    for (const auto& [name, bytes] : starterPictures())
        if (!gamefile::writeFileAtomically(dir / "source" / "pictures" / name, bytes, error)) {
            report(error);
            return 1;
        }
    const std::string script(kStarterScript);
    if (!gamefile::writeFileAtomically(dir / "source" / "script.txt", Bytes(script.begin(), script.end()), error)) {
        report(error);
        return 1;
    }
    if (pack((dir / "source" / "pictures").string(), (dir / "bin" / "ql5_arc.dat").string()) != 0) return 1;
    if (compile((dir / "source" / "script.txt").string(), (dir / "bin" / "ql5_scr.dat").string(), true) != 0) return 1;
    std::printf("%s: a game that plays at once; its pictures and script are in source/\n", dirName.c_str());
    return 0;
}

}  // namespace tool
