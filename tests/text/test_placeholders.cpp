// The hero's names filled into messages: "％１" name, "％２" nickname,
// "％３" reading, replaced in that order.
#include "tests/text/TextFixture.h"
#include "text/MessageParts.h"

namespace texttest {
namespace {

struct Case {
    const char* text;
    const char* name;
    const char* nick;
    const char* reading;
    const char* shown;
};

TEST(Placeholders, AreReplacedInOrderAndNeverLoop) {
    const Case cases[] = {
        {"こんにちは。", "雪斗", "ユキ", "ゆきと", "こんにちは。"},
        {"％１", "雪斗", "ユキ", "ゆきと", "雪斗"},
        {"％１％１", "雪斗", "ユキ", "ゆきと", "雪斗雪斗"},
        {"「％２」と％１は呼んだ。読みは％３。", "雪斗", "ユキ", "ゆきと", "「ユキ」と雪斗は呼んだ。読みはゆきと。"},
        // A later placeholder sees what an earlier one inserted; an earlier one does not.
        {"％１", "雪％２斗", "ユキ", "ゆきと", "雪ユキ斗"},
        {"％２", "雪斗", "ユ％１キ", "ゆきと", "ユ％１キ"},
        {"％１と％３", "％３", "ユキ", "ゆきと", "ゆきととゆきと"},
        // A name holding its own placeholder is inserted once.
        {"％１！％１", "Ａ％１Ｂ", "ユキ", "ゆきと", "Ａ％１Ｂ！Ａ％１Ｂ"},
        {"％２", "雪斗", "％２％２", "ゆきと", "％２％２"},
        {"％３％３", "雪斗", "ユキ", "％３", "％３％３"},
        // An empty name removes the placeholder.
        {"［％１］", "", "ユキ", "ゆきと", "［］"},
        // A half placeholder stays as it is.
        {"％", "雪斗", "ユキ", "ゆきと", "％"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::cp932ToUtf8(fillPlaceholders(plat::cp932(c.text), plat::cp932(c.name), plat::cp932(c.nick),
                                                      plat::cp932(c.reading))),
                  c.shown)
            << c.text;
    }
}

// Names that nest: a name of 74 "％２", a nickname of 74 "％３", then a
// message of 74 "％１" fills in 74 x 74 x 74 readings.
struct NestedNames {
    std::string name, nick, message;
    std::string reading = plat::cp932("ゆきと");
    NestedNames() {
        for (int i = 0; i < 74; ++i) {
            name += plat::cp932("％２");
            nick += plat::cp932("％３");
            message += plat::cp932("％１");
        }
    }
};

TEST(Placeholders, NestedNamesFillMegabytesExactly) {
    const NestedNames n;
    const std::string filled = fillPlaceholders(n.message, n.name, n.nick, n.reading);
    ASSERT_EQ(filled.size(), 74u * 74u * 74u * n.reading.size());
    EXPECT_EQ(filled.substr(0, 6), n.reading);
    EXPECT_EQ(filled.substr(filled.size() - 6), n.reading);
    // Every reading in place, none cut or shifted.
    size_t wrong = 0;
    for (size_t i = 0; i < filled.size(); i += 6) wrong += filled.compare(i, 6, n.reading) != 0;
    EXPECT_EQ(wrong, 0u);
}

using PlaceholderMessages = TextTest;

TEST_F(PlaceholderMessages, TheTraceAndTheWindowShowTheNamesFilledIn) {
    fillBackground(rgb(40, 80, 120));
    e->playerName = plat::cp932("雪％２斗");
    show("％１と％１");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "雪ユキ斗と雪ユキ斗");
    expectLines({"雪ユキ斗と雪ユキ斗"});
}

TEST_F(PlaceholderMessages, AMessageOfMegabytesShowsItsFirstThreeLines) {
    fillBackground(rgb(40, 80, 120));
    const NestedNames n;
    e->playerName = n.name;
    e->playerNick = n.nick;
    e->playerReading = n.reading;
    displayMessage(*e, n.message);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].size(), 74u * 74u * 74u * std::string("ゆきと").size());
    const Picture shown = e->backBuffer;
    const int cursorX = e->cursorX, cursorY = e->cursorY;

    // The same three lines as a message that is merely longer than they are.
    std::string longer;
    for (int i = 0; i < 60; ++i) longer += "ゆきと";
    show(longer);
    EXPECT_EQ(e->cursorX, cursorX);
    EXPECT_EQ(e->cursorY, cursorY);
    int differing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) differing += shown.pixel(x, y) != e->backBuffer.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(PlaceholderMessages, InvisibleNamesOfMegabytesStillEndAfterThreeLines) {
    // Line feeds and carriage returns (a raw script can hold them in a name)
    // have no width: a line of them never reaches 632 pixels. Each line then
    // ends after 1024 bytes instead of taking in the whole message of 1.6 MB
    // (measured again at every step, that would never finish).
    const std::string invisible(299, '\r');
    ASSERT_EQ(e->textWindowCanvas.textWidth(invisible), 0);
    fillBackground(rgb(40, 80, 120));
    const NestedNames n;
    e->playerName = n.name;
    e->playerNick = invisible;
    displayMessage(*e, n.message);
    ASSERT_EQ(messages().size(), 1u);
    // The indicator after the third line, at its start (the line has no width).
    EXPECT_EQ(e->cursorX, kWindowX + 24);
    EXPECT_EQ(e->cursorY, kWindowY + 50 + 24);
}

}  // namespace
}  // namespace texttest
