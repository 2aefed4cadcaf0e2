// Breaking a message into the text window's lines.
//
// A line starts with the first lineLeadBytes (24) bytes of the rest and then
// grows two bytes at a time until it is lineWidthLimit (632) pixels wide; a
// "。" or "、" right after a full line still joins it. Widths come from the
// canvas font, so where a line breaks depends on the real glyphs.
#include "platform/Codepage.h"
#include "text/MessageParts.h"

#include <algorithm>

namespace {

const std::string kFullStop = "\x81\x42";  // "。"
const std::string kComma = "\x81\x41";     // "、"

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
        std::string line = text.substr(pos, leadBytes);
        pos += line.size();
        while (pos < text.size()) {
            if (canvas.textWidth(line) >= e.lineWidthLimit) {
                if (text.compare(pos, 2, kFullStop) == 0 || text.compare(pos, 2, kComma) == 0) {
                    line += text.substr(pos, 2);
                    pos += 2;
                }
                break;
            }
            const size_t n = std::min<size_t>(2, text.size() - pos);
            line.append(text, pos, n);
            pos += n;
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
