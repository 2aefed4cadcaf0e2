// Engine paths on a case-sensitive file system, the file-existence test,
// streams, and the JSON of trace lines.
#include "platform/files/Codepage.h"
#include "platform/files/Files.h"
#include "platform/files/Json.h"
#include "platform/files/Streams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using plat::cp932;
using plat::fileAccess;
using plat::resolvePath;

namespace {

// A game folder as copied from a case-insensitive system, made the current
// folder for the test.
class GameFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("morvith-files-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "BIN");
        write("BIN/Ql5_Arc.dat", "archive");
        fs::create_directories(root_ / "CGDATA");
        write("CGDATA/Cur.BMP", "cursor");
        fs::create_directories(root_ / "DATA");
        fs::create_directories(root_ / "Data");
        fs::create_directories(root_ / "data");
        write("DATA/which", "upper");
        write("Data/which", "mixed");
        write("data/which", "lower");
        fs::create_directories(root_ / "十");  // 8F 5C in CP932: its trail byte is '\'
        write("十/背景.bmp", "japanese");
        write(std::string("\x83\x61"), "raw cp932 name");  // ャ, spelt in CP932 bytes on disk
        old_ = fs::current_path();
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(root_);
    }
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    std::string read(const std::string& enginePath) {
        plat::ByteBuffer bytes;
        if (!plat::readWholeFile(enginePath, bytes)) return "<none>";
        return {bytes.begin(), bytes.end()};
    }
    // The root folder spelt as an engine path from the file system root.
    std::string engineRoot() const {
        std::string s = root_.string();
        for (char& c : s)
            if (c == '/') c = '\\';
        return s;
    }

    fs::path root_, old_;
};

}  // namespace

TEST_F(GameFolder, PathsResolveWithBackslashesAndAnyCase) {
    struct Case {
        std::string engine, host;
    } cases[] = {
        {"bin\\ql5_arc.dat", "BIN/Ql5_Arc.dat"},
        {"BIN\\QL5_ARC.DAT", "BIN/Ql5_Arc.dat"},
        {"CGDATA\\cur.bmp", "CGDATA/Cur.BMP"},
        {"bin/ql5_arc.dat", "BIN/Ql5_Arc.dat"},
        {".\\bin\\\\ql5_arc.dat", "./BIN/Ql5_Arc.dat"},
        {"cgdata\\", "CGDATA/"},
        {"data\\which", "data/which"},        // the exact spelling wins
        {"dAtA\\which", "DATA/which"},        // else the first name in byte order
        {"bin\\missing\\cur.bmp", "BIN/missing/cur.bmp"},  // the rest as given
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(resolvePath(c.engine), c.host) << c.engine;
    EXPECT_EQ(read("dAtA\\which"), "upper");
    EXPECT_EQ(read("Data\\WHICH"), "mixed");

    // A leading '\' starts at the file system root.
    EXPECT_EQ(resolvePath("\\"), "/");
    EXPECT_EQ(resolvePath(engineRoot() + "\\bin\\QL5_ARC.DAT"), (root_ / "BIN/Ql5_Arc.dat").string());
    EXPECT_EQ(read(engineRoot() + "\\cgdata\\CUR.bmp"), "cursor");
}

TEST_F(GameFolder, JapaneseNamesAndTheTrailByteBackslash) {
    // 十 ends in 0x5C: not a separator. The disk spells names in UTF-8.
    const std::string path = cp932("十\\背景.bmp");
    ASSERT_EQ(path.substr(0, 2), "\x8F\x5C");
    EXPECT_EQ(resolvePath(path), "十/背景.bmp");
    EXPECT_EQ(fileAccess(path), 0);
    EXPECT_EQ(read(path), "japanese");

    // A name stored in CP932 bytes is found as it is, and case folding
    // never touches a trail byte: ア (83 41) is not ャ (83 61).
    EXPECT_EQ(fileAccess(std::string("\x83\x61")), 0);
    EXPECT_EQ(fileAccess(std::string("\x83\x41")), ENOENT);
}

TEST_F(GameFolder, AccessKeepsNoSuchFileApartFromOtherErrors) {
    EXPECT_EQ(fileAccess("bin\\ql5_arc.dat"), 0);
    EXPECT_EQ(fileAccess("BIN"), 0);
    EXPECT_EQ(fileAccess("bin\\ql5_scr.dat"), ENOENT);
    EXPECT_EQ(fileAccess("nowhere\\ql5_scr.dat"), ENOENT);
    EXPECT_EQ(fileAccess(""), ENOENT);
    // Through a file as if it were a folder.
    EXPECT_EQ(fileAccess("bin\\ql5_arc.dat\\x.bmp"), ENOTDIR);
}

TEST_F(GameFolder, ReadWholeFilesAndFileStreams) {
    EXPECT_EQ(read("Bin\\Ql5_arc.DAT"), "archive");
    EXPECT_EQ(read("bin\\none.dat"), "<none>");
    EXPECT_EQ(read("bin"), "<none>");  // a folder is no file

    plat::FileStream f;
    EXPECT_FALSE(f.open("bin"));
    EXPECT_FALSE(f.isOpen());
    ASSERT_TRUE(f.open("bin\\QL5_ARC.dat"));
    EXPECT_EQ(f.size(), 7u);
    char buf[16] = {};
    f.seek(2);
    EXPECT_EQ(f.read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "chi");
    EXPECT_EQ(f.position(), 5u);
    EXPECT_EQ(f.read(buf, 16), 2u);  // only what is left
    EXPECT_EQ(std::string(buf, 2), "ve");
    EXPECT_EQ(f.read(buf, 16), 0u);
    f.seek(1000000);
    EXPECT_EQ(f.read(buf, 16), 0u);
    f.close();
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.read(buf, 1), 0u);
    EXPECT_EQ(f.size(), 0u);
}

TEST(MemoryStream, ReadWriteAndSeek) {
    plat::MemoryStream s;
    s.write("abcdef", 6);
    EXPECT_EQ(s.size(), 6u);
    EXPECT_EQ(s.position(), 6u);
    s.seek(4);
    s.write("XYZ", 3);  // overwrites and grows
    EXPECT_EQ(std::string(s.bytes().begin(), s.bytes().end()), "abcdXYZ");
    s.seek(100);
    EXPECT_EQ(s.position(), 7u);
    char buf[8] = {};
    EXPECT_EQ(s.read(buf, 8), 0u);
    s.seek(5);
    EXPECT_EQ(s.read(buf, 8), 2u);
    EXPECT_EQ(std::string(buf, 2), "YZ");
    s.clear();
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.position(), 0u);
    EXPECT_EQ(s.read(buf, 1), 0u);
}

TEST(Json, CompactLinesWithEscapes) {
    using plat::Json;
    const Json line = Json::object({
        {"t", 1234},
        {"ev", "message"},
        {"text", std::string("「雪斗」\n\"quoted\" back\\slash\ttab\x01\x7F")},
        {"ok", true},
        {"none", Json()},
        {"rows", Json::array({Json::object({{"name", "a"}, {"number", int64_t(-5)}}), Json(uint32_t(4000000000u))})},
    });
    EXPECT_EQ(line.dump(),
              "{\"t\":1234,\"ev\":\"message\",\"text\":\"「雪斗」\\n\\\"quoted\\\" back\\\\slash\\ttab\\u0001\\u007f\","
              "\"ok\":true,\"none\":null,\"rows\":[{\"name\":\"a\",\"number\":-5},4000000000]}");
    EXPECT_EQ(Json::array().dump(), "[]");
    EXPECT_EQ(Json::object().dump(), "{}");
    // Bytes that are not UTF-8 cannot reach a trace line as they are.
    EXPECT_EQ(Json(std::string("a\x82\xA0z\xED\xA0\x80")).dump(), "\"a\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}
