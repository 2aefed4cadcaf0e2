// Breaking a message into the text window's lines.
//
// A line starts with the first lineLeadBytes (24) bytes of the rest and then
// grows two bytes at a time until it is lineWidthLimit (632) pixels wide; a
// "。" or "、" right after a full line still joins it. Widths come from the
// canvas font, so where a line breaks depends on the real glyphs.
#include "platform/files/Codepage.h"
#include "text/MessageParts.h"

#include <algorithm>
#include <string_view>

namespace {

const std::string kFullStop = "\x81\x42";  // "。"
const std::string kComma = "\x81\x41";     // "、"
constexpr size_t kMaxLineBytes = 1024;

// Whether the line's last byte is the lead byte of a character whose trail
// byte is not in the line. Only a message with an odd number of single-byte
// characters after its first 24 bytes gets here.
bool endsInsideCharacter(const std::string& line) {
    size_t i = 0;
    while (i < line.size()) {
        if (plat::isDBCSLeadByte(static_cast<uint8_t>(line[i]))) {
            if (i + 1 == line.size()) return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

struct LineLength {
    size_t length;  // bytes of the rest in the line
    bool full;      // it reached the width limit (a following 。 or 、 joins it)
};

// The line at the start of `rest`: the first leadBytes bytes, grown two bytes
// at a time until it is at least `limit` pixels wide or the rest ends.
// Characters without width (control bytes) would let a line grow over a
// whole message of megabytes: no line of visible text comes near
// kMaxLineBytes in 632 pixels, and an invisible one ends there. A line never
// gets narrower as characters are added, so the first length wide enough is
// found by halving the lengths in question, with a few measurements instead
// of one per character.
LineLength fullLineLength(const plat::Picture& canvas, int limit, std::string_view rest, size_t leadBytes) {
    const size_t lead = std::min(leadBytes, rest.size());
    // The lengths measured are lead + 2k, while shorter than the rest and
    // than the cap.
    const size_t bound = std::min(rest.size(), kMaxLineBytes);
    const size_t measured = lead < bound ? (bound - lead + 1) / 2 : 0;
    size_t lo = 0, hi = measured;  // the first k wide enough is in [lo, hi], hi if none is
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (canvas.textWidth(std::string(rest.substr(0, lead + 2 * mid))) >= limit)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo < measured) return {lead + 2 * lo, true};
    return {std::min(lead + 2 * measured, rest.size()), false};
}

}  // namespace

size_t layoutMessage(Script& e, const std::string& text) {
    plat::Picture& canvas = e.textWindowCanvas;
    const size_t leadBytes = static_cast<size_t>(std::max(e.lineLeadBytes, 0));
    size_t pos = 0;  // the rest of the text starts here
    int offset = 0;

    // An empty message puts the indicator at the start of the first line.
    e.cursorX = 24;
    e.cursorY = e.textWindowY + 24;

    while (pos < text.size()) {
        const LineLength lineLength = fullLineLength(canvas, e.lineWidthLimit, std::string_view(text).substr(pos), leadBytes);
        std::string line = text.substr(pos, lineLength.length);
        pos += line.size();
        if (lineLength.full && (text.compare(pos, 2, kFullStop) == 0 || text.compare(pos, 2, kComma) == 0)) {
            line += text.substr(pos, 2);
            pos += 2;
        }
        // The pairs can be out of step with the characters after an odd
        // number of single-byte ones: a character cut at the line's end goes
        // whole to the next line instead of being drawn as two halves.
        if (pos < text.size() && line.size() > 1 && endsInsideCharacter(line)) {
            line.pop_back();
            --pos;
        }

        e.cursorX = canvas.textWidth(line) + 24;
        e.cursorY = e.textWindowY + offset + 24;
        // The second pass one pixel to the right thickens the strokes.
        canvas.textOut(24, offset + 24, line);
        canvas.textOut(25, offset + 24, line);

        offset += 25;
        if (canvas.font.height + offset > e.textHeightLimit) break;  // the rest is not shown
    }

    if (e.cursorX > e.lineWidthLimit + 24) {
        e.cursorX = 24;
        e.cursorY += 25;
    }
    e.cursorX += e.textWindowX;
    return pos;
}
