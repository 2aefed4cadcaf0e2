// Writing outputs so that a failure leaves no partial file: everything goes to
// a temporary name in the destination's folder first and is renamed into
// place at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gamefile {

// How many bytes longer than the file's own name its temporary name is
// ("." + name + ".tmp-XXXXXX").
constexpr size_t kTemporaryNameExtra = 12;

// Writes `bytes` to `path` through a temporary file; false with `error` set
// when that fails (nothing is left behind then).
bool writeFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error);

// Reads a whole file; false with `error` set when it cannot.
bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace gamefile
