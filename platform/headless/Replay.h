// The replay file of a headless run: scripted player input, one command a
// line (UTF-8, `#` starts a comment).
//
//   move X Y        click X Y       rclick X Y      key NAME        wait MS
//   answer ok|cancel|yes|no         menu ITEM       quit            shot FILE
//   dialog TEXT... ok|cancel        (`-` leaves an edit box empty)
//   until TEXT | until /REGEX/      choose TEXT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class ReplayKind { Move, Click, RClick, Key, Wait, Answer, Menu, Dialog, Shot, Quit, Until, Choose };

struct ReplayLine {
    ReplayKind kind = ReplayKind::Quit;
    int line = 0;             // line number in the file, from 1
    std::string source;       // the command as written, comment removed
    int x = 0, y = 0;         // move, click, rclick: client position of the main window
    unsigned key = 0;         // key: the virtual key code
    uint32_t ms = 0;          // wait
    int answer = 0;           // answer: IDOK, IDCANCEL, IDYES, IDNO; dialog: IDOK or IDCANCEL
    std::string name;         // key: its name; menu: the item; shot: the file;
                              // until, choose: the text (UTF-8), until: or the expression
    bool regex = false;       // until: `name` is an ECMAScript regular expression
    std::vector<std::string> texts;  // dialog: the edit boxes' texts in CP932 ("" for `-`)
};

struct Replay {
    std::string file;  // as named on the command line, for messages
    std::vector<ReplayLine> lines;
};

// Parses a replay. On a bad line returns false with a one-line message
// "FILE:LINE: what is wrong" in `error`.
bool parseReplay(std::string_view text, const std::string& fileName, Replay& out, std::string& error);
// Reads and parses a replay file; a file that cannot be read is an error too.
bool loadReplay(const std::string& hostPath, Replay& out, std::string& error);

// "ok", "cancel", "yes", "no" for IDOK...IDNO; "" for anything else.
const char* answerName(int id);

}  // namespace plat
