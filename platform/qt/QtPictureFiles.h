// Picture files through Qt's readers and writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Reads the bytes as a BMP whatever they look like; 0xAARRGGBB words with
// the colour channels as stored (not blended over black).
bool decodeBmpWithQt(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint32_t>& pixels,
                     std::string& why);

bool savePngWithQt(const uint32_t* pixels, int width, int height, const std::string& path);

}  // namespace plat
