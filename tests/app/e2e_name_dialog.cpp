// The name dialog end to end: opened from the popup menu and answered by the
// replay's `dialog` lines; the names show in the next message.
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace {

// Plays a one-story game headless and reads the stored names back from what is displayed: the
// second message is built from the placeholders ％１、％２、％３. A test hands its replay to play(), which
// writes the game, runs it, expects status 0 and sorts the run's events into an Outcome to
// compare.
struct Outcome {
    std::vector<std::string> messages, boxes, dialogs;  // dialogs: "field|field|field answer"
};

Outcome play(const std::string& replay) {
    mt::GameFolder game;
    EXPECT_TRUE(game.writeGame("はじめ\n％１、％２、％３\n"));
    const mt::HeadlessRun run = mt::runHeadless(game, replay);
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    Outcome out;
    for (const QJsonObject& o : run.events("message")) out.messages.push_back(o["text"].toString().toStdString());
    for (const QJsonObject& o : run.events("box"))
        out.boxes.push_back(o["text"].toString().toStdString() + "|" + o["caption"].toString().toStdString());
    // There is one event per opening, so the size of dialogs tells how often the dialog came up.
    for (const QJsonObject& o : run.events("dialog")) {
        std::string d;
        for (const auto& f : o["fields"].toArray()) d += f.toString().toStdString() + "|";
        out.dialogs.push_back(d + " " + o["answer"].toString().toStdString());
    }
    return out;
}

const std::string kRefusal = "全角で入力してください|Morvith";

TEST(NameDialogEndToEnd, NewNamesShowInTheNextMessage) {
    const Outcome o = play("menu rename\ndialog 太郎 タロ たろう ok\nclick 400 100\n");
    EXPECT_EQ(o.dialogs, std::vector<std::string>{"太郎|タロ|たろう| ok"});
    EXPECT_EQ(o.messages, (std::vector<std::string>{"はじめ", "太郎、タロ、たろう"}));
    EXPECT_TRUE(o.boxes.empty());
}

TEST(NameDialogEndToEnd, EmptyFieldsOpenItAgainWithTheStoredNames) {
    // A "-" leaves its field empty. With nothing filled in, ok does not end the dialog; one filled
    // field does, and the other two keep 雪斗 and ゆきと.
    const Outcome o = play("menu rename\ndialog - - - ok\ndialog - ハナ - ok\nclick 400 100\n");
    ASSERT_EQ(o.dialogs.size(), 2u);
    EXPECT_EQ(o.messages.back(), "雪斗、ハナ、ゆきと");
}

TEST(NameDialogEndToEnd, AHalfWidthNicknameIsRefusedOnce) {
    // One accepted field is enough to finish: 太郎 is stored although Taro is refused, so no second
    // `dialog` line is needed.
    const Outcome o = play("menu rename\ndialog 太郎 Taro - ok\nclick 400 100\n");
    EXPECT_EQ(o.boxes, std::vector<std::string>{kRefusal});
    EXPECT_EQ(o.dialogs.size(), 1u);
    EXPECT_EQ(o.messages.back(), "太郎、ユキ、ゆきと");
}

TEST(NameDialogEndToEnd, ThreeInvalidFieldsGiveThreeMessagesAndTheDialogAgain) {
    // No field is accepted here, so the dialog comes back and the second `dialog` line has to
    // cancel it.
    const Outcome o = play("menu rename\ndialog A ｱ 1 ok\ndialog - - - cancel\nclick 400 100\n");
    EXPECT_EQ(o.boxes, (std::vector<std::string>{kRefusal, kRefusal, kRefusal}));
    EXPECT_EQ(o.dialogs.size(), 2u);
    EXPECT_EQ(o.messages.back(), "雪斗、ユキ、ゆきと");
}

TEST(NameDialogEndToEnd, APlaceholderAsANameIsGuarded) {
    const Outcome o = play("menu rename\ndialog ％１ ％２ ％３ ok\nclick 400 100\n");
    EXPECT_EQ(o.messages.back(), "ＣＨＲ名、ＮＩＫ名、ＳＥＩ名");
}

TEST(NameDialogEndToEnd, CancelKeepsTheNames) {
    const Outcome o = play("menu rename\ndialog 太郎 タロ たろう cancel\nclick 400 100\n");
    EXPECT_EQ(o.messages.back(), "雪斗、ユキ、ゆきと");
}

}  // namespace
