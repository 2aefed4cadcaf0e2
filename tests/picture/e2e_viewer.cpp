// The picture viewer end to end, headless: commands 4451 and 5689 and their
// `viewer`, `viewer-hidden` and `box` trace lines; the script goes on after
// each of them.
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

namespace {

struct ViewerLine {
    std::string path;
    int width, height;
    bool operator==(const ViewerLine& o) const { return path == o.path && width == o.width && height == o.height; }
    friend std::ostream& operator<<(std::ostream& os, const ViewerLine& v) {
        return os << "{" << v.path << " " << v.width << "x" << v.height << "}";
    }
};

TEST(ViewerEndToEnd, ShowPictureFindsItsFileHideAndTheMissingFileBox) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(
        "5689\n"
        "4451,pic.bmp\n一\n"
        "4451,top.bmp\n二\n"
        "4451,none.bmp\n三\n"
        "4451,bad.bmp\n四\n"
        "5689\n5689\n五\n",
        // A member of the archive is no file for the viewer.
        {{"none.bmp", mt::makeSolidBmp(8, 8, 0x00FF00)}}));
    game.writeLoose("pic.bmp", mt::makeSolidBmp(30, 20, 0x336699));
    game.writeFile("top.bmp", mt::makeSolidBmp(640, 7, 0x996633));
    game.writeFile("bad.bmp", mt::Bytes{'B', 'M', 0, 0});
    const mt::HeadlessRun run = mt::runHeadless(game, "click 10 10\nclick 10 10\nclick 10 10\nclick 10 10\nclick 10 10\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);

    std::vector<ViewerLine> shown;
    for (const QJsonObject& o : run.events("viewer"))
        shown.push_back({o["path"].toString().toStdString(), o["width"].toInt(), o["height"].toInt()});
    EXPECT_EQ(shown, (std::vector<ViewerLine>{{"CGDATA\\pic.bmp", 30, 20}, {"top.bmp", 640, 7}}));
    EXPECT_EQ(mt::boxLines(run), (std::vector<mt::BoxLine>{{"ERRMESSAGE", "ファイルが見つかりません", "ok"}}));
    EXPECT_EQ(run.events("picture-error").size(), 1u);
    // The box says no name; the trace and standard error say which file.
    const auto missing = run.events("file-error");
    ASSERT_EQ(missing.size(), 1u) << run.traceText();
    EXPECT_EQ(missing[0]["file"].toString().toStdString(), "none.bmp");
    EXPECT_NE(run.output.find("morvith: none.bmp: no such picture file"), std::string::npos) << run.output;
    EXPECT_EQ(run.events("message").size(), 5u);
    // Hidden once: 5689 on a hidden viewer does nothing.
    const auto hidden = run.events("viewer-hidden");
    ASSERT_EQ(hidden.size(), 1u) << mt::describe(run);
    EXPECT_GE(hidden[0]["t"].toInt(), run.events("message")[3]["t"].toInt());
}

}  // namespace
