// Running morvith-tool in a private folder and looking at what it left.
#pragma once

#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace mt {

using Bytes = std::vector<uint8_t>;

// Every test gets its own temporary folder, made before the body and deleted after it. Paths given
// to the helpers are relative to that folder; at() turns one into the full path the tool needs.
class ToolTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    ToolTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvith-tool-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own buffer, and dir is set from it afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
    }
    ~ToolTest() override {
        std::error_code ec;
        // The overload with an error code is used because an exception must not leave a
        // destructor.
        std::filesystem::remove_all(dir, ec);
    }

    std::string at(const std::string& relative) const { return (dir / relative).string(); }

    ProcessResult tool(std::vector<std::string> args) {
        // args is taken by value, so the program's path can be put in front without changing the
        // caller's list.
        args.insert(args.begin(), toolBinary());
        return runProcess(args);
    }

    void write(const std::string& relative, const Bytes& bytes) {
        const std::filesystem::path p = dir / relative;
        // Parent folders are made on the way, so "in/sub/x" needs no preparation.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& relative, const std::string& text) { write(relative, Bytes(text.begin(), text.end())); }

    static Bytes readPath(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        // A file that cannot be opened gives empty bytes, the same as an empty file.
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Bytes read(const std::string& relative) const { return readPath(dir / relative); }

    // The names in a folder (files and folders, not recursive).
    std::set<std::string> namesIn(const std::string& relative = "") const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir / relative)) names.insert(entry.path().filename().string());
        return names;
    }
};

inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The scramble transform written out here, independently of the program's.
inline Bytes scrambleBlock(Bytes b) {
    // Neighbours are swapped and a last odd byte stays put; then all bits are inverted: 61 62 63
    // becomes 9D 9E 9C. Applying it twice gives the input back, so it serves both directions.
    for (size_t k = 0; k + 1 < b.size(); k += 2) std::swap(b[k], b[k + 1]);
    for (uint8_t& c : b) c = static_cast<uint8_t>(~c);
    return b;
}

inline void appendLe32(Bytes& out, uint32_t v) {
    // The lowest byte goes first: 10 is written as 0A 00 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace mt
