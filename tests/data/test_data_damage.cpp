// Damaged archives and scripts, many of them: every read stays inside the
// file and the caller's buffer (the sanitizer build checks the bounds), and
// every section position lies inside its text.
#include "tests/data/EngineInFolder.h"

#include "tools/formats/ArchiveFormat.h"

#include <cstring>
#include <random>

namespace {

using mt::Bytes;

class Damage : public mt::EngineInFolder {
protected:
    std::mt19937 random{12345};

    Bytes damaged(Bytes b, int changes) {
        for (int i = 0; i < changes && !b.empty(); ++i) {
            const size_t at = random() % b.size();
            switch (random() % 4) {
            case 0: b[at] = static_cast<uint8_t>(random()); break;
            case 1: b.resize(at); break;
            case 2: b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(random())); break;
            default: b[at] ^= 0xFF; break;
            }
        }
        return b;
    }
};

TEST_F(Damage, DamagedArchivesAreReadInBounds) {
    std::vector<gamefile::Member> members;
    for (int i = 0; i < 12; ++i) members.push_back({"m" + std::to_string(i) + ".bmp", Bytes(static_cast<size_t>(i * 7), 'x')});
    const Bytes good = gamefile::writeArchive(members);

    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        game.writeBin("ql5_arc.dat", damaged(good, 1 + round % 5));
        enterGame();
        Script e(host);
        loadArchiveDirectory(e);
        for (const arcpack& row : e.arcTable) {
            if (row.name.empty()) break;
            EXPECT_LE(row.name.size(), 99u);
            uint8_t buffer[16];
            std::memset(buffer, 0, sizeof buffer);
            loadMemberIntoBuffer(e, row.name, buffer, sizeof buffer);
        }
    }
}

TEST_F(Damage, DamagedScriptsIndexInBounds) {
    std::string source;
    for (int i = 0; i < 20; ++i) source += "[147]SECTION" + std::to_string(i) + "\x01text " + std::to_string(i) + "\x01";
    const Bytes good = mt::scrambleBlock(Bytes(source.begin(), source.end()));

    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        game.writeBin("ql5_scr.dat", damaged(good, 1 + round % 8));
        enterGame();
        Script e(host);
        loadScriptFile(e, "MAINSCRIPT", "bin\\ql5_scr.dat");
        const ScHead& head = e.headTable[0];
        ASSERT_TRUE(head.text);
        for (const ScIndex& row : e.sectionTable) {
            if (row.headName.empty()) continue;
            EXPECT_LE(row.sectionName.size(), 51u);
            EXPECT_EQ(scriptTextEnd(e, row.textPos), head.text.get() + head.textSize);
        }
    }
}

}  // namespace
