/*
 * Supplies the fuzz targets with a folder, input files and a host to run the engine on. One
 * archive of generated pictures and tables is built in memory on first use and serves both to fill
 * the temporary folder and to restore its archive later. The file writers use paths relative to
 * the current folder, so they must run while an InGameFolder object is alive. The folder, the
 * archive and the parsed replay last for the whole process, while each call of makeHost gives a
 * new host.
 */
#include "fuzz/FuzzGame.h"

#include "platform/headless/Replay.h"
#include "tools/formats/ArchiveFormat.h"
#include "tools/formats/BmpFormat.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

Bytes solid(int w, int h, uint32_t rgb) {
    return gamefile::makeBmp(w, h, [rgb](int, int) { return rgb; });
}

Bytes frame(int w, int h, uint32_t rgb, int border) {
    return gamefile::makeBmp(w, h, [=](int x, int y) {
        // Pixels outside the border are pure green. With w 696, h 140 and border 4, the colour
        // covers x below 4 or from 692, and y below 4 or from 136.
        return x < border || y < border || x >= w - border || y >= h - border ? rgb : 0x00FF00u;
    });
}

void writeFile(const fs::path& path, const uint8_t* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // This one test covers a failed open too, since writing to a stream that did not open also
    // fails.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes& standardArchive() {
    static Bytes archive = [] {
        std::vector<gamefile::Member> m;
        m.push_back({"textwindow.bmp", frame(696, 140, 0x203060, 4)});
        m.push_back({"feadpat.dat", gamefile::makeFadePatterns()});
        m.push_back({"cur.bmp", solid(20, 20, 0xFFE040)});
        m.push_back({"selectwindow.bmp", frame(500, 60, 0x806020, 3)});
        m.push_back({"textwindow_b1_on.bmp", solid(24, 20, 0xFF4040)});
        m.push_back({"textwindow_b1_off.bmp", solid(24, 20, 0x802020)});
        m.push_back({"textwindow_b2_on.bmp", solid(24, 20, 0x4040FF)});
        m.push_back({"textwindow_b2_off.bmp", solid(24, 20, 0x202080)});
        m.push_back({"textwindow_b3_on.bmp", solid(24, 20, 0xFFFF40)});
        m.push_back({"textwindow_b3_off.bmp", solid(24, 20, 0x808020)});
        m.push_back({"bindat.dat", gamefile::makeTileOrder()});
        // Pictures the corpus and the dictionary name: small, so that a
        // transition over them stays quick.
        m.push_back({"bg.bmp", solid(80, 60, 0x305070)});
        // Taller than the 600-pixel screen and narrower than 800, so a scrolled background moves
        // vertically; wide.bmp, at 1000 pixels, moves horizontally.
        m.push_back({"tall.bmp", solid(40, 900, 0x607030)});
        m.push_back({"wide.bmp", solid(1000, 30, 0x703060)});
        m.push_back({"sp.bmp", frame(30, 40, 0xC02040, 6)});
        m.push_back({"bt_on.bmp", solid(40, 20, 0xF0F0F0)});
        m.push_back({"bt_off.bmp", solid(40, 20, 0x404040)});
        // Six bytes end inside the BMP file header, so the decoder meets a truncated picture;
        // empty.bmp gives it a member with no bytes at all.
        m.push_back({"broken.bmp", Bytes{'B', 'M', 0x10, 0, 0, 0}});
        m.push_back({"empty.bmp", Bytes{}});
        return gamefile::writeArchive(m);
    }();
    return archive;
}

}  // namespace

InGameFolder::InGameFolder() {
    std::error_code ec;
    // On failure this leaves the path empty, which the destructor takes as having no folder to
    // return to.
    previous = fs::current_path(ec);
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "morvith-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the path must be taken from pattern after
        // this call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        const fs::path dir = pattern;
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "CGDATA");
        const Bytes loose = solid(50, 40, 0x20A040);
        writeFile(dir / "CGDATA" / "v.bmp", loose.data(), loose.size());
        const Bytes& arc = standardArchive();
        writeFile(dir / "bin" / "ql5_arc.dat", arc.data(), arc.size());
        // The folder goes when the fuzzing process ends.
        static const std::string remove = dir.string();
        // atexit takes a plain function, so the lambda cannot capture and reads the path from a
        // static. That string is constructed before the handler is registered, so it is destroyed
        // only after the handler has run.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(remove, ec);
        });
        return dir;
    }();
    fs::current_path(folder, ec);
}

InGameFolder::~InGameFolder() {
    std::error_code ec;
    if (!previous.empty()) fs::current_path(previous, ec);
}

void writeScriptFile(const uint8_t* text, size_t size) {
    const Bytes scrambled = gamefile::scrambled(Bytes(text, text + size));
    writeFile("bin/ql5_scr.dat", scrambled.data(), scrambled.size());
}

void writeArchiveFile(const uint8_t* bytes, size_t size) { writeFile("bin/ql5_arc.dat", bytes, size); }

// The folder is shared by all inputs of the process, so bytes from writeArchiveFile stay in place
// until this is called.
void restoreArchiveFile() {
    const Bytes& arc = standardArchive();
    writeFile("bin/ql5_arc.dat", arc.data(), arc.size());
}

std::unique_ptr<plat::HeadlessHost> makeHost(uint32_t maxMs, uint64_t maxTokens) {
    // Clicks on the text window, on the buttons and the choice rows, keys,
    // waits, the menu and the name dialog: what moves a story on.
    static const char* const kReplay =
        "click 400 300\nkey space\nwait 300\nclick 120 200\nclick 690 560\nanswer cancel\nclick 300 150\n"
        "key escape\nanswer cancel\nmove 250 250\nwait 600\nclick 250 250\nrclick 10 10\nmenu rename\n"
        "dialog 名前 あだ名 よみ ok\nclick 400 100\nkey return\nclick 714 560\nclick 666 560\nwait 1200\n"
        "click 400 300\nclick 400 340\nkey space\nclick 400 380\nmenu fullscreen\nclick 400 300\nquit\nanswer ok\n";
    static const plat::Replay replay = [] {
        plat::Replay r;
        std::string error;
        if (!plat::parseReplay(kReplay, "fuzz", r, error)) throw std::runtime_error(error);
        return r;
    }();
    plat::HeadlessOptions options;
    options.maxMs = maxMs;
    options.maxTokens = maxTokens;
    options.replay = replay;
    auto host = std::make_unique<plat::HeadlessHost>(options);
    host->openTrace("/dev/null");
    // The exception unwinds out of the engine to the target's catch, so the host must be created
    // outside that try block to outlive the Script using it.
    host->setExitHook([](int status) { throw ProgramEnded{status}; });
    return host;
}

}  // namespace fuzz
