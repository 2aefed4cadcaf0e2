// morvith-tool compile and decompile: exact round trips, agreement with an
// outside CP932 conversion, and refusals that name the place and leave no
// output behind.
#include "tests/tools/ToolRun.h"

namespace {

using mt::Bytes;
using mt::bytesOf;
using mt::scrambleBlock;

const std::string kProse = "/jtext/miyazawa_chumonno_oi_ryoriten.utf8.txt";
const std::string kProseCp932 = "/jtext/miyazawa_chumonno_oi_ryoriten.cp932-crlf.txt";

class ScriptTool : public mt::ToolTest {
protected:
    void expectNoLeftovers() {
        for (const std::string& name : namesIn()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }

    // compile, expecting success; the script file's bytes.
    Bytes compiled(const std::string& source) {
        write("src.txt", source);
        // A failed status is recorded with EXPECT, so the helper still goes on to read out.scr;
        // the tool's own output is attached to the failure to show the cause.
        const mt::ProcessResult r = tool({"compile", at("src.txt"), at("out.scr")});
        EXPECT_EQ(r.status, 0) << r.output;
        return read("out.scr");
    }
    // decompile, expecting success; the source text.
    std::string decompiled(const Bytes& script) {
        write("in.scr", script);
        const mt::ProcessResult r = tool({"decompile", at("in.scr"), at("out.txt")});
        EXPECT_EQ(r.status, 0) << r.output;
        const Bytes text = read("out.txt");
        return std::string(text.begin(), text.end());
    }
};

TEST_F(ScriptTool, ProseCompilesToWhatAnOutsideConverterWrites) {
    const Bytes utf8 = readPath(mt::testDataDir() + kProse);
    const Bytes cp932 = readPath(mt::testDataDir() + kProseCp932);
    // Two empty files would compare equal all the way down and prove nothing, so the test stops
    // here in that case.
    ASSERT_FALSE(utf8.empty());
    ASSERT_FALSE(cp932.empty());

    // The outside file has CR LF line ends; the script has 0x01.
    Bytes expected;
    // Builds the plain script from the outside bytes: 61 0D 0A 62 becomes 61 01 62. Going byte by
    // byte is enough because the second byte of a CP932 pair is never 0D or 0A. A CR without LF is
    // copied as it stands, and the i + 1 check keeps a final CR from reading past the end.
    for (size_t i = 0; i < cp932.size(); ++i) {
        if (cp932[i] == '\r' && i + 1 < cp932.size() && cp932[i + 1] == '\n') {
            expected.push_back(0x01);
            ++i;
        } else {
            expected.push_back(cp932[i]);
        }
    }
    // Scrambling comes last, since the line ends can only be recognised in the plain bytes.
    expected = scrambleBlock(expected);

    const std::string source(utf8.begin(), utf8.end());
    EXPECT_EQ(compiled(source), expected);
    EXPECT_EQ(decompiled(expected), source);

    // The same text with CR LF line ends compiles to the same script.
    std::string crlf;
    for (char c : source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(compiled(crlf), expected);
}

TEST_F(ScriptTool, SmallTextsRoundTripBothWays) {
    struct Case {
        std::string source;
        // Script bytes before scrambling, with 0x01 for each line end.
        std::string plainScript;
    };
    // No line end is added to a text that lacks one ("a" stays "a"). 表 is 95 5C, so its second
    // byte equals a backslash, and the row ends in a real one to show that the two are kept apart.
    // The literal before "cd" is split because a hex escape would otherwise swallow the c and d as
    // further digits.
    const std::vector<Case> cases = {
        {"", ""},
        {"\n", "\x01"},
        {"a", "a"},
        {"ab\n\ncd\n", "ab\x01\x01" "cd\x01"},
        {"[147]START\n表示~\\", "[147]START\x01\x95\x5C\x8E\xA6~\\"},
        {"①㈱≒ｱ\t", "\x87\x40\x87\x8A\x81\xE0\xB1\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Bytes script = compiled(c.source);
        EXPECT_EQ(script, scrambleBlock(bytesOf(c.plainScript)));
        EXPECT_EQ(decompiled(script), c.source);
    }
}

TEST_F(ScriptTool, CompileRefusesWhatTheScriptCannotHold) {
    struct Case {
        const char* what;
        std::string source;
        std::string expected;  // ":LINE:COLUMN: reason"
    };
    // Columns count characters, not bytes: あい takes six bytes in UTF-8, yet the next character is
    // at column 3. A broken sequence is reported where it starts. The NUL row passes its length,
    // 6, because a string built from the bare literal would end at the NUL. U+0001 is refused
    // since that byte means a line end in the script.
    const std::vector<Case> cases = {
        {"character without CP932 code", "ok\nあい🍣う\n", ":2:3: character U+1F363 has no CP932 code"},
        {"no-break space", "a\xC2\xA0", ":1:2: character U+00A0 has no CP932 code"},
        {"invalid UTF-8", "abc\n\xFF", ":2:1: invalid UTF-8"},
        {"truncated UTF-8", "x\xE3\x81", ":1:2: invalid UTF-8"},
        {"NUL", std::string("a\nbc\0d", 6), ":2:3: NUL character"},
        {"U+0001", "a\x01", ":1:2: U+0001 character"},
        {"lone CR", "line\rmore\n", ":1:5: carriage return not followed by a line feed"},
        {"CR at the very end", "line\r", ":1:5: carriage return"},
        {"byte-order mark", "\xEF\xBB\xBFtext", ":1:1: byte-order mark"},
    };
    // Written once, before the loop, so each refusal must leave the existing output as it was.
    write("out.scr", "previous script");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("src.txt", c.source);
        const mt::ProcessResult r = tool({"compile", at("src.txt"), at("out.scr")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(at("src.txt") + c.expected), std::string::npos) << r.output;
        EXPECT_EQ(read("out.scr"), bytesOf("previous script"));
        expectNoLeftovers();
    }
}

TEST_F(ScriptTool, CompileWarnsAboutCharactersThatComeBackAsOthers) {
    struct Case {
        std::string typed;     // UTF-8
        std::string code;      // its CP932 code
        std::string comesBack; // what decompile gives for that code
        const char* names;     // "'typed' (U+....) ... '...' (U+....)"
    };
    const std::vector<Case> cases = {
        {"¢", "\x81\x91", "￠", "'¢' (U+00A2) is compiled to CP932 81 91, which decompiles as '￠' (U+FFE0)"},
        {"£", "\x81\x92", "￡", "'£' (U+00A3) is compiled to CP932 81 92, which decompiles as '￡' (U+FFE1)"},
        {"¬", "\x81\xCA", "￢", "'¬' (U+00AC) is compiled to CP932 81 CA, which decompiles as '￢' (U+FFE2)"},
        {"¥", "\x5C", "\\", "'¥' (U+00A5) is compiled to CP932 5C, which decompiles as '\\' (U+005C)"},
        {"‾", "\x7E", "~", "'‾' (U+203E) is compiled to CP932 7E, which decompiles as '~' (U+007E)"},
        {"〜", "\x81\x60", "～", "'〜' (U+301C) is compiled to CP932 81 60, which decompiles as '～' (U+FF5E)"},
        {"—", "\x81\x5C", "―", "'—' (U+2014) is compiled to CP932 81 5C, which decompiles as '―' (U+2015)"},
        {"−", "\x81\x7C", "－", "'−' (U+2212) is compiled to CP932 81 7C, which decompiles as '－' (U+FF0D)"},
        {"‖", "\x81\x61", "∥", "'‖' (U+2016) is compiled to CP932 81 61, which decompiles as '∥' (U+2225)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Twice on the second line, once on the third: one warning at the
        // first place, with the count; the code is written every time.
        const std::string source = "ok\nあ" + c.typed + "い" + c.typed + "\n" + c.typed + "\n";
        write("src.txt", source);
        const mt::ProcessResult r = tool({"compile", at("src.txt"), at("out.scr")});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, at("src.txt") + ":2:2: warning: " + c.names + "; 3 times in the file\n");
        const std::string plain = "ok\x01\x82\xA0" + c.code + "\x82\xA2" + c.code + "\x01" + c.code + "\x01";
        EXPECT_EQ(read("out.scr"), scrambleBlock(bytesOf(plain)));
        EXPECT_EQ(decompiled(read("out.scr")), "ok\nあ" + c.comesBack + "い" + c.comesBack + "\n" + c.comesBack + "\n");
    }

    // --strict: the same report as an error, and no output.
    std::filesystem::remove(dir / "out.scr");
    write("src.txt", "x\n 〜〜\n");
    const mt::ProcessResult strict = tool({"compile", "--strict", at("src.txt"), at("out.scr")});
    EXPECT_EQ(strict.status, 1);
    // Index 5 is the 〜 row, so rows added or moved above it must be matched here.
    EXPECT_EQ(strict.output, at("src.txt") + ":2:2: error: " + cases[5].names + "; 2 times in the file\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.scr"));

    // Several characters: one warning each, in order of first appearance;
    // a text without them compiles silently.
    write("src.txt", "¥100〜¢\n¥\n");
    // ¥ is at column 1, 100 fills columns 2 to 4, then 〜 is at 5 and ¢ at 6. Only ¥ occurs twice.
    mt::ProcessResult r = tool({"compile", at("src.txt"), at("out.scr")});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find(":1:1: warning: '¥' (U+00A5)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("; 2 times in the file\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(":1:5: warning: '〜' (U+301C)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(":1:6: warning: '¢' (U+00A2) is compiled to CP932 81 91, which decompiles as '￠' (U+FFE0); once in the file\n"), std::string::npos) << r.output;
    EXPECT_LT(r.output.find("'¥'"), r.output.find("'〜'"));
    write("src.txt", "￠～\\~―－∥\n");
    r = tool({"compile", at("src.txt"), at("out.scr"), "--strict"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
}

TEST_F(ScriptTool, DecompileRefusesScriptsThatWouldNotComeBackUnchanged) {
    struct Case {
        const char* what;
        std::string plain;
        std::string expected;  // ":LINE:COLUMN: reason (byte N"
    };
    // The byte number counts from zero over the whole plain script, while line and column count
    // from one: in 82 A0 80 the bad byte is byte 2 but column 2, as the pair before it is one
    // character. A lead byte does not take the following 0x01 with it. 87 90 and 81 E0 both stand
    // for ≒, and compile writes 81 E0, so the first could not be restored.
    const std::vector<Case> cases = {
        {"zero byte", std::string("ab\x01" "c\0", 5), ":2:2: zero byte: the script's text ends here (byte 4"},
        {"LF byte", "a\nb", ":1:2: LF byte"},
        {"CR byte", "\x01\x01xy\r", ":3:3: CR byte (line ends are written as 0x01) (byte 4"},
        {"not a character", "\x82\xA0\x80", ":1:2: bytes 80 are not a CP932 character (byte 2"},
        {"undefined pair", "\x85\x40", ":1:1: bytes 85 40 are not a CP932 character"},
        {"lead byte at the end", "ok\x82", ":1:3: bytes 82 are not a CP932 character"},
        {"lead byte before a line end", "\x82\x01z", ":1:1: bytes 82 are not a CP932 character"},
        {"duplicate code", "\x87\x90", ":1:1: CP932 code 87 90 comes back from UTF-8 as 81 E0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("in.scr", scrambleBlock(bytesOf(c.plain)));
        const mt::ProcessResult r = tool({"decompile", at("in.scr"), at("out.txt")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(at("in.scr") + c.expected), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
        expectNoLeftovers();
    }
}

TEST_F(ScriptTool, UnreadableInputIsRefused) {
    EXPECT_EQ(tool({"compile", at("missing.txt"), at("out.scr")}).status, 1);
    EXPECT_EQ(tool({"decompile", at("missing.scr"), at("out.txt")}).status, 1);
    // A valid source, so that the output path is the only reason left to fail.
    write("src.txt", "fine");
    // The output's folder does not exist.
    const mt::ProcessResult r = tool({"compile", at("src.txt"), at("no/such/out.scr")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.output.empty());
}

}  // namespace
