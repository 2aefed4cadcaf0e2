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

using PlaceholderMessages = TextTest;

TEST_F(PlaceholderMessages, TheTraceAndTheWindowShowTheNamesFilledIn) {
    fillBackground(rgb(40, 80, 120));
    e->playerName = plat::cp932("雪％２斗");
    show("％１と％１");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "雪ユキ斗と雪ユキ斗");
    expectLines({"雪ユキ斗と雪ユキ斗"});
}

}  // namespace
}  // namespace texttest
