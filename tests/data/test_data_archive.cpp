// The archive reader: descrambling, the directory, member loads and the
// loose-file fall-backs, against archives written byte by byte here (not
// with the project's writer), including damaged ones.
#include "tests/data/EngineInFolder.h"

#include "data/ArchiveMember.h"
#include "platform/files/Codepage.h"
#include "tests/support/Bmp.h"
#include "tests/support/Pixels.h"

#include <cstring>
#include <optional>

namespace {

using mt::Bytes;
using mt::bytesText;
using mt::scrambleBlock;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

void appendLe32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct RawEntry {
    std::string name;
    uint32_t size;
    uint32_t offset;
};

Bytes plainDirectory(const std::vector<RawEntry>& entries) {
    Bytes dir;
    for (const RawEntry& e : entries) {
        dir.insert(dir.end(), e.name.begin(), e.name.end());
        dir.push_back(',');
        appendLe32(dir, e.size);
        appendLe32(dir, e.offset);
    }
    return dir;
}

// D (the directory's real length unless given), the scrambled directory,
// then the data area as given.
Bytes rawArchive(const Bytes& plainDir, const Bytes& dataArea, std::optional<uint32_t> d = std::nullopt) {
    Bytes out;
    appendLe32(out, d.value_or(static_cast<uint32_t>(plainDir.size())));
    const Bytes dir = scrambleBlock(plainDir);
    out.insert(out.end(), dir.begin(), dir.end());
    out.insert(out.end(), dataArea.begin(), dataArea.end());
    return out;
}

// Members laid out one after another, each scrambled on its own.
struct Layout {
    std::vector<RawEntry> entries;
    Bytes data;
};
Layout layOut(const std::vector<std::pair<std::string, std::string>>& members) {
    Layout l;
    for (const auto& [name, content] : members) {
        l.entries.push_back({name, static_cast<uint32_t>(content.size()), static_cast<uint32_t>(l.data.size())});
        const Bytes s = scrambleBlock(bytesOf(content));
        l.data.insert(l.data.end(), s.begin(), s.end());
    }
    return l;
}

std::string loaded(Script& e, const std::string& name) {
    loadMember(e, name, e.workStream);
    EXPECT_EQ(e.workStream.position(), 0u) << name;
    return bytesText(e.workStream.bytes());
}

size_t rowsInUse(const Script& e) {
    size_t n = 0;
    while (n < e.arcTable.size() && !e.arcTable[n].name.empty()) ++n;
    return n;
}

TEST(Descramble, SwapsPairsAndInvertsWithTheOddLastByteOnlyInverted) {
    struct Case {
        std::string plain;
        Bytes stored;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {0x9E}},
        {"ab", {0x9D, 0x9E}},
        {"abc", {0x9D, 0x9E, 0x9C}},
        {"abcd", {0x9D, 0x9E, 0x9B, 0x9C}},
        {"abcde", {0x9D, 0x9E, 0x9B, 0x9C, 0x9A}},
    };
    for (const Case& c : cases) {
        const Bytes plain = bytesOf(c.plain);
        Bytes out(plain.size());
        descramble(plain.data(), out.data(), plain.size());
        EXPECT_EQ(out, c.stored) << c.plain;
        Bytes back(out.size());
        descramble(out.data(), back.data(), out.size());
        EXPECT_EQ(back, plain) << "its own inverse: " << c.plain;
        Bytes inPlace = plain;
        descramble(inPlace.data(), inPlace.data(), inPlace.size());
        EXPECT_EQ(inPlace, c.stored) << "in place: " << c.plain;
    }
    // Long runs go sixteen and eight bytes at a time: every length and tail against the
    // pair rule, bytes of every value.
    for (size_t n = 0; n <= 40; ++n) {
        Bytes plain(n);
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 37 + 11);
        Bytes expected(n);
        for (size_t i = 0; i + 1 < n; i += 2) {
            expected[i] = static_cast<uint8_t>(~plain[i + 1]);
            expected[i + 1] = static_cast<uint8_t>(~plain[i]);
        }
        if (n % 2) expected[n - 1] = static_cast<uint8_t>(~plain[n - 1]);
        Bytes out(n);
        descramble(plain.data(), out.data(), n);
        EXPECT_EQ(out, expected) << n << " bytes";
        descramble(plain.data(), plain.data(), n);
        EXPECT_EQ(plain, expected) << n << " bytes in place";
    }
}

class Archive : public mt::EngineInFolder {};

TEST_F(Archive, HandWrittenArchiveLoads) {
    // One member "x" holding "abc": D = 10, directory "x," 3 0, scrambled.
    game.writeBin("ql5_arc.dat", {0x0A, 0x00, 0x00, 0x00, 0xD3, 0x87, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0x9D, 0x9E, 0x9C});
    Script& e = start();
    ASSERT_EQ(rowsInUse(e), 1u);
    EXPECT_EQ(e.arcTable[0].name, "x");
    EXPECT_EQ(e.arcTable[0].size, 3u);
    EXPECT_EQ(e.arcTable[0].offset, 0u);
    EXPECT_EQ(e.archiveStream.position(), 0u);
    EXPECT_EQ(loaded(e, "x"), "abc");
}

TEST_F(Archive, LastEntryEndingAtDOrUpToTwoBytesBeforeLoadsWhole) {
    // 0, 1 or 2 bytes after the last entry are ignored; 3 bytes start an
    // entry that runs past the directory and is dropped.
    for (size_t trailing : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE("trailing bytes: " + std::to_string(trailing));
        mt::GameFolder folder;
        Layout l = layOut({{"a.bmp", "first"}, {"bb.dat", "second!"}});
        Bytes dir = plainDirectory(l.entries);
        const std::string junk = "z,q";
        dir.insert(dir.end(), junk.begin(), junk.begin() + static_cast<long>(trailing));
        folder.writeBin("ql5_arc.dat", rawArchive(dir, l.data));

        // Back to the first folder before this one is removed.
        mt::CurrentFolder here;
        here.enter(folder.path());
        Script e(host);
        loadArchiveDirectory(e);
        EXPECT_EQ(rowsInUse(e), 2u);
        EXPECT_EQ(e.arcTable[1].name, "bb.dat");
        EXPECT_EQ(loaded(e, "a.bmp"), "first");
        EXPECT_EQ(loaded(e, "bb.dat"), "second!");
    }
}

TEST_F(Archive, MemberLoadsAreExactAndIndependentOfEachOther) {
    const Layout l = layOut({{"odd.bin", "abc"}, {"empty", ""}, {"even.bin", "wxyz"}});
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    Script& e = start();

    // Old content is dropped; an empty member leaves an empty stream at 0.
    e.workStream.write("leftover", 8);
    EXPECT_EQ(loaded(e, "empty"), "");
    EXPECT_EQ(e.workStream.size(), 0u);

    const std::string first = loaded(e, "odd.bin");
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(loaded(e, "even.bin"), "wxyz");
    EXPECT_EQ(loaded(e, "odd.bin"), first);

    plat::MemoryStream other;
    loadMember(e, "even.bin", other);
    EXPECT_EQ(bytesText(other.bytes()), "wxyz");
}

TEST_F(Archive, NamesAreExactBytesAndOtherSpellingsFallThroughToLooseFiles) {
    const Layout l = layOut({{"cur.bmp", "from the archive"}});
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    // A loose file is plain bytes: it is not descrambled.
    game.writeLoose("CUR.BMP", bytesOf("loose \x9D\x9E bytes"));
    game.writeLoose("only-loose.bmp", bytesOf("only here"));
    Script& e = start();

    EXPECT_EQ(findArchiveEntry(e, "CUR.BMP"), nullptr);
    EXPECT_EQ(loaded(e, "CUR.BMP"), "loose \x9D\x9E bytes");
    EXPECT_EQ(loaded(e, "only-loose.bmp"), "only here");
    // The archive's own member wins over a loose file that the case-blind
    // path lookup would also find.
    EXPECT_EQ(loaded(e, "cur.bmp"), "from the archive");
}

TEST_F(Archive, DirectoryLengthBeyondTheFileReadsWhatIsThere) {
    const Layout l = layOut({{"a.bmp", "aaaa"}, {"b.bmp", "bbbb"}});
    const Bytes dir = plainDirectory(l.entries);
    game.writeBin("ql5_arc.dat", rawArchive(dir, l.data, 100000));
    game.writeLoose("a.bmp", bytesOf("loose a"));
    Script& e = start();

    ASSERT_GE(rowsInUse(e), 2u);
    EXPECT_EQ(e.arcTable[0].name, "a.bmp");
    EXPECT_EQ(e.arcTable[1].name, "b.bmp");
    // The members lie past the end of the file: they count as missing.
    EXPECT_EQ(loaded(e, "a.bmp"), "loose a");
}

TEST_F(Archive, EntryRunningPastTheDirectoryEndsIt) {
    const Layout l = layOut({{"a.bmp", "aaaa"}});
    Bytes dir = plainDirectory(l.entries);
    const Bytes cut = {'b', '.', 'b', 'm', 'p', ',', 4, 0, 0, 0, 0, 0};  // offset cut short
    dir.insert(dir.end(), cut.begin(), cut.end());
    game.writeBin("ql5_arc.dat", rawArchive(dir, l.data));
    Script& e = start();
    EXPECT_EQ(rowsInUse(e), 1u);
    EXPECT_EQ(loaded(e, "a.bmp"), "aaaa");
}

TEST_F(Archive, EntryWithoutCommaEndsTheDirectory) {
    const Layout l = layOut({{"a.bmp", "aaaa"}});
    Bytes dir = plainDirectory(l.entries);
    const std::string noComma = "no-comma-here-at-all";
    dir.insert(dir.end(), noComma.begin(), noComma.end());
    game.writeBin("ql5_arc.dat", rawArchive(dir, l.data));
    Script& e = start();
    EXPECT_EQ(rowsInUse(e), 1u);
}

TEST_F(Archive, NameOfHundredBytesOrMoreIsCutTo99AndReadingGoesOn) {
    const std::string longName(120, 'n');
    const Layout l = layOut({{longName, "long"}, {"next.bmp", "next"}});
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    Script& e = start();
    ASSERT_EQ(rowsInUse(e), 2u);
    EXPECT_EQ(e.arcTable[0].name, std::string(99, 'n'));
    EXPECT_EQ(loaded(e, std::string(99, 'n')), "long");
    EXPECT_EQ(loaded(e, "next.bmp"), "next");
}

TEST_F(Archive, OnlySixHundredEntriesAreKept) {
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 601; ++i) members.push_back({"m" + std::to_string(i), std::to_string(i)});
    const Layout l = layOut(members);
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    Script& e = start();
    EXPECT_EQ(e.arcTable[599].name, "m599");
    EXPECT_EQ(loaded(e, "m599"), "599");
    EXPECT_EQ(findArchiveEntry(e, "m600"), nullptr);
}

TEST_F(Archive, EmptyNameEndsLookupsLikeAFreeRow) {
    const Layout l = layOut({{"a.bmp", "aaaa"}, {"", "nameless"}, {"c.bmp", "cccc"}});
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    Script& e = start();
    EXPECT_NE(findArchiveEntry(e, "a.bmp"), nullptr);
    EXPECT_EQ(e.arcTable[2].name, "c.bmp");
    EXPECT_EQ(findArchiveEntry(e, "c.bmp"), nullptr);
}

TEST_F(Archive, DuplicateNamesFindTheFirst) {
    const Layout l = layOut({{"a.bmp", "first"}, {"a.bmp", "second"}});
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    Script& e = start();
    EXPECT_EQ(loaded(e, "a.bmp"), "first");
}

TEST_F(Archive, MemberReachingPastTheEndCountsAsMissing) {
    Layout l = layOut({{"a.bmp", "aaaa"}, {"cur.bmp", "cccc"}});
    l.entries[1].size = 5;                 // one byte more than the file holds
    l.entries.push_back({"far.bmp", 4, 0xFFFFFFF0u});  // offset near 4 GiB
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    game.writeLoose("cur.bmp", bytesOf("loose cur"));
    game.writeLoose("far.bmp", bytesOf("loose far"));
    Script& e = start();
    EXPECT_EQ(loaded(e, "cur.bmp"), "loose cur");
    EXPECT_EQ(loaded(e, "far.bmp"), "loose far");
    EXPECT_EQ(loaded(e, "a.bmp"), "aaaa");
}

TEST_F(Archive, PiecesOfAMemberAreItsBytesWhereverTheyStartAndEnd) {
    // Pairs are counted from each member's first byte; this one starts at
    // an odd place in the file and has an odd length.
    const std::string content = "0123456789A";
    const Layout l = layOut({{"lead", "xyz"}, {"m.bin", content}});
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    Script& e = start();
    const arcpack* row = findArchiveEntry(e, "m.bin");
    ASSERT_NE(row, nullptr);
    uint64_t start = 0;
    ASSERT_TRUE(findArchiveMemberStart(e, *row, start));
    for (size_t offset = 0; offset <= content.size(); ++offset)
        for (size_t n = 0; offset + n <= content.size(); ++n) {
            std::string piece(n, '?');
            ASSERT_TRUE(readArchiveMemberPiece(e, *row, start, offset, reinterpret_cast<uint8_t*>(piece.data()), n));
            EXPECT_EQ(piece, content.substr(offset, n)) << offset << " + " << n;
        }
    uint8_t byte = 0;
    EXPECT_FALSE(readArchiveMemberPiece(e, *row, start, content.size(), &byte, 1));
    EXPECT_FALSE(readArchiveMemberPiece(e, *row, start, content.size() + 1, &byte, 0));
}

TEST_F(Archive, PicturesDecodedPieceByPieceAreThoseOfTheWholeMember) {
    auto colourAt = [](int x, int y) { return uint32_t(x * 0x010307 + y * 0x070301) & 0xFFFFFF; };
    const Bytes bmp = mt::makeBmp(301, 250, colourAt);
    Bytes oddRows = bmp;  // the pixels one byte later, at an odd offset
    oddRows.insert(oddRows.begin() + 54, 0x5A);
    oddRows[10] = 55;
    oddRows[2] = uint8_t(oddRows.size());
    oddRows[3] = uint8_t(oddRows.size() >> 8);
    oddRows[4] = uint8_t(oddRows.size() >> 16);
    const Bytes mono = mt::makeMonoBmp(64, 8, [](int x, int y) { return (x + y) % 3 == 0; });
    auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    Layout l = layOut({{"bg.bmp", text(bmp)},
                       {"odd.bmp", text(oddRows)},
                       {"mono.bmp", text(mono)},
                       {"cut.bmp", text(Bytes(bmp.begin(), bmp.begin() + long(bmp.size() / 2)))},
                       {"empty.bmp", ""},
                       {"words.bmp", "BM but not a picture at all"}});
    l.entries.push_back({"far.bmp", 4, 0xFFFFFFF0u});  // past the end: the loose file is used
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    game.writeLoose("far.bmp", mt::makeBmp(7, 5, colourAt));
    Script& e = start();
    for (const char* name : {"bg.bmp", "odd.bmp", "mono.bmp", "cut.bmp", "empty.bmp", "words.bmp", "far.bmp"}) {
        SCOPED_TRACE(name);
        plat::Picture pieces(3, 3), whole;
        const bool piecesOk = loadMemberPicture(e, name, e.workStream, pieces);
        loadMember(e, name, e.workStream);
        const bool wholeOk = decodePicture(e, name, e.workStream, whole);
        EXPECT_EQ(piecesOk, wholeOk);
        EXPECT_TRUE(mt::samePixels(pieces, whole));
        if (std::string(name) == "bg.bmp" || std::string(name) == "odd.bmp") {
            ASSERT_TRUE(piecesOk);
            EXPECT_EQ(pieces.scanLine(249)[300], 0xFF000000u | colourAt(300, 249));
        }
    }
}

TEST_F(Archive, ShortOrMissingArchiveFileHasNoEntries) {
    for (const Bytes& file : {Bytes{}, Bytes{0x05, 0x00}}) {
        mt::GameFolder folder;
        if (!file.empty()) folder.writeBin("ql5_arc.dat", file);
        // Back to the first folder before this one is removed.
        mt::CurrentFolder here;
        here.enter(folder.path());
        Script e(host);
        loadArchiveDirectory(e);
        EXPECT_EQ(rowsInUse(e), 0u);
    }
}

class MemberIntoBuffer : public mt::EngineInFolder {};

TEST_F(MemberIntoBuffer, CopiesAtMostTheBuffersCapacity) {
    const std::string big(200, 'B');
    const Layout l = layOut({{"big.dat", big}, {"small.dat", "tiny"}});
    game.writeBin("ql5_arc.dat", rawArchive(plainDirectory(l.entries), l.data));
    Script& e = start();

    uint8_t buffer[140];
    std::memset(buffer, '.', sizeof buffer);
    loadMemberIntoBuffer(e, "big.dat", buffer, 128);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 128), std::string(128, 'B'));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 128, 12), std::string(12, '.'));

    std::memset(buffer, '.', sizeof buffer);
    loadMemberIntoBuffer(e, "small.dat", buffer, 128);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "tiny..");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MemberIntoBuffer, LooseFilesAreSearchedByTheBareNameFirstThenUnderCGDATA) {
    game.writeBin("ql5_arc.dat", rawArchive({}, {}));
    game.writeFile("both.dat", bytesOf("bare"));
    game.writeLoose("both.dat", bytesOf("cgdata"));
    game.writeLoose("folder.dat", bytesOf(std::string(300, 'L')));
    Script& e = start();

    uint8_t buffer[128] = {};
    loadMemberIntoBuffer(e, "both.dat", buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "bare");

    loadMemberIntoBuffer(e, "folder.dat", buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), sizeof buffer), std::string(128, 'L'));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MemberIntoBuffer, NothingFoundWarnsAndLeavesTheBufferAlone) {
    game.writeBin("ql5_arc.dat", rawArchive({}, {}));
    Script& e = start();
    ASSERT_TRUE(e.pointerTimer->enabled());

    uint8_t buffer[8];
    std::memset(buffer, 0x5A, sizeof buffer);
    loadMemberIntoBuffer(e, "feadpat.dat", buffer, sizeof buffer);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, plat::cp932("ファイルが見つかりません"));
    EXPECT_EQ(host.boxes[0].caption, "ERRMESSAGE");
    EXPECT_EQ(host.boxes[0].flags, plat::MB_ICONERROR);
    EXPECT_FALSE(host.boxes[0].pointerTimerOn);
    EXPECT_TRUE(e.pointerTimer->enabled());
    for (uint8_t b : buffer) EXPECT_EQ(b, 0x5A);
}

class ScriptFileCheck : public mt::EngineInFolder {};

TEST_F(ScriptFileCheck, ExistingFileIsFoundQuietly) {
    game.writeBin("ql5_scr.dat", bytesOf("x"));
    Script& e = start();
    EXPECT_TRUE(scriptFileExists(e, "bin\\ql5_scr.dat"));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(quitPosted());
}

TEST_F(ScriptFileCheck, MissingFileWarnsWithThePathAsCaptionAndAsksToQuit) {
    // Also when a copy lies in a loose-file place: the script is not taken
    // from there.
    for (bool copyUnderCgdata : {false, true}) {
        SCOPED_TRACE(copyUnderCgdata ? "copy under CGDATA" : "nowhere");
        mt::GameFolder folder;
        if (copyUnderCgdata) folder.writeFile("CGDATA/bin/ql5_scr.dat", bytesOf("x"));
        // Back to the first folder before this one is removed.
        mt::CurrentFolder here;
        here.enter(folder.path());
        host.boxes.clear();
        Script e(host);
        EXPECT_FALSE(scriptFileExists(e, "bin\\ql5_scr.dat"));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, plat::cp932("プログラムに必要なファイルが見つかりません"));
        EXPECT_EQ(host.boxes[0].caption, "bin\\ql5_scr.dat");
        EXPECT_EQ(host.boxes[0].flags, plat::MB_ICONWARNING);
        EXPECT_TRUE(quitPosted());
    }
}

TEST_F(ScriptFileCheck, OtherAccessFailuresReturnFalseSilently) {
    game.writeBin("ql5_scr.dat", bytesOf("x"));
    Script& e = start();
    // A path through a file: not ENOENT but ENOTDIR.
    EXPECT_FALSE(scriptFileExists(e, "bin\\ql5_scr.dat\\inner"));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(quitPosted());
}

}  // namespace
