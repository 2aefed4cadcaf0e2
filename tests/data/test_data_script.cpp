// Script files: loading under head names, the section index (twice at
// start-up), selection, region binding, and malformed markers.
#include "tests/data/EngineInFolder.h"

#include <cstring>

namespace {

using mt::Bytes;

const char kPath[] = "bin\\ql5_scr.dat";

class ScriptFile : public mt::EngineInFolder {
protected:
    // The script as the player reads it, from raw plain bytes (for texts
    // the tool would refuse).
    void writePlainScript(const std::string& plain) {
        game.writeBin("ql5_scr.dat", mt::scrambleBlock(Bytes(plain.begin(), plain.end())));
    }

    // Counts by head name over the whole table, so the result covers all loaded copies together:
    // two loads of a file with two sections give 4.
    size_t sectionRows(const Script& e) {
        size_t n = 0;
        for (const ScIndex& row : e.sectionTable) n += !row.headName.empty();
        return n;
    }

    // Text from a position up to the next 0x01 or zero byte.
    static std::string lineAt(ScriptPos p) { return std::string(p, std::strcspn(p, "\x01")); }
};

TEST_F(ScriptFile, StartUpLoadsTwiceAndLookupsFindTheFirstCopy) {
    ASSERT_TRUE(game.writeScript("opening\n[147]SCENE1\nfirst scene\n[147]SCENE2\nsecond scene\n"));
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    loadScriptFile(e, "MAINSCR", kPath);
    selectScript(e, "MAINSCR");

    const ScHead& first = e.headTable[0];
    const ScHead& second = e.headTable[1];
    EXPECT_EQ(first.name, "MAINSCRIPT");
    EXPECT_EQ(second.name, "MAINSCR");
    EXPECT_EQ(second.inUse, 1);
    EXPECT_EQ(first.cursor, first.text.get());

    // Execution starts at the first byte of the second copy.
    EXPECT_EQ(e.execState.curHead, "MAINSCR");
    // Both copies hold the same bytes, so addresses are compared: only they tell which copy was
    // selected.
    EXPECT_EQ(e.execState.scriptPos, second.text.get());
    EXPECT_EQ(e.execState.prevScriptPos, nullptr);

    // Every section twice, first copy first.
    ASSERT_EQ(sectionRows(e), 4u);
    EXPECT_EQ(e.sectionTable[0].sectionName, "SCENE1");
    EXPECT_EQ(e.sectionTable[2].sectionName, "SCENE1");
    EXPECT_EQ(e.sectionTable[2].headName, "MAINSCR");
    const ScIndex* scene2 = findSection(e, "SCENE2");
    ASSERT_NE(scene2, nullptr);
    // The lookup takes no head name and returns the first match. Though MAINSCR is selected,
    // SCENE2 resolves to row 1, in the text of MAINSCRIPT, and not to row 3.
    EXPECT_EQ(scene2, &e.sectionTable[1]);
    EXPECT_EQ(scene2->headName, "MAINSCRIPT");
    EXPECT_EQ(scriptTextEnd(e, scene2->textPos), first.text.get() + first.textSize);
    EXPECT_EQ(lineAt(scene2->textPos), "second scene");
    EXPECT_EQ(findSection(e, "scene2"), nullptr);
}

TEST_F(ScriptFile, SelectScriptNeverChoosesRowZeroOrAnUnknownName) {
    ASSERT_TRUE(game.writeScript("text\n"));
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    e.execState.curHead = "BEFORE";
    // A local array lies in no loaded text, so if both positions still equal its address
    // afterwards, selectScript has not written them.
    const char marker[] = "x";
    e.execState.scriptPos = marker;
    e.execState.prevScriptPos = marker;

    // MAINSCRIPT is loaded, but as the first load it sits in row 0, which the selection passes
    // over; the call has the same outcome as an unknown name.
    selectScript(e, "MAINSCRIPT");
    selectScript(e, "NEVERLOADED");
    EXPECT_EQ(e.execState.curHead, "BEFORE");
    EXPECT_EQ(e.execState.scriptPos, marker);
    EXPECT_EQ(e.execState.prevScriptPos, marker);
}

TEST_F(ScriptFile, TextIsDescrambledWholeWithTenZeroBytesAfterIt) {
    // An odd length: the last byte is inverted, not swapped.
    const std::string plain = "odd\x01length!";
    // Guards the sample itself: 3 + 1 + 7 = 11 bytes. An even length would leave the case of the
    // single last byte untested.
    ASSERT_EQ(plain.size() % 2, 1u);
    writePlainScript(plain);
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    const ScHead& head = e.headTable[0];
    ASSERT_TRUE(head.text);
    // The size includes the zero bytes: 11 + 10 = 21, so the loop below checks indices 11 to 20.
    EXPECT_EQ(head.textSize, plain.size() + 10);
    EXPECT_EQ(std::string(head.text.get(), plain.size()), plain);
    for (size_t i = plain.size(); i < head.textSize; ++i) EXPECT_EQ(head.text[i], 0) << i;
    EXPECT_EQ(sectionRows(e), 0u);
    EXPECT_EQ(e.scriptLoadStream.size(), 0u);
}

TEST_F(ScriptFile, MarkersAreFoundByPlainByteSearch) {
    // Inside message text, with ';' in the name, and directly after a
    // double-byte character.
    ASSERT_TRUE(game.writeScript("こんにちは[147]INLINE\nrest\n[147]a;b\nsemi\n表[147]AFTER\nend"));
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    ASSERT_NE(findSection(e, "INLINE"), nullptr);
    EXPECT_EQ(lineAt(findSection(e, "INLINE")->textPos), "rest");
    ASSERT_NE(findSection(e, "a;b"), nullptr);
    EXPECT_EQ(lineAt(findSection(e, "a;b")->textPos), "semi");
    ASSERT_NE(findSection(e, "AFTER"), nullptr);
    EXPECT_EQ(lineAt(findSection(e, "AFTER")->textPos), "end");
}

TEST_F(ScriptFile, MalformedMarkersAreClippedInBounds) {
    const std::string longName(60, 'L');
    ASSERT_TRUE(game.writeScript("[147]" + longName + "\nafter long\n[147]UNCLOSED"));
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    const ScHead& head = e.headTable[0];
    // Takes off the ten zero bytes counted in textSize, which leaves the address just past the
    // last byte of the text proper.
    const char* textEnd = head.text.get() + head.textSize - 10;

    ASSERT_EQ(sectionRows(e), 2u);
    // A name over 51 bytes keeps its first 51; the section starts after 0x01.
    EXPECT_EQ(e.sectionTable[0].sectionName, std::string(51, 'L'));
    // The 60 - 51 = 9 bytes cut from the name are skipped too; they do not turn up at the start of
    // the section.
    EXPECT_EQ(lineAt(e.sectionTable[0].textPos), "after long");
    // A name not closed before the end of the text: the rest is the name and
    // the section starts at the end of the text.
    EXPECT_EQ(e.sectionTable[1].sectionName, "UNCLOSED");
    EXPECT_EQ(e.sectionTable[1].textPos, textEnd);
    EXPECT_EQ(*e.sectionTable[1].textPos, '\0');
}

TEST_F(ScriptFile, ZeroByteEndsTheTextForTheIndex) {
    // The length is given because a string built from the bare literal would stop at the embedded
    // zero. The 30 bytes reach past HIDDEN and its closing 0x01, so only the zero can keep that
    // marker out of the index.
    writePlainScript(std::string("[147]SEEN\x01text\0[147]HIDDEN\x01more", 30));
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    EXPECT_NE(findSection(e, "SEEN"), nullptr);
    EXPECT_EQ(findSection(e, "HIDDEN"), nullptr);
}

TEST_F(ScriptFile, SectionRowsRunOutAtAHundred) {
    std::string source;
    for (int i = 0; i < 60; ++i) source += "[147]S" + std::to_string(i) + "\nline\n";
    ASSERT_TRUE(game.writeScript(source));
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    loadScriptFile(e, "MAINSCR", kPath);
    // Two loads ask for 120 rows: the first takes 0 to 59, the second 60 to 99, and its other 20
    // markers are dropped.
    EXPECT_EQ(sectionRows(e), 100u);
    // The second copy got the 40 rows left: S0 to S39.
    EXPECT_EQ(e.sectionTable[99].sectionName, "S39");
    EXPECT_EQ(e.sectionTable[99].headName, "MAINSCR");
    EXPECT_EQ(findSection(e, "S59")->headName, "MAINSCRIPT");
}

TEST_F(ScriptFile, EleventhLoadFindsNoRow) {
    ASSERT_TRUE(game.writeScript("[147]X\ntext\n"));
    Script& e = start();
    // Names run from H0 to H10: ten fill the head table and the last finds it full.
    for (int i = 0; i < 11; ++i) loadScriptFile(e, "H" + std::to_string(i), kPath);
    EXPECT_EQ(e.headTable[9].name, "H9");
    for (const ScHead& h : e.headTable) EXPECT_NE(h.name, "H10");
    EXPECT_EQ(sectionRows(e), 10u);
}

TEST_F(ScriptFile, MissingFileLoadsNothing) {
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    EXPECT_EQ(e.headTable[0].inUse, 0);
    // A free head row carries the name "0", not an empty one.
    EXPECT_EQ(e.headTable[0].name, "0");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, kPath);
}

TEST_F(ScriptFile, TextEndIsFoundOnlyForPositionsInsideALoadedText) {
    ASSERT_TRUE(game.writeScript("abc"));
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    loadScriptFile(e, "MAINSCR", kPath);
    for (const ScHead* h : {&e.headTable[0], &e.headTable[1]}) {
        const char* end = h->text.get() + h->textSize;
        EXPECT_EQ(scriptTextEnd(e, h->text.get()), end);
        EXPECT_EQ(scriptTextEnd(e, end - 1), end);
        // The end itself still counts as inside, so a position that has run to the end of a text
        // can be traced back to it.
        EXPECT_EQ(scriptTextEnd(e, end), end);
    }
    const char elsewhere[4] = {};
    EXPECT_EQ(scriptTextEnd(e, elsewhere), nullptr);
    EXPECT_EQ(scriptTextEnd(e, nullptr), nullptr);
}

TEST_F(ScriptFile, BindRegionSectionsSetsNamedPositionsOnEveryRowOfTheName) {
    ASSERT_TRUE(game.writeScript("[147]CLICK\nc\n[147]HOVER\nh\n[147]SPARE\ns\n"));
    Script& e = start();
    loadScriptFile(e, "MAINSCRIPT", kPath);
    const char old[] = "old";
    // Rows 3 and 7 share the name. Their hover position is filled in beforehand so that a call
    // that leaves it alone can be told from one that clears it.
    for (int i : {3, 7}) {
        e.rgnTable[i].name = "btn";
        e.rgnTable[i].hoverScript = old;
    }
    // Rows are matched by name alone, so this one must be bound though it is not in use.
    e.rgnTable[7].inUse = false;
    e.rgnTable[5].name = "other";

    // "0" stands for no section: the hover position stays as it was.
    bindRegionSections(e, "btn", "CLICK", "0", "SPARE");
    for (int i : {3, 7}) {
        EXPECT_EQ(e.rgnTable[i].clickScript, findSection(e, "CLICK")->textPos) << i;
        EXPECT_EQ(e.rgnTable[i].hoverScript, old) << i;
        EXPECT_EQ(e.rgnTable[i].spareScript, findSection(e, "SPARE")->textPos) << i;
    }
    EXPECT_EQ(e.rgnTable[5].clickScript, nullptr);

    // A section that does not exist changes nothing either.
    bindRegionSections(e, "btn", "NOSUCH", "HOVER", "NOSUCH");
    // Each of the three names is handled by itself: the unknown click section keeps the old
    // position while HOVER is bound in the same call.
    EXPECT_EQ(e.rgnTable[3].clickScript, findSection(e, "CLICK")->textPos);
    EXPECT_EQ(e.rgnTable[3].hoverScript, findSection(e, "HOVER")->textPos);
}

}  // namespace
