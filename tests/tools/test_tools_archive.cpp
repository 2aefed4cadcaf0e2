// morvith-tool pack, unpack and list: round trips, reproducible output,
// archives written by hand, and refusals that leave no output behind.
#include "tests/tools/ToolRun.h"

#include <optional>

namespace {

using mt::appendLe32;
using mt::Bytes;
using mt::bytesOf;
using mt::scrambleBlock;

// This adds the check for leftovers to the temporary folder. It looks at one level, for names
// containing ".tmp-", and is called after successes and refusals alike.
class ArchiveTool : public mt::ToolTest {
protected:
    // No temporary files or folders left beside the outputs.
    void expectNoLeftovers(const std::string& relative = "") {
        for (const std::string& name : namesIn(relative)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
};

// One directory entry with nothing checked, so that entries the tool must refuse can be written
// too. The offset counts from the start of the data area, not of the file.
struct RawEntry {
    std::string name;  // bytes as stored
    uint32_t size;
    uint32_t offset;
};

// An archive written from the format's description: D, the scrambled
// directory (plus `trailing` bytes), then the data area as given.
Bytes handArchive(const std::vector<RawEntry>& entries, const Bytes& dataArea, const std::string& trailing = "",
                  std::optional<uint32_t> d = std::nullopt) {
    // An entry is the name, a comma and two 32-bit numbers, so it takes the name's length plus 9
    // bytes. The byte positions expected in the refusal tests follow from this and the 4 bytes of
    // D before the directory.
    Bytes dir;
    for (const RawEntry& e : entries) {
        dir.insert(dir.end(), e.name.begin(), e.name.end());
        dir.push_back(',');
        appendLe32(dir, e.size);
        appendLe32(dir, e.offset);
    }
    dir.insert(dir.end(), trailing.begin(), trailing.end());
    Bytes out;
    // Without an explicit d the true length is written, trailing bytes included; passing d makes a
    // header that lies about it.
    appendLe32(out, d.value_or(static_cast<uint32_t>(dir.size())));
    // The directory is scrambled as one block, so swapped pairs may cross from one entry into the
    // next. The members in dataArea are scrambled one by one by the callers.
    const Bytes s = scrambleBlock(dir);
    out.insert(out.end(), s.begin(), s.end());
    out.insert(out.end(), dataArea.begin(), dataArea.end());
    return out;
}

TEST_F(ArchiveTool, PackWritesTheFormatByteForByte) {
    write("in/x", "abc");
    ASSERT_EQ(tool({"pack", at("in"), at("out.dat")}).status, 0);
    // D is 10: one name byte, the comma and 8 number bytes. The directory starts 78 2C 03 00,
    // which swaps to 2C 78 00 03 and inverts to D3 87 FF FC. The data 61 62 63 ends as 9D 9E 9C,
    // its odd last byte inverted but not moved.
    const Bytes expected = {0x0A, 0x00, 0x00, 0x00, 0xD3, 0x87, 0xFF, 0xFC, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x9D, 0x9E, 0x9C};
    EXPECT_EQ(read("out.dat"), expected);
}

TEST_F(ArchiveTool, PackUnpackPackRoundTripsExactly) {
    Bytes allBytes;
    // All 256 byte values pass through, so a byte that was treated specially on the way would
    // show.
    for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<uint8_t>(i));
    write("in/all.bin", allBytes);
    write("in/empty.dat", "");
    // Three bytes leave one without a partner to swap with; the empty file next to it checks a
    // member that takes no data at all.
    write("in/odd.txt", "odd");
    // The name is UTF-8 on disk and CP932 in the archive, so it is converted on packing and back
    // on unpacking.
    write("in/背景.bmp", "japanese name");
    write("in/sub/ignored.bmp", "not a member");
    ASSERT_EQ(tool({"pack", at("in"), at("a.dat")}).status, 0);

    const mt::ProcessResult unpacked = tool({"unpack", at("a.dat"), at("out")});
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    EXPECT_EQ(namesIn("out"), (std::set<std::string>{"all.bin", "empty.dat", "odd.txt", "背景.bmp"}));
    EXPECT_EQ(read("out/all.bin"), allBytes);
    EXPECT_EQ(read("out/empty.dat"), Bytes{});
    EXPECT_EQ(read("out/odd.txt"), bytesOf("odd"));
    EXPECT_EQ(read("out/背景.bmp"), bytesOf("japanese name"));

    ASSERT_EQ(tool({"pack", at("out"), at("b.dat")}).status, 0);
    // Equal archives from the original folder and the unpacked one show that nothing but names and
    // contents goes in: no file times and no folder order.
    EXPECT_EQ(read("a.dat"), read("b.dat"));
    expectNoLeftovers();
}

TEST_F(ArchiveTool, PackOrdersByNameBytesWhateverTheFolderOrder) {
    const std::vector<std::string> names = {"b", "~", "a", "B", "_"};
    for (size_t i = 0; i < names.size(); ++i) write("one/" + names[i], names[i] + names[i]);
    // The index is tested before it is lowered, so this loop runs from the last name to the first
    // and stops without the unsigned counter wrapping round.
    for (size_t i = names.size(); i-- > 0;) write("two/" + names[i], names[i] + names[i]);
    ASSERT_EQ(tool({"pack", at("one"), at("one.dat")}).status, 0);
    ASSERT_EQ(tool({"pack", at("two"), at("two.dat")}).status, 0);
    EXPECT_EQ(read("one.dat"), read("two.dat"));

    const mt::ProcessResult listed = tool({"list", at("one.dat")});
    ASSERT_EQ(listed.status, 0);
    // The order is that of the byte values: B (42), _ (5F), a (61), b (62), ~ (7E). Each file
    // holds its name twice, 2 bytes, so the offsets go up in twos.
    EXPECT_EQ(listed.output, "B\t2\t0\n_\t2\t2\na\t2\t4\nb\t2\t6\n~\t2\t8\n");
}

TEST_F(ArchiveTool, ListAndUnpackReadAnArchiveWrittenElsewhere) {
    // Directory order not sorted, a gap and shared data, an empty member,
    // and two ignored bytes after the last entry.
    Bytes data;
    for (const std::string& s : {std::string("HELLO"), std::string("gap!"), std::string("12345678")}) {
        // Each piece is scrambled alone, as members are. HELLO takes bytes 0-4, the unused gap 5-8
        // and the digits 9-16, so the data area is 17 bytes long.
        const Bytes part = scrambleBlock(bytesOf(s));
        data.insert(data.end(), part.begin(), part.end());
    }
    // Two entries share the bytes at offset 0, and "none" starts at 17, exactly the end of the
    // data, which is allowed for size 0. The escaped name is 背景 in CP932.
    const std::vector<RawEntry> entries = {
        {"zeta.bmp", 8, 9}, {"alpha.bmp", 5, 0}, {"none", 0, 17}, {"\x94\x77\x8C\x69.bmp", 5, 0}};
    write("hand.dat", handArchive(entries, data, "xy"));

    const mt::ProcessResult listed = tool({"list", at("hand.dat")});
    ASSERT_EQ(listed.status, 0) << listed.output;
    // list keeps the order of the directory and does not sort it; the two trailing bytes, which
    // hold no comma, add no line.
    EXPECT_EQ(listed.output, "zeta.bmp\t8\t9\nalpha.bmp\t5\t0\nnone\t0\t17\n背景.bmp\t5\t0\n");

    const mt::ProcessResult unpacked = tool({"unpack", at("hand.dat"), at("out")});
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    EXPECT_EQ(read("out/zeta.bmp"), bytesOf("12345678"));
    EXPECT_EQ(read("out/alpha.bmp"), bytesOf("HELLO"));
    EXPECT_EQ(read("out/背景.bmp"), bytesOf("HELLO"));
    EXPECT_EQ(read("out/none"), Bytes{});
}

TEST_F(ArchiveTool, UnpackIntoAnEmptyFolderWorksButNotIntoOneWithFiles) {
    write("in/a", "a");
    ASSERT_EQ(tool({"pack", at("in"), at("a.dat")}).status, 0);
    // An existing folder is accepted as the target as long as it is empty.
    std::filesystem::create_directories(dir / "empty");
    EXPECT_EQ(tool({"unpack", at("a.dat"), at("empty")}).status, 0);
    EXPECT_EQ(read("empty/a"), bytesOf("a"));

    write("full/keep", "keep");
    const mt::ProcessResult r = tool({"unpack", at("a.dat"), at("full")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(at("full")), std::string::npos) << r.output;
    // The refusal comes before anything is written: the file already there is still the only
    // entry.
    EXPECT_EQ(namesIn("full"), std::set<std::string>{"keep"});
    expectNoLeftovers();
}

TEST_F(ArchiveTool, BadArchivesAreRefusedWithPositionAndReason) {
    const Bytes okData = scrambleBlock(bytesOf("data"));
    struct Case {
        const char* what;
        Bytes file;
        std::string expected;  // "byte N: reason..."
    };
    // The byte numbers are positions in the file. The first entry starts at 4, after D, and with a
    // one-letter name the next starts at 4 + 1 + 9 = 14. The member b is refused because offset 1
    // plus size 4 makes 5, past the 4 bytes of data.
    const std::vector<Case> cases = {
        {"too short", {0x01, 0x00}, "byte 0: file of 2 bytes has no directory length"},
        {"directory past the end", handArchive({{"a", 4, 0}}, okData, "", 500), "byte 0: directory length 500 runs past"},
        {"entry past the directory", handArchive({{"a", 4, 0}}, okData, "b,\x04"), "byte 14: directory entry runs past"},
        {"name of 100 bytes", handArchive({{std::string(100, 'n'), 4, 0}}, okData), "byte 4: member name of 100 bytes or more"},
        {"empty name", handArchive({{"", 4, 0}}, okData), "byte 4: empty member name"},
        {"control byte in name", handArchive({{"a\tb", 4, 0}}, okData), "byte 4: member name contains the control byte 0x09"},
        {"name not CP932", handArchive({{"a\x80", 4, 0}}, okData), "byte 4: member name byte 1 (0x80)"},
        {"member past the end", handArchive({{"a", 4, 0}, {"b", 4, 1}}, okData), "byte 14: member b (offset 1, size 4) runs past"},
        {"offset near 4 GiB", handArchive({{"a", 4, 0xFFFFFFF0u}}, okData), "byte 4: member a (offset 4294967280, size 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("bad.dat", c.file);
        for (const char* command : {"list", "unpack"}) {
            SCOPED_TRACE(command);
            std::vector<std::string> args = {command, at("bad.dat")};
            // unpack needs a target folder as its second path, while list takes the archive alone;
            // both must give the same reason.
            if (std::string(command) == "unpack") args.push_back(at("out"));
            const mt::ProcessResult r = tool(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.output.find(at("bad.dat") + ": " + c.expected), std::string::npos) << r.output;
        }
        // All the cases name the same target, so one that created the folder would be noticed here
        // at once.
        EXPECT_FALSE(std::filesystem::exists(dir / "out"));
        expectNoLeftovers();
    }
}

TEST_F(ArchiveTool, UnpackRefusesNamesAFolderCannotHold) {
    const Bytes data = scrambleBlock(bytesOf("data"));
    struct Case {
        const char* what;
        std::vector<RawEntry> entries;
        std::string expected;
    };
    // These directories are well formed and fail only as file names. The duplicate is reported at
    // its second entry: 4 + 5 name bytes + 9 = 18.
    const std::vector<Case> cases = {
        {"duplicate", {{"a.bmp", 4, 0}, {"a.bmp", 4, 0}}, "byte 18: member a.bmp repeats an earlier name"},
        {"slash", {{"dir/a.bmp", 4, 0}}, "byte 4: member dir/a.bmp cannot be a file name"},
        {"dot dot", {{"..", 4, 0}}, "byte 4: member .. cannot be a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("odd.dat", handArchive(c.entries, data));
        const mt::ProcessResult r = tool({"unpack", at("odd.dat"), at("out")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "out"));
        // list shows them as they are.
        EXPECT_EQ(tool({"list", at("odd.dat")}).status, 0);
    }
}

TEST_F(ArchiveTool, PackRefusesFilesThatCannotBeMembersAndKeepsTheOldOutput) {
    struct Case {
        const char* what;
        std::string fileName;
        std::string expected;
    };
    // Byte positions in a name count from 0, so the bad byte after "bad" is byte 3. The yen sign
    // U+00A5 can be stored, as 5C, but that code reads back as another character, so the file
    // would not unpack under its own name.
    const std::vector<Case> cases = {
        {"comma", "a,b.bmp", "member name contains ','"},
        {"100 bytes", std::string(100, 'n'), "member name of 100 bytes (at most 99)"},
        {"control character", "tab\there", "control byte 0x09"},
        {"not UTF-8", "bad\xFF.bmp", "byte 3 of the file name is not UTF-8"},
        {"no CP932 code", "sushi\xF0\x9F\x8D\xA3.bmp", "byte 5 of the file name is not UTF-8 that CP932 can hold"},
        {"one-way code", "yen\xC2\xA5.bmp", "reads back as another character"},
    };
    // An earlier output is put in place to show that a refused pack leaves it as it was.
    write("out.dat", "previous archive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, so that one bad file at a time is the cause of the
        // refusal.
        std::filesystem::remove_all(dir / "in");
        // A good file lies beside the bad one: one unusable name refuses the whole archive rather
        // than being left out.
        write("in/good.bmp", "good");
        write("in/" + c.fileName, "bad");
        const mt::ProcessResult r = tool({"pack", at("in"), at("out.dat")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(at("in/" + c.fileName) + ": "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_EQ(read("out.dat"), bytesOf("previous archive"));
        expectNoLeftovers();
    }
}

TEST_F(ArchiveTool, PackRefusesMoreMembersThanThePlayerReads) {
    // The files are f0 to f600, 601 in all. Removing the last one leaves 600, which must pack, so
    // the two halves pin the limit from both sides.
    for (int i = 0; i < 601; ++i) write("in/f" + std::to_string(i), "");
    const mt::ProcessResult r = tool({"pack", at("in"), at("out.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("601 files"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dat"));

    std::filesystem::remove(dir / "in/f600");
    EXPECT_EQ(tool({"pack", at("in"), at("out.dat")}).status, 0);
}

TEST_F(ArchiveTool, PackDoesNotTakeItsOwnEarlierOutput) {
    write("in/a.bmp", "a");
    ASSERT_EQ(tool({"pack", at("in"), at("in/arc.dat")}).status, 0);
    const Bytes first = read("in/arc.dat");
    // On the second run the output of the first lies in the folder being packed. It must be left
    // out as a member, or the archive would contain itself and differ from the first.
    ASSERT_EQ(tool({"pack", at("in"), at("in/arc.dat")}).status, 0);
    EXPECT_EQ(read("in/arc.dat"), first);
}

TEST_F(ArchiveTool, WrongUsageIsStatusTwo) {
    // Status 2 is for a command line that cannot be understood, while inputs that are refused give
    // 1. For missing files the last two checks ask just for a failure and leave the number open.
    EXPECT_EQ(tool({}).status, 2);
    EXPECT_EQ(tool({"frobnicate"}).status, 2);
    EXPECT_EQ(tool({"pack", at("x")}).status, 2);
    EXPECT_EQ(tool({"list"}).status, 2);
    EXPECT_EQ(tool({"lint"}).status, 2);
    EXPECT_EQ(tool({"check"}).status, 2);
    EXPECT_EQ(tool({"compile", at("a.txt")}).status, 2);
    const mt::ProcessResult help = tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("NAME<TAB>SIZE<TAB>OFFSET"), std::string::npos);
    EXPECT_NE(tool({"pack", at("missing"), at("o.dat")}).status, 0);
    EXPECT_NE(tool({"list", at("missing.dat")}).status, 0);
}

}  // namespace
