// The part of the player that needs Qt (the window host, and Qt's picture
// readers and writers for what the player's own code does not handle) is a
// module of its own, loaded on first use: a headless run that needs none of
// it never loads Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Host;

struct QtModule {
    // The desktop host (creates the Qt application object; Qt may take its
    // own options from argc and argv).
    std::unique_ptr<Host> (*makeQtHost)(int& argc, char** argv);
    // A BMP of a kind the player's decoder leaves to Qt (compressed rows,
    // bit fields, ...), as 0xAARRGGBB words; false with a reason when Qt
    // cannot read it either.
    bool (*decodeBmp)(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint32_t>& pixels,
                      std::string& why);
    // Writes 0x..RRGGBB words as an opaque PNG file.
    bool (*savePng)(const uint32_t* pixels, int width, int height, const std::string& path);
};

// The module: the one linked into this program if any (the tests link it),
// else the shared module installed beside the program. Loaded once; nullptr
// when it cannot be, with the reason in `why`.
const QtModule* qtModule(std::string* why = nullptr);

}  // namespace plat

// The module's entry point, looked up by this name.
extern "C" const plat::QtModule* morvith_qt_module();
