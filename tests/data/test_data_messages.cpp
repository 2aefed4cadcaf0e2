// Damaged game folders played headless: the boxes stay as they are, and
// standard error and the trace say which file is wrong and why.
#include "tests/support/HeadlessRun.h"
#include "tests/support/Process.h"

#include "tools/formats/ArchiveFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using mt::Bytes;

const std::string kFatal = "ファイルが見つからない、またはアクセス拒否。終了します";
const char* const kStory = "一つ目\n二つ目\n";

// The standard interface with the text window first and the indicator
// third, so that damage at the indicator leaves the members before it whole.
std::vector<gamefile::Member> orderedInterface(const mt::Members& replace = {}) {
    mt::Members all = mt::standardInterface();
    for (const auto& [name, bytes] : replace) all[name] = bytes;
    std::vector<gamefile::Member> out;
    for (const char* first : {"textwindow.bmp", "feadpat.dat", "cur.bmp"}) {
        out.push_back({first, all[first]});
        all.erase(first);
    }
    for (auto& [name, bytes] : all) out.push_back({name, bytes});
    return out;
}

struct Layout {
    Bytes file;
    uint32_t d = 0;
    std::vector<gamefile::Entry> entries;
    const gamefile::Entry& entry(const std::string& name) const {
        for (const gamefile::Entry& e : entries)
            if (e.name == name) return e;
        throw std::runtime_error("no member " + name);
    }
};

Layout layoutOf(const Bytes& file) {
    Layout l;
    l.file = file;
    gamefile::Problem problem;
    EXPECT_TRUE(gamefile::readArchive(file, l.entries, problem)) << problem.reason;
    l.d = static_cast<uint32_t>(file[0] | file[1] << 8 | file[2] << 16 | file[3] << 24);
    return l;
}

std::string memberLine(const std::string& member, uint32_t offset, uint32_t size, uint64_t start, uint64_t length,
                       const char* what) {
    return "morvith: bin/ql5_arc.dat: member " + member + " at offset " + std::to_string(offset) + " (byte " +
           std::to_string(start) + "), " + std::to_string(size) + " bytes, " + what + " (" +
           std::to_string(length) + " bytes)";
}

bool hasEvent(const mt::HeadlessRun& run, const char* ev, const char* field, const std::string& value) {
    for (const QJsonObject& o : run.events(ev))
        if (o[field].toString().toStdString() == value) return true;
    return false;
}

TEST(DamagedGameMessages, EachDamageIsNamedWithItsReason) {
    const Layout good = layoutOf(gamefile::writeArchive(orderedInterface()));
    const gamefile::Entry& cur = good.entry("cur.bmp");
    const uint64_t curStart = 4 + uint64_t{good.d} + cur.offset;

    struct Case {
        const char* damage;
        Bytes archive;
        std::vector<std::string> lines;  // on standard error, each whole
        const char* event;               // the trace line that names the fault
        const char* field;
        std::string value;
        std::vector<mt::BoxLine> boxes;
        int status;
    };
    std::vector<Case> cases;
    {
        // Cut in the middle of the indicator's data.
        Bytes cut(good.file.begin(), good.file.begin() + static_cast<long>(curStart + cur.size / 2));
        cases.push_back({"truncated archive",
                         cut,
                         {memberLine("cur.bmp", cur.offset, cur.size, curStart, cut.size(), "runs past the end of the file"),
                          "morvith: cur.bmp: not found, not readable or not a regular file; the game ends"},
                         "archive-error", "member", "cur.bmp",
                         {{"MESSAGE", "cur.bmp" + kFatal, "ok"}},
                         1});
    }
    {
        // D as long as the whole file: every member then starts past its end.
        Bytes big = good.file;
        const uint32_t d = static_cast<uint32_t>(big.size());
        for (int i = 0; i < 4; ++i) big[static_cast<size_t>(i)] = static_cast<uint8_t>(d >> (8 * i));
        const gamefile::Entry& tw = good.entry("textwindow.bmp");
        cases.push_back({"directory length too large",
                         big,
                         {"morvith: bin/ql5_arc.dat: the directory length " + std::to_string(d) +
                              " runs past the end of the file (" + std::to_string(big.size()) +
                              " bytes; the directory would end at byte " + std::to_string(4 + uint64_t{d}) + ")",
                          memberLine("textwindow.bmp", tw.offset, tw.size, 4 + uint64_t{d} + tw.offset, big.size(),
                                     "starts past the end of the file")},
                         "archive-error", "member", "textwindow.bmp",
                         {{"MESSAGE", "textwindow.bmp" + kFatal, "ok"}},
                         1});
    }
    {
        // The indicator's size reaches far beyond the file.
        std::vector<gamefile::Entry> entries = good.entries;
        for (gamefile::Entry& e : entries)
            if (e.name == "cur.bmp") e.size = 0x7FFFFFF0u;
        const Bytes dir = gamefile::encodeDirectory(entries);
        const Bytes data(good.file.begin() + 4 + good.d, good.file.end());
        const Bytes file = gamefile::assembleArchive(static_cast<uint32_t>(dir.size()), dir, data);
        cases.push_back({"member past the end",
                         file,
                         {memberLine("cur.bmp", cur.offset, 0x7FFFFFF0u, 4 + dir.size() + cur.offset, file.size(),
                                     "runs past the end of the file")},
                         "archive-error", "member", "cur.bmp",
                         {{"MESSAGE", "cur.bmp" + kFatal, "ok"}},
                         1});
    }
    {
        Bytes broken = {'B', 'M'};
        broken.resize(60, 0x7F);
        cases.push_back({"broken BMP member",
                         gamefile::writeArchive(orderedInterface({{"cur.bmp", broken}})),
                         {},
                         "picture-error", "name", "cur.bmp",
                         {},
                         0});
    }
    cases.push_back({"empty member",
                     gamefile::writeArchive(orderedInterface({{"cur.bmp", {}}})),
                     {},
                     "picture-error", "name", "cur.bmp",
                     {},
                     0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        mt::GameFolder game;
        game.writeBin("ql5_arc.dat", c.archive);
        ASSERT_TRUE(game.writeScript(kStory));
        const mt::HeadlessRun run = mt::runHeadless(game, "click 400 100\n");
        EXPECT_EQ(run.status, c.status) << mt::describe(run);
        EXPECT_EQ(mt::boxLines(run), c.boxes);
        for (const std::string& line : c.lines)
            EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << "missing: " << line << "\n" << run.output;
        // Every fault gets one line on standard error that names the file.
        const std::string named = std::string("morvith: ") + (c.lines.empty() ? c.value + ": " : "bin/ql5_arc.dat: ");
        EXPECT_NE(run.output.find(named), std::string::npos) << run.output;
        EXPECT_TRUE(hasEvent(run, c.event, c.field, c.value)) << mt::describe(run);
        // A picture that cannot be decoded is told once, and the story goes on.
        if (c.status == 0) {
            EXPECT_EQ(run.events("picture-error").size(), 1u) << mt::describe(run);
            EXPECT_EQ(run.events("message").size(), 2u) << mt::describe(run);
        }
    }
}

TEST(DamagedGameMessages, StandardErrorSaysItWithoutATrace) {
    const Layout good = layoutOf(gamefile::writeArchive(orderedInterface()));
    const gamefile::Entry& cur = good.entry("cur.bmp");
    const uint64_t curStart = 4 + uint64_t{good.d} + cur.offset;
    mt::GameFolder game;
    game.writeBin("ql5_arc.dat", Bytes(good.file.begin(), good.file.begin() + static_cast<long>(curStart + 1)));
    ASSERT_TRUE(game.writeScript(kStory));
    const std::filesystem::path runDir = game.newRunFolder();
    const std::filesystem::path replay = runDir / "r.replay";
    { std::ofstream(replay) << "click 400 100\n"; }
    const mt::ProcessResult r =
        mt::runProcess({mt::playerBinary(), "--game", game.path().string(), "--headless", "--replay", replay.string()});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(memberLine("cur.bmp", cur.offset, cur.size, curStart, curStart + 1,
                                       "runs past the end of the file")),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("morvith: cur.bmp: "), std::string::npos) << r.output;
}

}  // namespace
