// Line layout on real prose: every paragraph of 注文の多い料理店 (CP932, from
// the shared test data) is shown as a message and the window compared pixel
// for pixel with the lines the layout rule gives, measured in the same font.
#include "tests/support/Process.h"
#include "tests/text/TextFixture.h"

#include <fstream>
#include <iterator>

namespace texttest {
namespace {

// The paragraphs of the CP932 file made only of double-byte characters.
std::vector<std::string> fullWidthParagraphs() {
    std::ifstream in(mt::testDataDir() + "/jtext/miyazawa_chumonno_oi_ryoriten.cp932-crlf.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(from, end - from);
        from = end + 2;
        const bool paragraph = line.rfind("\x81\x40", 0) == 0 || line.rfind("\x81\x75", 0) == 0;  // "　" or "「"
        bool whole = !line.empty() && line.size() % 2 == 0;
        for (size_t i = 0; whole && i < line.size(); i += 2) whole = plat::isDBCSLeadByte(uint8_t(line[i]));
        if (paragraph && whole && line.size() <= 299) out.push_back(line);
    }
    return out;
}

using ProseLayout = TextTest;

TEST_F(ProseLayout, EveryParagraphBreaksWhereTheFontSays) {
    const std::vector<std::string> paragraphs = fullWidthParagraphs();
    ASSERT_GT(paragraphs.size(), 100u) << "the prose file is missing or changed";
    fillBackground(rgb(90, 60, 30));

    int marksJoined = 0, multiLine = 0, cut = 0;
    for (const std::string& text : paragraphs) {
        // The rule in characters: twelve to start, then one at a time until
        // the line is 632 pixels wide, then a following 。 or 、 joins it.
        std::vector<std::string> chars;
        for (size_t i = 0; i < text.size(); i += 2) chars.push_back(text.substr(i, 2));
        std::vector<std::string> lines;
        size_t next = 0;
        while (next < chars.size() && lines.size() < 3) {
            std::string line;
            for (int n = 0; n < 12 && next < chars.size(); ++n) line += chars[next++];
            while (next < chars.size()) {
                if (e->textWindowCanvas.textWidth(line) >= 632) {
                    if (chars[next] == "\x81\x42" || chars[next] == "\x81\x41") {
                        line += chars[next++];
                        ++marksJoined;
                    }
                    break;
                }
                line += chars[next++];
            }
            lines.push_back(line);
        }
        if (lines.size() > 1) ++multiLine;
        if (next < chars.size()) ++cut;

        std::vector<std::string> utf8Lines;
        for (const std::string& l : lines) utf8Lines.push_back(plat::cp932ToUtf8(l));
        SCOPED_TRACE(plat::cp932ToUtf8(text));
        displayMessage(*e, text);
        expectLines(utf8Lines);
        int x = e->textWindowCanvas.textWidth(lines.back()) + 24;
        int y = kWindowY + 24 + 25 * static_cast<int>(lines.size() - 1);
        if (x > 656) {
            x = 24;
            y += 25;
        }
        EXPECT_EQ(e->cursorX, kWindowX + x);
        EXPECT_EQ(e->cursorY, y);
        if (HasFailure()) break;
    }
    EXPECT_EQ(messages().size(), paragraphs.size());
    EXPECT_EQ(messages().front(), plat::cp932ToUtf8(paragraphs.front()));
    // The prose exercises the interesting cases.
    EXPECT_GT(marksJoined, 0);
    EXPECT_GT(multiLine, 20);
    EXPECT_GT(cut, 0);
}

}  // namespace
}  // namespace texttest
