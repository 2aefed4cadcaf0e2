// The name dialog: its controls, the full-width rule, the repeat loop with
// one message per invalid field, and the placeholder guard. The player's
// answers come from a list; the e2e replays cover the same through the
// headless host's `dialog` lines.
#include "app/NameDialog.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives N1Click() on a Script whose host plays the user: runModalDialog() notes what the edit
// boxes hold, types in the next queued Answer and returns its result. N1Click() then checks and
// stores the fields, shows a box for a refused one and may open the dialog again, which takes the
// next answer. The tests queue answers before the call and compare openings, boxes and stored
// names after it. The full-width rule and the dialog's layout are tested without a Script.
struct Answer {
    std::string name, nick, reading;  // UTF-8; "" leaves the field empty
    int result = plat::IDOK;
};

struct Opening {
    std::string name, nick, reading;  // what the edit boxes held when it opened
    int left = 0, top = 0;
};

// Stands in for the user. Texts are converted at this border: the dialog and the boxes hold CP932,
// while the tests compare UTF-8 literals.
class DialogHost : public plat::HeadlessHost {
public:
    DialogHost() : plat::HeadlessHost(plat::HeadlessOptions{}) {}
    // The opening is recorded before anything is typed, so it shows what the program itself put in
    // the boxes. When the answers run out the dialog is cancelled, which ends the repeat loop; an
    // unexpected extra opening then shows as a wrong count instead of a test that hangs.
    int runModalDialog(plat::DialogSpec& d) override {
        openings.push_back({text(d, "EditName"), text(d, "EditName2"), text(d, "EditName3"), d.left, d.top});
        if (answers.empty()) return plat::IDCANCEL;
        const Answer a = answers.front();
        answers.pop_front();
        // The text goes straight into the control, so the edit box's maxLength does not cut it
        // here.
        d.find("EditName")->text = plat::cp932(a.name);
        d.find("EditName2")->text = plat::cp932(a.nick);
        d.find("EditName3")->text = plat::cp932(a.reading);
        return a.result;
    }
    int messageBox(plat::WindowId, const std::string& t, const std::string& caption, unsigned flags) override {
        boxes.push_back(plat::cp932ToUtf8(t) + "|" + plat::cp932ToUtf8(caption) + "|" + std::to_string(flags));
        return plat::IDOK;
    }
    static std::string text(plat::DialogSpec& d, const char* name) { return plat::cp932ToUtf8(d.find(name)->text); }
    std::deque<Answer> answers;
    std::vector<Opening> openings;
    std::vector<std::string> boxes;
};

// The parts are text, caption and flags, joined as messageBox() records them; the last one says
// the box is shown with flags 0.
const std::string kRefusal = "全角で入力してください|Morvith|0";

// The host is declared before the Script that is built on it, so it is constructed first and
// destroyed last. Keep that order when adding members.
class NameDialog : public ::testing::Test {
protected:
    NameDialog() : e(std::make_unique<Script>(host)), dialog(createNameDialog()) {}
    std::string name() { return plat::cp932ToUtf8(e->playerName); }
    std::string nick() { return plat::cp932ToUtf8(e->playerNick); }
    std::string reading() { return plat::cp932ToUtf8(e->playerReading); }
    DialogHost host;
    std::unique_ptr<Script> e;
    plat::DialogSpec dialog;
};

TEST(FullWidthRule, AcceptsOnlyDoubleByteCharacters) {
    // The rule has to walk the text character by character. ﾕｷ is two bytes, so an even length
    // proves nothing, and the pair 81 40 is valid although its second byte lies in the ASCII
    // range, so testing each byte for a high bit would fail too. In 82 A0 82 the first two bytes
    // form one character and the last has no partner.
    const std::pair<std::string, bool> cases[] = {
        {plat::cp932("雪斗"), true},
        {plat::cp932("ＡＢＣ１"), true},
        {plat::cp932("ゆき　と"), true},     // the full-width space
        {plat::cp932("ユキA"), false},
        {plat::cp932("1ユキ"), false},
        {plat::cp932("ﾕｷ"), false},         // half-width katakana are single bytes
        {plat::cp932("ユ キ"), false},
        {std::string("\x82\xa0\x82"), false},  // cut after a lead byte
        {std::string("\x81\x40"), true},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(isFullWidth(text), ok) << plat::cp932ToUtf8(text);
}

TEST(NameDialogSpec, HasTheControlsGeometryAndTexts) {
    plat::DialogSpec d = createNameDialog();
    EXPECT_EQ(plat::cp932ToUtf8(d.caption), "名前変更");
    EXPECT_EQ(d.clientWidth, 243);
    EXPECT_EQ(d.clientHeight, 112);
    EXPECT_EQ(plat::cp932ToUtf8(d.font.name), "ＭＳ Ｐゴシック");
    EXPECT_EQ(d.font.height, -12);
    struct Want {
        const char* name;
        plat::ControlKind kind;
        int left, top, width, height;
        const char* text;
    };
    // The numbers in the names do not follow the layout: the reading is EditName3 but stands
    // beside the name in the top row, and the nickname, EditName2, is in the row below.
    const Want wants[] = {
        {"Label3", plat::ControlKind::Label, 17, 20, 24, 12, "名前"},
        {"EditName", plat::ControlKind::Edit, 48, 16, 73, 20, "おなまえ入力"},
        {"Label1", plat::ControlKind::Label, 129, 20, 24, 12, "読み"},
        {"EditName3", plat::ControlKind::Edit, 160, 16, 73, 20, "おなまえ入力"},
        {"Label2", plat::ControlKind::Label, 7, 52, 34, 12, "あだ名"},
        {"EditName2", plat::ControlKind::Edit, 48, 48, 73, 20, "おなまえ入力"},
        {"Button1", plat::ControlKind::Button, 80, 80, 75, 25, "OK"},
        {"Button2", plat::ControlKind::Button, 160, 80, 75, 25, "CANCEL"},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        const plat::DialogControl* c = d.find(w.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, w.kind);
        EXPECT_EQ(c->left, w.left);
        EXPECT_EQ(c->top, w.top);
        EXPECT_EQ(c->width, w.width);
        EXPECT_EQ(c->height, w.height);
        EXPECT_EQ(plat::cp932ToUtf8(c->text), w.text);
        if (w.kind == plat::ControlKind::Edit) {
            EXPECT_EQ(c->maxLength, 14);
        }
        if (w.kind == plat::ControlKind::Label) {
            EXPECT_EQ(c->align, plat::TextAlign::Right);
        }
    }
    EXPECT_EQ(d.find("Label3")->layout, plat::TextLayout::Bottom);
    EXPECT_EQ(d.find("Label2")->layout, plat::TextLayout::Bottom);
    EXPECT_EQ(d.find("Label1")->layout, plat::TextLayout::Centre);
    EXPECT_EQ(d.find("Button1")->modalResult, plat::IDOK);
    EXPECT_EQ(d.find("Button2")->modalResult, plat::IDCANCEL);
    // The replay fills the edit boxes in declaration order: name, nickname, reading.
    std::vector<std::string> edits;
    // The lookups by name above would not notice a changed order, so the edit boxes are collected
    // from the list itself.
    for (const auto& c : d.controls)
        if (c.kind == plat::ControlKind::Edit) edits.push_back(c.name);
    EXPECT_EQ(edits, (std::vector<std::string>{"EditName", "EditName2", "EditName3"}));
}

TEST_F(NameDialog, OpensCentredWithTheStoredNamesAndCancelStoresNothing) {
    // All three fields are valid, so only the cancel result can keep them from being stored.
    host.answers = {{"新名", "新", "しんめい", plat::IDCANCEL}};
    N1Click(*e, dialog);
    ASSERT_EQ(host.openings.size(), 1u);
    EXPECT_EQ(host.openings[0].name, "雪斗");
    EXPECT_EQ(host.openings[0].nick, "ユキ");
    EXPECT_EQ(host.openings[0].reading, "ゆきと");
    // The position is worked out from 178 by 98, not from the client size of 243 by 112: left is
    // 423 and top is 335.
    EXPECT_EQ(host.openings[0].left, (1024 - 178) / 2);
    EXPECT_EQ(host.openings[0].top, (768 - 98) / 2);
    EXPECT_EQ(name(), "雪斗");
    EXPECT_EQ(nick(), "ユキ");
    EXPECT_EQ(reading(), "ゆきと");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(NameDialog, ValidFieldsAreStored) {
    host.answers = {{"太郎", "タロ", "たろう"}};
    N1Click(*e, dialog);
    EXPECT_EQ(host.openings.size(), 1u);
    EXPECT_EQ(name(), "太郎");
    EXPECT_EQ(nick(), "タロ");
    EXPECT_EQ(reading(), "たろう");
}

TEST_F(NameDialog, AllFieldsEmptyOpensItAgainWithTheStoredNames) {
    // The first answer stores nothing, so the dialog returns with the stored names in place of the
    // blanks. The second fills one field, which is enough to end the loop.
    host.answers = {{"", "", ""}, {"", "タロ", ""}};
    N1Click(*e, dialog);
    ASSERT_EQ(host.openings.size(), 2u);
    EXPECT_EQ(host.openings[1].name, "雪斗");
    EXPECT_EQ(host.openings[1].nick, "ユキ");
    EXPECT_EQ(host.openings[1].reading, "ゆきと");
    EXPECT_EQ(name(), "雪斗");  // an empty field keeps its value
    EXPECT_EQ(nick(), "タロ");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(NameDialog, AHalfWidthNicknameIsRefusedOnceAndTheValidNameStored) {
    // The empty reading is neither refused nor stored, so there is one box, for Taro. The accepted
    // name ends the loop despite the refusal.
    host.answers = {{"太郎", "Taro", ""}};
    N1Click(*e, dialog);
    EXPECT_EQ(host.openings.size(), 1u);
    EXPECT_EQ(host.boxes, std::vector<std::string>{kRefusal});
    EXPECT_EQ(name(), "太郎");
    EXPECT_EQ(nick(), "ユキ");
    // The refused field shows the stored value again.
    EXPECT_EQ(DialogHost::text(dialog, "EditName2"), "ユキ");
}

TEST_F(NameDialog, ThreeInvalidFieldsGiveThreeMessagesAndOpenItAgain) {
    // Each field is checked on its own, so one refusal does not stop the next check and three
    // boxes appear. The second answer holds a valid name, which shows that its cancel is respected
    // after a repeat as well.
    host.answers = {{"A", "ﾕｷ", "yuki"}, {"太郎", "", "", plat::IDCANCEL}};
    N1Click(*e, dialog);
    EXPECT_EQ(host.boxes, (std::vector<std::string>{kRefusal, kRefusal, kRefusal}));
    ASSERT_EQ(host.openings.size(), 2u);
    EXPECT_EQ(host.openings[1].name, "雪斗");
    EXPECT_EQ(host.openings[1].nick, "ユキ");
    EXPECT_EQ(host.openings[1].reading, "ゆきと");
    EXPECT_EQ(name(), "雪斗");  // the second opening was cancelled
}

TEST_F(NameDialog, PlaceholderNamesAreGuarded) {
    host.answers = {{"％１", "％２", "％３"}};
    N1Click(*e, dialog);
    EXPECT_EQ(name(), "ＣＨＲ名");
    EXPECT_EQ(nick(), "ＮＩＫ名");
    EXPECT_EQ(reading(), "ＳＥＩ名");

    // Only the exact placeholder is guarded, and only its own one.
    host.answers = {{"％１％１", "％１", "％２"}};
    N1Click(*e, dialog);
    EXPECT_EQ(name(), "％１％１");
    EXPECT_EQ(nick(), "％１");
    EXPECT_EQ(reading(), "％２");
}

TEST_F(NameDialog, TheScriptsNameShowsWhenTheDialogOpens) {
    // With the dialog linked to the Script, the two commands below also write into its edit boxes,
    // which is checked before it is ever opened.
    e->nameDialog = &dialog;
    const std::string text = plat::cp932("花子;ハナ;");
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(buffer.size() + 10, '\0');
    // Taken only after the resize, which may move the buffer. The first command reads 花子 up to its
    // semicolon and leaves the position at ハナ for the second, so the calls must follow the order
    // of the text.
    e->execState.scriptPos = buffer.data();
    EXPECT_TRUE(cmdSetPlayerName(*e));
    EXPECT_TRUE(cmdSetPlayerNick(*e));
    EXPECT_EQ(name(), "花子");
    EXPECT_EQ(nick(), "ハナ");
    EXPECT_EQ(DialogHost::text(dialog, "EditName"), "花子");
    EXPECT_EQ(DialogHost::text(dialog, "EditName2"), "ハナ");
    N1Click(*e, dialog);
    ASSERT_EQ(host.openings.size(), 1u);
    EXPECT_EQ(host.openings[0].name, "花子");
    EXPECT_EQ(host.openings[0].nick, "ハナ");
}

}  // namespace
