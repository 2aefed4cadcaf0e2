// Command 6542: up to five sprites revealed with one effect. This file reads
// the command: groups of x, y and a picture name up to END, each picture
// loaded into the next slot; then the sequence is composed and played.
#include "picture/Sequence.h"

#include "platform/files/Codepage.h"
#include "platform/files/Json.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool isEndWord(const char* t) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return up(t[0]) == 'E' && up(t[1]) == 'N' && up(t[2]) == 'D' && t[3] == 0;
}

// Reads the next token into e.token; false when the script text has ended.
bool nextToken(Script& e) {
    ScriptPos& pos = e.execState.scriptPos;
    if (!pos || *pos == 0) return false;
    pos = readToken(e, e.token, pos, 0, true);
    return true;
}

void play(Script& e, int32_t type, int32_t delay, const std::vector<std::string>& names) {
    if (delay == -1) delay = 5;
    plat::Json list = plat::Json::array();
    for (const std::string& n : names) list.arr.emplace_back(plat::cp932ToUtf8(n));
    e.host.traceEvent("sequence", {{"names", list}, {"type", type}, {"delay", delay}});

    closeTextWindow(e);
    // The player sees the click answered now: composing the pictures below
    // takes a while, and the first step of the effect comes after it.
    e.host.flush();
    plat::Picture composite, strip;
    const SequencePlaces places = composeSequence(e, composite, strip);
    playSequenceEffect(e, places, type, delay, composite, strip);
    e.textWindowCached = false;
}

}  // namespace

bool cmdSequence(Script& e) {
    e.seqList.fill(nullptr);
    std::vector<std::string> names;
    size_t skipped = 0;
    int32_t x = 0, y = 0;
    // After x, and again after y, END ends the sequence: the two numbers
    // before it are the type and the delay (with END after x alone, the
    // delay is the last picture's y).
    auto ended = [&] {
        if (!isEndWord(e.token)) return false;
        if (skipped > 0)
            std::fprintf(stderr, "morvith: a sequence (6542) names %zu pictures; the first five are shown\n",
                         names.size() + skipped);
        play(e, x, y, names);
        return true;
    };
    for (;;) {
        if (!nextToken(e)) break;
        x = tokenNumber(e.token);
        if (!nextToken(e)) break;
        if (ended()) return true;
        y = tokenNumber(e.token);
        if (!nextToken(e)) break;
        if (ended()) return true;
        // A picture name. There are five slots: later names are read past,
        // so that the script stays in step, and not loaded.
        if (names.size() == e.seqSlots.size()) {
            ++skipped;
            continue;
        }
        SeqSlot& slot = e.seqSlots[names.size()];
        loadMemberPicture(e, e.token, e.workStream, slot.picture);
        slot.x = x;
        slot.y = y;
        e.seqList[names.size()] = &slot;
        names.emplace_back(e.token);
    }
    // The script ended before END: there is no effect to play.
    std::fprintf(stderr, "morvith: a sequence (6542) has no END before the end of the script; it is not shown\n");
    return true;
}
