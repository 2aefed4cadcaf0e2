// The walk of lint: the script read from its start to its end, token by
// token, the way the run loop reads it, with each command taking the
// operands its handler takes. Blocks are walked straight through (both
// branches of an if, every option's block), so every token of the script
// is looked at once.
#include "tools/lint/Lint.h"
#include "tools/lint/LintParts.h"

#include "data/Sections.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "script/Interpreter.h"
#include "text/MessageParts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace lint {

namespace {

using Byte = unsigned char;

// The longest raw token that read() accepts without a finding. A 300-byte token is the first one
// reported as cut.
constexpr size_t kTokenMax = 299;
constexpr size_t kSectionNameMax = 51;
constexpr size_t kRegionRows = 70;
constexpr size_t kSectionRows = 100;
constexpr size_t kVariableRows = 50;
constexpr size_t kChoiceLines = 5;
// One byte of the 50-byte argument text is left for the terminating zero, so 49 bytes of a name
// are kept. The limit counts CP932 bytes, so a name of 25 double-byte characters is already too
// long.
constexpr size_t kNameArgMax = 49;
// 40 cells of 16 pixels make 640 across, and 1200 / 40 = 30 rows of 16 make 480 down. background()
// attaches this note to effect 100 and screenEffect() to effect 8.
const char kTileReach[] = "the tile effect reveals only the top-left 640 × 480 of the screen: bindat.dat's 1200 "
                          "cells of 16 × 16, 40 to a row; the rest of the picture shows only when something "
                          "redraws it";  // names that pass through the 50-byte argument texts

bool isDigit(Byte c) { return c >= '0' && c <= '9'; }
bool isLetter(Byte c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAlnum(Byte c) { return isDigit(c) || isLetter(c); }
// 0x01 is the line end of the script text. Braces are not in this list: they are skipped in front
// of a token but do not end one.
constexpr bool endsToken(Byte b) { return b == ';' || b == ',' || b == 0x01 || b == 0; }
// Because braces are skipped like separators, the walk passes from a command into a block and out
// of it again without handling blocks itself.
constexpr bool skippedBefore(Byte b) { return b == ';' || b == ',' || b == '{' || b == '}'; }

// 147 and 8003 are left out on purpose: run() takes 147 together with its section name, and
// command() returns on 8003 before it asks here. A new opcode needs an entry here, a case in
// Walker::run() if it has operands, and a line in usage().
bool isKnownOpcode(int32_t op) {
    static const std::set<int32_t> known = {411,  412,  414,  550,  984,   988,   1404,  1470,  1515,  1990,  2315,
                                            2630, 2633, 2841, 2842, 3230,  3333,  4071,  4073,  4451,  5689,  6542,
                                            6990, 6991, 7115, 8001, 8002,  8004,  8010,  9114,  19101, 21470, 23188,
                                            31651, 50001, 50002, 50014, 50032, 50080, 50083, 51100};
    return known.count(op) != 0;
}

// What each command with operands needs on its line, for the finding about
// a command whose last operands are missing.
const char* usage(int32_t op) {
    switch (op) {
    case 414: return "414;SECTION";
    case 7115: return "7115;SECTION";
    case 23188: return "23188;TARGET;REDRAW";
    case 2315: return "2315;NAME;EFFECT;MODE (and an OFFSET when MODE is not 0)";
    case 2841: return "2841;NAME;ORDER;CLOSE";
    case 2842: return "2842;NAME;ORDER";
    case 4071: return "4071;NAME;GROUP;X;Y;ON;OFF;HIT;SAVE;ACTION[;OPERAND];SHOW";
    case 9114: return "9114;MILLISECONDS";
    case 19101: return "19101;1;R;G;B;MS, 19101;2;EFFECT;NAME or R;G;B;ARGS, or 19101;3;KIND;START;DISTANCE";
    case 50032: return "50032;NAME;LOW;HIGH";
    default: return "more operands";
    }
}

// Whether a text is a section's end for a button's script: a return or the
// game's end.
bool endsRegionScript(const std::string& token) {
    // tokenNumber() also accepts a number with text behind it, so the first byte is tested as
    // well: the token must begin with a digit to count as a return.
    const int32_t op = tokenNumber(token.c_str());
    return !token.empty() && isDigit(static_cast<Byte>(token[0])) && (op == 411 || op == 412 || op == 3230);
}

struct Token {
    size_t start = 0;  // first byte of the token (after the '[' of a bracketed one: its '[')
    // For a token over the player's limit this holds the shortened text, so the raw length has to
    // be measured in the script and not taken from here.
    std::string text;  // as the player reads it, without substitution
};

// Names the whole script defines anywhere, gathered by a first walk.
struct Known {
    // Written by the collecting walk alone, and the first definition of a name wins. The reporting
    // walk compares it with its own defined_ to tell "defined later" from "defined nowhere".
    std::map<std::string, size_t> variables;  // name -> first 50001
    // The start-up names are preset because no 4071 or 8001 in the script creates them. Without
    // them, commands that act on the text window's own buttons would be reported as having no
    // target.
    std::set<std::string> regionNames{"textwindowFF", "textwindowmenu", "screenmode"};
    std::set<std::string> groups{"textwindow"};
    std::set<std::string> optionNames;        // names given by 8001
    // Lets regionScript() check a section once, however many buttons run it, so one missing 411 is
    // not reported for each of them.
    std::set<std::string> regionScriptsChecked;  // button sections already looked at
    // npos stands for "none found". As the largest size_t it also loses every std::min, which
    // lintScript() relies on when it picks the earlier of this and titleButton.
    size_t firstMessage = std::string::npos;  // where the text window first shows
    size_t titleButton = std::string::npos;   // the first button with action 11
};

// One row of the player's region table. Names may repeat: several options with the same name form
// one menu. Regions made by 8001 have an empty group.
struct Region {
    std::string name, group;
};

// Reads the script once and keeps the state a straight run would build up. lintScript() uses two
// of these: the first, with report false, fills Known and stays silent; the second produces the
// findings. Both run the same code, so they take the same operands for each command. Row counts
// and defined names are not reset, so a Walker serves for one run().
class Walker {
public:
    // base_ points into the engine's copy of the text in headTable[0], while `text` supplies just
    // the length. The row must therefore be filled before a Walker is made, and its buffer must
    // stay in place while the Walker lives.
    Walker(Script& e, const std::string& text, const GamePictures* pictures, Known& known, bool report)
        : e_(e), base_(e.headTable[0].text.get()), size_(text.size()), pictures_(pictures), known_(known),
          report_(report) {}

    std::vector<Finding> run() {
        // 6990 and 6991 overwrite these names during a walk, so each walk sets them again. They
        // matter for the layout check, where the length of a name decides whether a message still
        // fits.
        e_.playerName = plat::cp932("雪斗");
        e_.playerNick = plat::cp932("ユキ");
        e_.playerReading = plat::cp932("ゆきと");
        // The three start-up buttons of the text window take three rows.
        regions_ = {{"textwindowFF", "textwindow"}, {"textwindowmenu", "textwindow"}, {"screenmode", "textwindow"}};
        pos_ = base_;
        while (pos_ < base_ + size_) {
            const Token t = read();
            // command() and message() decide by the first byte of the text, so empty tokens, such
            // as one from a blank line, are dropped here.
            if (t.text.empty()) continue;
            if (t.text == "147") {
                read();  // the section's name; markers are checked on their own
                continue;
            }
            command(t);
        }
        return std::move(findings_);
    }

private:
    Script& e_;
    const char* base_;
    size_t size_;
    const GamePictures* pictures_;
    Known& known_;
    bool report_;
    // The read position. It may stand beyond the end of the text, which is how ifBlock() ends the
    // walk, so lookups through at() and the loops check against size_.
    ScriptPos pos_ = nullptr;
    ScriptPos readFrom_ = nullptr;  // where the last read began (the player's prevScriptPos)
    std::vector<Finding> findings_;
    std::set<std::string> defined_;  // variables defined so far, in text order
    // 50001 adds a row and 50002 gives one back, so the limit of 50 applies to variables alive at
    // the same time and not to all definitions in the script.
    size_t variableRows_ = 0;
    // Since both branches of an if are walked, regions made in either branch are counted together.
    std::vector<Region> regions_;    // rows in use, straight-line
    Token command_;                  // the command whose operands are being read
    int32_t op_ = 0;
    bool operandsMissing_ = false;   // reported once; its later operands say nothing more
    bool acrossLines_ = false;       // the command's operands may go on over lines (6542)

    // The one place where ordinary findings are stored. Dropping them here in the collecting walk
    // spares the checks from asking which walk they are in.
    void add(size_t offset, Severity s, const std::string& text) {
        // Reads past the end of the text report at its end.
        if (report_) findings_.push_back({std::min(offset, size_), s, text});
    }
    void error(size_t offset, const std::string& text) { add(offset, Severity::Error, text); }
    void warning(size_t offset, const std::string& text) { add(offset, Severity::Warning, text); }
    size_t offsetOf(ScriptPos p) const { return static_cast<size_t>(p - base_); }
    const Byte* bytes(size_t offset) const { return reinterpret_cast<const Byte*>(base_) + offset; }
    // Gives 0 past the end, so looking one byte ahead, as in at(r + 1), needs no check of its own.
    Byte at(size_t offset) const { return offset < size_ ? *bytes(offset) : 0; }

    // ---- reading -----------------------------------------------------------

    Token read(uint8_t stop = 0) {
        // Two readings go side by side: the code below finds where the token starts and how many
        // raw bytes it has, while readToken() moves pos_ and yields the text. The two must follow
        // the same rules, or findings would point at the wrong byte.
        readFrom_ = pos_;
        size_t q = offsetOf(pos_);
        // One line end is skipped, not a run of them. With two in a row the token starts on the
        // second, has no bytes and comes out empty.
        if (at(q) == 0x01 && q < size_) ++q;
        while (q < size_ && skippedBefore(at(q))) ++q;
        Token t;
        t.start = q;
        size_t raw = 0;
        // With a stop byte, separators do not end the token. define() passes 0x01 to take a value
        // up to the line end, with any ';' or ',' in it.
        if (stop != 0) {
            while (q + raw < size_ && at(q + raw) != stop) ++raw;
        } else if (at(q) == '[') {
            size_t r = q + 1;
            while (r < size_ && at(r) != ']') {
                // The second byte of a CP932 character can be 0x5D, the same as ']'. The bracket
                // search goes byte by byte, so such a character closes the token in its middle.
                // Leaving the loop here keeps r inside the text, so the "never closed" error is
                // not added on top.
                if (plat::isDBCSLeadByte(at(r)) && at(r + 1) == ']') {
                    warning(q, "the character at byte " + std::to_string(r - q) +
                                   " of this bracketed token ends in ']', which closes the brackets early");
                    break;
                }
                ++r;
            }
            if (r >= size_) error(q, "'[' is never closed by ']': the token runs to the end of the script");
            // The brackets do not count towards the length: for "[8003]" at 0, r is 5 and raw is
            // 4.
            raw = r - q - 1;
        } else {
            while (q + raw < size_ && !endsToken(at(q + raw))) ++raw;
        }
        // The text is copied out at once because e_.token is a shared buffer that the next
        // readToken() overwrites.
        pos_ = readToken(e_, e_.token, pos_, stop, false);
        t.text = e_.token;
        if (raw > kTokenMax)
            error(t.start, "a token of " + std::to_string(raw) + " bytes: the player reads only its first " +
                               std::to_string(kTokenMax));
        return t;
    }

    // ---- operands ------------------------------------------------------------

    void use(const std::string& name, size_t offset) {
        // Nothing is said for a name already defined above this point. Otherwise the whole-script
        // list decides the wording: a later definition means the order is wrong, none at all means
        // the name is probably mistyped.
        if (defined_.count(name)) return;
        const auto it = known_.variables.find(name);
        if (it != known_.variables.end())
            warning(offset, "the variable '" + quoted(name) + "' is used before any 50001 defines it");
        else
            warning(offset, "no 50001 defines a variable '" + quoted(name) + "'");
    }

    // Looks at the bytes from `from` up to but not including `to`, so a line end standing exactly
    // at `to` does not count.
    bool lineEndBetween(size_t from, size_t to) const {
        for (size_t i = from; i < to && i < size_; ++i)
            if (at(i) == 0x01) return true;
        return false;
    }
    size_t lineOf(size_t offset) const {
        size_t line = 1;
        for (size_t i = 0; i < offset && i < size_; ++i) line += at(i) == 0x01;
        return line;
    }

    // An operand that is not what the command needs and stands on a later
    // line than the command: the command's own line lacks operands, and the
    // player takes the next line's token (often a message) in their place.
    bool missingOperand(const Token& t, const char* what) {
        // False tells the caller to report the bad operand itself; true means this fault is
        // already covered. number() asks here after the token has failed as a number and as a
        // variable, so a number on the next line is accepted in place of the missing one.
        if (acrossLines_ || !lineEndBetween(command_.start, t.start)) return false;
        // After the first missing operand the following ones are taken from later lines too. They
        // count as covered, so one incomplete command gives one error.
        if (operandsMissing_) return true;
        operandsMissing_ = true;
        const Byte first = static_cast<Byte>(t.text.empty() ? 0 : t.text[0]);
        // The same test by first byte as in command(), with the signs of a number added. It
        // decides whether the finding adds that a message is lost.
        const bool isMessage = !(isAlnum(first) || first == '-' || first == '+');
        error(command_.start, std::to_string(op_) + " is missing its " + what + " on its line (it needs " +
                                  usage(op_) + "): the player takes " + (isMessage ? "the message '" : "'") +
                                  quoted(t.text) + "' from line " + std::to_string(lineOf(t.start)) + " as its " +
                                  what + (isMessage ? ", and that message is never shown" : ""));
        return true;
    }

    // Reads an operand as a number and reports what is not one. A variable's name, a missing
    // operand and a bad text all return 0, so callers that branch on the result, such as
    // background() on its mode, go on as for a written 0.
    int32_t number(const Token& t, const char* what) {
        const std::string& s = t.text;
        size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        // One sign may precede the digits, and a digit must follow it: "-1" passes, while "-"
        // alone falls through to the reports below.
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (i < s.size() && isDigit(s[i])) return tokenNumber(s.c_str());
        if (!s.empty() && known_.variables.count(s)) {
            use(s, t.start);
            return 0;
        }
        if (missingOperand(t, what)) return 0;
        warning(t.start, std::string("'") + quoted(s) + "' is not a number (" + what + "): it reads as 0");
        return 0;
    }

    // A text operand that passes through a 50-byte argument text.
    // A text operand is read with substitution: one that is also a
    // variable's name becomes the variable's value.
    void plainName(const Token& t, const char* what) {
        if (known_.variables.count(t.text))
            warning(t.start, std::string("the ") + what + " '" + quoted(t.text) +
                                 "' is also a variable's name: the player reads the variable's value here");
    }

    // Reads a name and checks it, but returns it uncut. Later comparisons with region and group
    // names therefore use the full text from the script.
    Token name(const char* what) {
        Token t = read();
        plainName(t, what);
        if (t.text.size() > kNameArgMax)
            error(t.start, std::string("the ") + what + " has " + std::to_string(t.text.size()) +
                               " bytes: only 49 are kept");
        return t;
    }

    void section(const Token& t, const char* what) {
        // "0" means that no section is given, as for an unused click or hover slot of 4073, so it
        // is not looked up.
        if (t.text == "0") return;
        if (known_.variables.count(t.text)) {
            warning(t.start, std::string("the ") + what + " '" + quoted(t.text) +
                                 "' is a variable: the section its value names is not checked");
            return;
        }
        // The index behind findSection() is built by lintScript() before the walks begin.
        if (!findSection(e_, t.text))
            error(t.start, std::string("no section '") + quoted(t.text) + "' (" + what + ")");
    }

    void picture(const Token& t, PictureUse use) {
        // The variable check comes before the early return, so it works even when no pictures are
        // supplied. With pictures_ null the other picture checks are skipped.
        plainName(t, "picture name");
        if (!pictures_ || !report_) return;
        const std::string p = pictures_->problem(t.text, use);
        if (!p.empty()) error(t.start, p);
    }

    // Asks for the names of the whole script and not for the rows in use here, since a region may
    // have been made on a path that this straight reading does not follow.
    bool regionOrGroupKnown(const std::string& target) const {
        return known_.regionNames.count(target) || known_.groups.count(target);
    }
    void target(const Token& t) {
        if (!regionOrGroupKnown(t.text))
            warning(t.start, "no region or group named '" + quoted(t.text) + "' is defined: the command does nothing");
    }
    void regionName(const Token& t) {
        plainName(t, "region name");
        if (!known_.regionNames.count(t.text))
            warning(t.start, "no region named '" + quoted(t.text) + "' is defined: the command does nothing");
    }

    // With byGroupFirst, rows are freed by group if any row belongs to a group of that name, and
    // by name otherwise. Target "textwindow" frees all three start-up rows at once, while
    // "textwindowFF" matches no group and frees its one row. Without the flag only names are
    // compared.
    void freeRegions(const std::string& nameOrGroup, bool byGroupFirst) {
        auto matches = [&](const Region& r, bool group) { return group ? r.group == nameOrGroup : r.name == nameOrGroup; };
        bool any = false;
        if (byGroupFirst)
            for (const Region& r : regions_) any = any || matches(r, true);
        const size_t before = regions_.size();
        regions_.erase(std::remove_if(regions_.begin(), regions_.end(), [&](const Region& r) { return matches(r, any); }),
                       regions_.end());
        (void)before;
    }
    void takeRegion(const Token& at, const Region& r, const char* whenFull) {
        // The three start-up rows are included, so 67 more fit and the next one is refused. The
        // list stays at 70 then, and each further region is reported again until rows are freed.
        if (regions_.size() >= kRegionRows) {
            error(at.start, std::string("more than 70 regions are in use here: ") + whenFull);
            return;
        }
        regions_.push_back(r);
    }

    // ---- messages ---------------------------------------------------------------

    void message(const Token& t) {
        // The collecting walk leaves here at once, so firstMessage is set by the reporting walk.
        // Callers pass a text that is not empty.
        if (!report_) return;
        const Byte first = static_cast<Byte>(t.text[0]);
        if (first == '#' || first == '/')
            warning(t.start, "'" + quoted(t.text) + "' is shown as a message: scripts have no comments");
        if (known_.firstMessage == std::string::npos) known_.firstMessage = t.start;
        // A bracketed token starts at its '[', but its text begins one byte later. For "[ab%1]" at
        // 10, textStart is 11 and the '%' with index 2 is reported at 13.
        const size_t textStart = t.start + (at(t.start) == '[' ? 1 : 0);
        for (size_t i = 0; i + 1 < t.text.size(); ++i) {
            const Byte b = static_cast<Byte>(t.text[i]);
            // Stepping over both bytes of a double-byte character keeps i at the start of a
            // character.
            if (plat::isDBCSLeadByte(b)) {
                ++i;
                continue;
            }
            if (b == '%' && t.text[i + 1] >= '1' && t.text[i + 1] <= '3')
                warning(textStart + i, std::string("'%") + t.text[i + 1] +
                                           "' is shown as it is: the name placeholders are the full-width '％" +
                                           (t.text[i + 1] == '1' ? "１" : t.text[i + 1] == '2' ? "２" : "３") + "'");
        }
        // The names go in before the layout because they change the length. They are the ones set
        // by the last 6990 and 6991 above this message, or the defaults from run().
        const std::string filled = fillPlaceholders(t.text, e_.playerName, e_.playerNick, e_.playerReading);
        const size_t shown = layoutMessage(e_, filled);
        if (shown < filled.size())
            error(t.start, "the message does not fit in the text window's three lines: '" +
                               quoted(filled.substr(shown), 40) + "' is cut off");
    }

    // ---- commands ------------------------------------------------------------------

    void command(const Token& t) {
        // The first byte alone decides the kind: a digit begins a command, a letter a variable's
        // name, and anything else a message. The lead byte of a Japanese character is none of the
        // first two, so such text is a message without needing brackets.
        const Byte first = static_cast<Byte>(t.text[0]);
        if (!isAlnum(first)) {
            message(t);
            return;
        }
        if (isLetter(first)) {
            // A variable's name is replaced by its value; anything else is opcode 0.
            if (!known_.variables.count(t.text))
                warning(t.start, "'" + quoted(t.text) +
                                     "' is neither a command nor a variable's name: the run loop skips it");
            return;
        }
        const int32_t op = tokenNumber(t.text.c_str());
        // Only the leading digits form the command: "414x" has 3 of them in 4 bytes, is reported
        // below, and still runs as 414.
        size_t digits = 0;
        while (digits < t.text.size() && isDigit(t.text[digits])) ++digits;
        if (op == 8003 && digits == t.text.size()) return;  // the end mark of an option's block
        // How many operands an unknown command would take is not known, so none are read. The
        // tokens after it are looked at as commands or messages of their own.
        if (!isKnownOpcode(op)) {
            warning(t.start, "unknown command " + t.text.substr(0, digits) + ": the run loop skips it");
            return;
        }
        if (digits < t.text.size())
            warning(t.start, "'" + quoted(t.text) + "' reads as command " + std::to_string(op) +
                                 "; the rest of the token is ignored");
        // missingOperand() compares operand positions with command_ and names op_ in its error, so
        // both must be set and the flags cleared before run() reads the first operand.
        command_ = t;
        op_ = op;
        operandsMissing_ = false;
        acrossLines_ = false;
        run(op, t);
    }

    void run(int32_t op, const Token& t) {
        // Each case must read exactly the operands its handler takes, in that order. One too many
        // or too few shifts all following tokens, and the walk would report faults in lines that
        // are fine.
        switch (op) {
        case 414: {
            const Token s = read();
            section(s, "call");
            // The section name is met twice: as the operand, and again by the run loop after the
            // return. A name such as "100END" would then be a command, and one beginning with a
            // Japanese character would appear as a message. A name that begins with a letter is
            // passed over.
            const Byte c = static_cast<Byte>(s.text.empty() ? 0 : s.text[0]);
            if (!s.text.empty() && !isLetter(c))
                warning(s.start, "after the return the run loop reads '" + quoted(s.text) + "' again, as " +
                                     (isDigit(c) ? "a command" : "a message") +
                                     ": give the section a name that begins with a letter");
            break;
        }
        case 7115: section(read(), "jump"); break;
        case 988: {
            // Whatever follows 988 is handled as a message, even a token that begins with a digit,
            // so it goes to message() directly and not through command().
            const Token m = read();
            if (!m.text.empty()) message(m);
            break;
        }
        case 1404:
        case 1515:
        case 31651: target(name("target")); break;
        case 23188: {
            const Token n = name("target");
            target(n);
            // The target may be a group, so all its rows are freed together; this keeps the later
            // checks for 70 regions and for menus in step.
            freeRegions(n.text, true);
            number(read(), "redraw flag");
            break;
        }
        case 2315: background(); break;
        case 2841:
        case 2842: choices(op); break;
        case 4071: button(t); break;
        case 4073: {
            target(name("target"));
            // All three sections run as a button's script, so besides existing, each has to pass
            // regionScript() and end with a return.
            for (const char* what : {"click section", "hover section", "spare section"}) {
                const Token sec = read();
                if (sec.text.size() > kNameArgMax)
                    error(sec.start, std::string("the ") + what + " has " + std::to_string(sec.text.size()) +
                                         " bytes: only 49 are kept");
                section(sec, what);
                regionScript(sec);
            }
            break;
        }
        case 4451: picture(read(), PictureUse::Viewer); break;
        case 6542: sequence(t); break;
        case 6990: e_.playerName = read().text; break;
        case 6991: e_.playerNick = read().text; break;
        case 8001: scriptRegion(t); break;
        case 8002:
        case 8010: {
            const Token n = read();
            regionName(n);
            // These two commands take a region's name and no group, hence false.
            freeRegions(n.text, false);
            break;
        }
        case 8004: regionName(read()); break;
        case 9114: number(read(), "milliseconds"); break;
        case 19101: screenEffect(); break;
        case 50001: define(t); break;
        case 50002: {
            const Token n = read();
            use(n.text, n.start);
            if (variableRows_ > 0) --variableRows_;
            break;
        }
        case 50014: {
            const Token n = read();
            use(n.text, n.start);
            // The second operand is read to keep the position right; any text is accepted there.
            read();
            break;
        }
        case 50032: {
            const Token n = read();
            use(n.text, n.start);
            number(read(), "low");
            number(read(), "high");
            break;
        }
        case 3333: {
            // A click does not resume after 3333 only when its digits begin
            // one byte after the place its read began.
            const size_t from = offsetOf(readFrom_) + 1;
            // With ";3333" and the read starting at the ';', `from` is on the first digit and the
            // number is 3333. If the read starts on the digit itself, `from` is on the second one
            // and the number is 333, so the warning is given.
            if (from >= size_ || tokenNumber(base_ + from) != 3333)
                warning(t.start, "a click resumes the script after this 3333: only a separator right before it "
                                 "(;3333) makes it wait for a region");
            break;
        }
        case 50080: ifBlock(t); break;
        case 50083:
            // pos_ is right behind the token here, so even a blank or a line end before the '{' is
            // an error.
            if (at(offsetOf(pos_)) != '{')
                error(offsetOf(pos_), "the else block must begin with '{' right after 50083");
            break;
        case 51100: calculation(t); break;
        default: break;  // commands without operands
        }
    }

    // A button's section must end with a return before the next section
    // begins: sections have no end, so without it the script runs on into
    // the next one, still as the button's script.
    void regionScript(const Token& s) {
        if (!report_ || s.text == "0" || known_.variables.count(s.text)) return;
        const ScIndex* found = findSection(e_, s.text);
        // insert() tests and records in one step: `second` is false when another button has
        // already had this section checked.
        if (!found || !known_.regionScriptsChecked.insert(s.text).second) return;
        const ScriptPos end = base_ + size_;
        // Reads the section token by token without sorting out operands, so any token of the right
        // number ends the search, wherever it stands on a line.
        for (ScriptPos p = found->textPos; p < end;) {
            const ScriptPos tokenAt = p;
            p = readToken(e_, e_.token, p, 0, false);
            // Stops when the reader makes no progress, which would otherwise loop for ever. The
            // error after the loop is then given.
            if (p <= tokenAt) break;
            const std::string token = e_.token;
            if (endsRegionScript(token)) return;
            const int32_t op = tokenNumber(token.c_str());
            if (op == 7115 || op == 414) return;  // goes elsewhere: not followed
            // The comparison with textPos keeps a marker at the very start of the section's text
            // from counting as the next section.
            if (token == "147" && tokenAt > found->textPos) {
                // tokenAt may still be on the line end before the marker, so the search for '['
                // makes the reported line the marker's own.
                size_t start = offsetOf(tokenAt);
                while (start < size_ && at(start) != '[') ++start;
                p = readToken(e_, e_.token, p, 0, false);
                error(s.start, "the section '" + quoted(s.text) + "' that this button runs has no 411 before the "
                               "section '" + quoted(e_.token) + "' at line " + std::to_string(lineOf(start)) +
                               ": the script runs on into it, still as the button's script");
                return;
            }
        }
        error(s.start, "the section '" + quoted(s.text) + "' that this button runs has no 411: the rest of the "
                       "script runs as the button's script");
    }

    void background() {
        // Uses read() and not name(), because picture() below makes the variable check itself and
        // would repeat it.
        const Token pic = read();
        if (pic.text.size() > kNameArgMax)
            error(pic.start, "the picture name has " + std::to_string(pic.text.size()) + " bytes: only 49 are kept");
        picture(pic, PictureUse::Background);
        const Token effectTok = read();
        const int32_t effect = number(effectTok, "effect");
        if (!(effect >= 0 && effect <= 8) && effect != 99 && effect != 100)
            warning(effectTok.start, "effect " + std::to_string(effect) + " draws nothing (0 to 8, 99 and 100 exist)");
        if (effect == 100) add(effectTok.start, Severity::Note, kTileReach);
        const Token modeTok = read();
        const int32_t mode = number(modeTok, "mode");
        if (mode != 0 && mode != 1 && mode != -1)
            warning(modeTok.start, "mode " + std::to_string(mode) + ": only 0, 1 and -1 are meant");
        // The offset is an operand only when the mode is not 0. Reading it always would swallow
        // the next command after a line such as "2315;NAME;3;0".
        if (mode != 0) number(read(), "offset");
    }

    void choices(int32_t op) {
        const Token n = name("option name");
        number(read(), "order flag");
        // 2842 has no close flag, so for it the next token already belongs to the following
        // command.
        if (op == 2841) number(read(), "close flag");
        size_t rows = 0;
        for (const Region& r : regions_) rows += r.name == n.text;
        // An error needs both: no such option in use here and none anywhere in the script. Options
        // that exist elsewhere may have been made on another path, so they pass without a finding.
        if (rows == 0 && !known_.optionNames.count(n.text))
            error(n.start, "no 8001 defines options named '" + quoted(n.text) +
                               "': the menu shows nothing and waits for ever");
        else if (rows > kChoiceLines)
            warning(n.start, std::to_string(rows) + " options are named '" + quoted(n.text) +
                                 "': only the first five are shown");
    }

    void button(const Token& t) {
        const Token n = name("button name");
        const Token g = name("group");
        number(read(), "x");
        number(read(), "y");
        picture(read(), PictureUse::Member);
        picture(read(), PictureUse::Member);
        // -1 stands alone; any other value is the first of four numbers, and three more follow. So
        // "-1" takes one token and "0;0;80;20" takes four. The save spec works the same way.
        if (number(read(), "hit spec") != -1)
            for (int i = 0; i < 3; ++i) number(read(), "hit rectangle");
        if (number(read(), "save spec") != -1)
            for (int i = 0; i < 3; ++i) number(read(), "save rectangle");
        // Actions 14 and 15 bring one more operand, a section or a picture. It has to be read
        // before the show flag, which is the last operand in each form.
        const int32_t action = number(read(), "action code");
        if (action == 14) {
            const Token s = read();
            section(s, "button section");
            regionScript(s);
        }
        // The collecting walk has usually set this already, and the npos test makes the reporting
        // walk keep that first button.
        if (action == 11 && known_.titleButton == std::string::npos) known_.titleButton = t.start;
        if (action == 15) picture(read(), PictureUse::ViewerButton);
        number(read(), "show flag");
        takeRegion(t, {n.text, g.text}, "the button takes no row");
    }

    // A sequence whose END is not on its line reads the lines after it as
    // pictures; what that reading finds is one fault, reported once.
    void sequence(const Token& t) {
        // Remembers how many findings existed before the operands, so those caused by reading
        // foreign lines as pictures can be taken back below.
        const size_t before = findings_.size();
        // A sequence may run over several lines, so number() must not call its operands missing
        // from the command's line.
        acrossLines_ = true;
        size_t pictures = 0;
        const bool ended = sequenceOperands(t, pictures);
        const size_t endAt = offsetOf(readFrom_);
        // A sequence over several lines is accepted as long as its operands are in order. Findings
        // among them, or more than five pictures, mean that other lines were swallowed because END
        // is missing, and one error replaces them all.
        if (!ended || (lineEndBetween(t.start, std::min(endAt, size_)) && (findings_.size() > before || pictures > 5))) {
            findings_.resize(before);
            error(t.start, ended ? "6542 without END on its line: the player reads the lines after it as its "
                                   "pictures, up to the END at line " + std::to_string(lineOf(lastEnd_))
                                 : "6542 without END: the rest of the script is read as its pictures");
        }
    }
    // The offset of the END token, for the line number in the error of sequence(). It is valid
    // when sequenceOperands() has returned true.
    size_t lastEnd_ = 0;

    bool sequenceOperands(const Token& t, size_t& pictures) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, so END, End and end are
        // all accepted, with exactly three bytes.
        auto isEnd = [](const std::string& s) {
            return s.size() == 3 && (s[0] | 0x20) == 'e' && (s[1] | 0x20) == 'n' && (s[2] | 0x20) == 'd';
        };
        Token last;
        for (;;) {
            if (pos_ >= base_ + size_) return false;
            // Operands are taken in threes: x, y, picture. In "6542;0;0;P1;2;50;END" the first
            // three place P1 at 0,0. The second three end in END, which makes 2 the effect type
            // and 50 the delay.
            const Token x = read();
            const Token y = read();
            // This has to be tested before the third read, which would otherwise take the token
            // after END, the start of the next command.
            if (isEnd(y.text)) {
                // One number before END: the delay is taken from the last y.
                lastEnd_ = y.start;
                number(x, "effect type");
                return true;
            }
            const Token third = read();
            if (isEnd(third.text)) {
                lastEnd_ = third.start;
                const int32_t type = number(x, "effect type");
                number(y, "delay");
                if (type != 0 && type != 1 && type != 2 && type != 3 && type != 4 && type != 10)
                    warning(x.start, "effect type " + std::to_string(type) + " draws nothing (0 to 4 and 10 exist)");
                if (pictures == 0) warning(t.start, "6542 names no picture");
                return true;
            }
            number(x, "x");
            number(y, "y");
            // Counts before it compares, so the sixth picture and each one after it are reported.
            if (++pictures > 5) error(third.start, "a sixth picture: a sequence shows at most five");
            picture(third, PictureUse::Member);
            last = third;
        }
    }

    void scriptRegion(const Token& t) {
        const Token n = name("option name");
        read();  // the option's text
        const char* mark = "[8003]";
        const char* from = pos_;
        const char* end = base_ + size_;
        // A plain byte search for the six characters of the mark. The result only bounds the check
        // below: pos_ stays behind the option's text, so the main walk goes on into the block and
        // looks at its commands.
        const char* found = std::search(from, end, mark, mark + 6);
        if (found == end) {
            error(t.start, "no [8003] after this 8001: the rest of the script becomes the option's block");
        } else {
            // The block runs to the first [8003], whatever stands between:
            // an option defined before it is swallowed by this one.
            for (ScriptPos p = from; p < found;) {
                const ScriptPos tokenAt = p;
                p = readToken(e_, e_.token, p, 0, false);
                // Ends the check once a token reaches past the [8003], or when the reader no
                // longer advances.
                if (p > found || p <= tokenAt) break;
                if (std::strcmp(e_.token, "8001") == 0) {
                    size_t start = offsetOf(tokenAt);
                    while (start < size_ && (at(start) == 0x01 || skippedBefore(at(start)))) ++start;
                    error(t.start, "no [8003] ends this option before the next 8001 at line " +
                                       std::to_string(lineOf(start)) +
                                       ": that option becomes part of this one's block and is never shown");
                    break;
                }
            }
        }
        // The region has no group, so it can be freed by its name alone.
        takeRegion(t, {n.text, ""}, "8001 overwrites row 0");
    }

    void screenEffect() {
        const Token modeTok = read();
        const int32_t mode = number(modeTok, "mode");
        if (mode == 1) {
            number(read(), "red");
            number(read(), "green");
            number(read(), "blue");
            number(read(), "milliseconds");
        } else if (mode == 2) {
            const Token effectTok = read();
            const int32_t effect = number(effectTok, "effect");
            // The token after the effect decides the form without being read.
            const ScriptPos save = pos_;
            const Token peek = read();
            pos_ = save;
            // A digit as first byte selects the three colour values; anything else is a picture
            // name. A picture whose name begins with a digit therefore counts as a colour.
            if (isDigit(static_cast<Byte>(peek.text.empty() ? 0 : peek.text[0]))) {
                number(read(), "red");
                number(read(), "green");
                number(read(), "blue");
            } else {
                const Token pic = read();
                picture(pic, PictureUse::Member);
                int w = 0, h = 0;
                // A picture larger than 800 × 600 takes one direction for each side that is too
                // long, height first. 1600 × 600 takes one, 1600 × 1200 takes two and 800 × 600
                // none.
                if (pictures_ && pictures_->size && pictures_->size(pic.text, w, h)) {
                    if (h > 600) number(read(), "direction for a tall picture");
                    if (w > 800) number(read(), "direction for a wide picture");
                } else {
                    // Without the picture its size is unknown: tokens on the
                    // line beyond the effect's own are its directions.
                    const size_t extra = tokensLeftOnLine() - std::min(tokensLeftOnLine(), effectArguments(effect));
                    for (size_t i = 0; i < std::min<size_t>(extra, 2); ++i) number(read(), "direction");
                }
            }
            // The number of operands read in each case must agree with effectArguments(), which is
            // used to guess the directions above.
            switch (effect) {
            case 1:
            case 2: number(read(), "step divisor"); break;
            case 3:
            case 4:
            case 7:
            case 8: number(read(), "delay"); break;
            case 5:
            case 6:
                number(read(), "delay");
                number(read(), "direction");
                break;
            case 0: break;
            default:
                warning(effectTok.start, "effect " + std::to_string(effect) + " does not exist (0 to 8)");
                break;
            }
            if (effect == 8) add(effectTok.start, Severity::Note, kTileReach);
        } else if (mode == 3) {
            number(read(), "kind");
            number(read(), "start");
            number(read(), "distance");
        } else {
            warning(modeTok.start, "screen effect mode " + std::to_string(mode) + " does nothing (1, 2 or 3)");
        }
    }

    static size_t effectArguments(int32_t effect) {
        switch (effect) {
        case 1: case 2: case 3: case 4: case 7: case 8: return 1;
        case 5: case 6: return 2;
        default: return 0;
        }
    }

    // Tokens between the read position and the end of its line.
    size_t tokensLeftOnLine() const {
        // When the byte before the read position is a line end, the reader has already gone past
        // it. Counting from here would then count the tokens of the next line.
        if (offsetOf(pos_) > 0 && at(offsetOf(pos_) - 1) == 0x01) return 0;  // the line has ended
        size_t n = 0;
        bool inToken = false;
        for (size_t i = offsetOf(pos_); i < size_ && at(i) != 0x01; ++i) {
            const bool separator = at(i) == ';' || at(i) == ',';
            // Adds one at the start of each run of bytes between separators, so ";30;1" gives 2
            // and repeated separators add nothing.
            if (!separator && !inToken) ++n;
            inToken = !separator;
        }
        return n;
    }

    void define(const Token& t) {
        const Token n = read();
        // The value reaches to the line end, so separators in it belong to it.
        const Token value = read(0x01);
        if (defined_.count(n.text) && report_)
            warning(n.start, "'" + quoted(n.text) +
                                 "' is defined again: its name is replaced by its value, so this makes a new "
                                 "variable named after that value (change a variable with 51100)");
        // The 50002 commands passed so far have already lowered the count. Even when the table is
        // full the rest of the checks go on, and the name is entered in defined_, so later uses do
        // not bring further warnings.
        if (variableRows_ >= kVariableRows) {
            error(t.start, "a 51st variable: the definition is ignored");
        } else {
            ++variableRows_;
        }
        // Only the collecting walk writes here, so the list is complete before the reporting walk
        // relies on it.
        if (!report_ && !known_.variables.count(n.text)) known_.variables[n.text] = n.start;
        const Byte c = static_cast<Byte>(value.text.empty() ? 0 : value.text[0]);
        // A value that begins in any other way is plain text and needs no check.
        if (isDigit(c) || c == '-') {
            std::vector<std::string> names;
            const std::string p = expressionProblem(value.text, names);
            if (!p.empty()) error(value.start, "the value cannot be computed: " + p);
            for (const std::string& v : names)
                if (v != n.text) use(v, value.start);
        }
        defined_.insert(n.text);
    }

    // The parts of the condition or calculation that starts at pos_, as the
    // player rewrites them. Leaves e_.execState.scriptPos where the player's
    // rewrite stops.
    std::vector<std::string> rewrite(ScriptPos& lineEnd) {
        // The rewrite starts from the engine's own position and not from pos_, which stays where
        // it is. Callers must move pos_ themselves afterwards.
        e_.execState.scriptPos = pos_;
        lineEnd = rewriteCondition(e_);
        std::vector<std::string> parts;
        // Copies up to and including the first empty slot, since slots behind it do not belong to
        // this text.
        for (const auto& slot : e_.condSlots) {
            parts.emplace_back(slot);
            if (!slot[0]) break;
        }
        // If no slot was empty, the closing empty part is added here. With the one below, a list
        // ends in at least two empty parts: "a", "=", "1" becomes five entries.
        if (parts.back().size()) parts.emplace_back();
        parts.emplace_back();  // the chain looks one part ahead
        return parts;
    }

    // Whether the condition or calculation text from pos_ is too long for the
    // player's work areas.
    bool tooLong(size_t start, ScriptPos lineEnd) {
        size_t n = 0;
        // A comma counts when another part follows it, and the first part is added unless the text
        // begins with a comma. "a,=,1" gives 2 + 1 = 3, and ",a,=,1," gives 3 + 0 = 3.
        for (const char* c = e_.condText; *c; ++c) n += *c == ',' && c[1] && c[1] != ',';
        const size_t parts = e_.condText[0] ? n + (e_.condText[0] != ',') : 0;
        (void)lineEnd;
        // A buffer filled to its last usable byte counts as too long, because a text that just
        // fits cannot be told from one that was cut.
        if (std::strlen(e_.condText) >= sizeof e_.condText - 1 || parts > 9) {
            error(start, "the text is too long: the player keeps at most 9 parts of 99 bytes");
            return true;
        }
        for (const auto& slot : e_.condSlots)
            if (std::strlen(slot) >= sizeof slot - 1) {
                error(start, "the text is too long: the player keeps at most 9 parts of 99 bytes");
                return true;
            }
        return false;
    }

    void ifBlock(const Token& t) {
        // Skips the line end in front of the condition, if there is one, so findings point at its
        // text.
        const size_t condStart = offsetOf(pos_) + (at(offsetOf(pos_)) == 0x01 ? 1 : 0);
        ScriptPos lineEnd = nullptr;
        std::vector<std::string> parts = rewrite(lineEnd);
        // Parts of a text that is too long may be cut, so evaluating them would only add
        // misleading errors.
        if (!tooLong(condStart, lineEnd)) {
            std::vector<std::string> names;
            const std::string p = chainProblem(parts, false, names);
            if (!p.empty()) error(condStart, "the condition cannot be evaluated: " + p);
            for (const std::string& v : names) use(v, condStart);
        }
        const size_t nl = offsetOf(lineEnd);
        if (nl >= size_) {
            error(t.start, "the condition is the last line: its block is missing");
            // One past the end makes the loop in run() stop.
            pos_ = base_ + size_ + 1;
            return;
        }
        if (at(nl + 1) != '{') {
            error(nl + 1, "the block of 50080 must begin with '{' as the first character of the next line");
            // Goes on with the next line as ordinary script, so the commands there are still
            // looked at.
            pos_ = base_ + nl + 1;
            return;
        }
        // The false path: skip to the matching '}' and look for the else marker.
        size_t p = nl + 2;
        int depth = 1;
        while (p < size_) {
            const Byte b = at(p++);
            // The second byte of a CP932 character can have the value of '{' or '}', so both bytes
            // are passed together and such a byte does not change the depth.
            if (plat::isDBCSLeadByte(b)) {
                if (p < size_) ++p;
                continue;
            }
            if (b == '{') ++depth;
            if (b == '}' && --depth == 0) break;
        }
        // p is now one behind the matching '}'. An unclosed block has no else to look for, and
        // checkBraces() reports its '{'.
        if (depth == 0) elseCheck(p);
        // The else block is not lost: the walk reaches it later, when it reads 50083 as a command.
        pos_ = base_ + nl + 2;  // the true path: into the block
    }

    void elseCheck(size_t after) {
        // Looks ahead from the '}' without moving pos_. If the very next token is 50083, the else
        // is found and nothing is reported.
        ScriptPos q = readToken(e_, e_.token, base_ + after, 0, false);
        (void)q;
        if (std::strcmp(e_.token, "50083") == 0) return;
        // Passes all blank lines, separators and spaces to see whether an else stands further on.
        // After '}' and two line ends, the read above yields an empty token, while this one finds
        // the 50083.
        size_t r = after;
        while (r < size_ && (at(r) == 0x01 || at(r) == ';' || at(r) == ',' || at(r) == ' ')) ++r;
        readToken(e_, e_.token, base_ + r, 0, false);
        if (std::strcmp(e_.token, "50083") == 0)
            error(r, "this else is not seen after a false condition: a blank line stands between the '}' and "
                     "50083, so neither block runs");
    }

    void calculation(const Token& t) {
        (void)t;
        const size_t start = offsetOf(pos_) + (at(offsetOf(pos_)) == 0x01 ? 1 : 0);
        ScriptPos lineEnd = nullptr;
        std::vector<std::string> parts = rewrite(lineEnd);
        if (!tooLong(start, lineEnd)) {
            std::vector<std::string> names;
            const std::string p = chainProblem(parts, true, names);
            if (!p.empty()) error(start, "the calculation cannot be evaluated: " + p);
            for (const std::string& v : names) use(v, start);
        }
        // The run loop then reads the calculation's text as its next token.
        const Token again = read();
        if (!again.text.empty() && isDigit(static_cast<Byte>(again.text[0])))
            error(again.start, "the run loop reads the calculation's text again, as command " +
                                   std::to_string(tokenNumber(again.text.c_str())) +
                                   ": begin the calculation with its variable");
    }
};

// Every "[147]" marker, the way the loader finds them.
void checkMarkers(Script& e, const std::string& text, std::vector<Finding>& out) {
    // Section name to its first marker. This check works on the raw text, so it also sees markers
    // that the token walk would take as an operand.
    std::map<std::string, size_t> first;
    size_t count = 0;
    for (size_t at = text.find("[147]"); at != std::string::npos; at = text.find("[147]", at + 5)) {
        ++count;
        const size_t nameStart = at + 5;
        const size_t nl = text.find('\x01', nameStart);
        if (nl == std::string::npos) {
            out.push_back({at, Severity::Error, "the section marker's name is not ended by a line end"});
            // Without a line end after this marker there is none after any later one either, so
            // the search can stop.
            break;
        }
        const std::string name = text.substr(nameStart, nl - nameStart);
        if (name.size() > kSectionNameMax)
            out.push_back({at, Severity::Error,
                           "the section name has " + std::to_string(name.size()) + " bytes: at most 51 are allowed"});
        if (name.find_first_of(";,") != std::string::npos)
            out.push_back({nameStart, Severity::Warning,
                           "the section name holds ';' or ',': the run loop reads the rest of the name as commands "
                           "when it passes the marker"});
        // Markers are counted whether or not their names repeat. One beyond the first 100 is not
        // entered in `first`, so it is not reported as a duplicate too.
        if (count > kSectionRows) {
            out.push_back({at, Severity::Error,
                           "section " + std::to_string(count) + ": the player indexes only the first 100, so '" +
                               quoted(name) + "' cannot be reached by name"});
            continue;
        }
        // emplace() leaves an existing entry alone, so `it` stays at the first definition, the one
        // that jumps reach.
        const auto [it, inserted] = first.emplace(name, at);
        if (!inserted) {
            size_t line, column;
            lineAndColumn(text, it->second, line, column);
            out.push_back({at, Severity::Warning,
                           "the section '" + quoted(name) + "' is defined again: jumps go to the first, at line " +
                               std::to_string(line)});
        }
    }
    (void)e;
}

// '{' and '}' counted as the player's block skipping counts them.
void checkBraces(const std::string& text, std::vector<Finding>& out) {
    // The offsets of braces still open, the innermost last. Each '}' removes the last one, so what
    // remains at the end points at the '{' that lack a partner.
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        const Byte b = static_cast<Byte>(text[i]);
        if (plat::isDBCSLeadByte(b)) {
            ++i;
            continue;
        }
        if (b == '{') open.push_back(i);
        if (b == '}') {
            if (open.empty())
                out.push_back({i, Severity::Error, "'}' without a '{' before it"});
            else
                open.pop_back();
        }
    }
    for (size_t i : open) out.push_back({i, Severity::Error, "'{' is never closed by '}'"});
}

}  // namespace

std::vector<Finding> lintScript(const std::string& cp932Text, const GamePictures* pictures) {
    // The player's own engine holds the text, so its tokenizer, section
    // index, rewriting and layout do the reading.
    plat::HeadlessHost host(plat::HeadlessOptions{});
    // The engine is declared after the host it uses, so it is destroyed first.
    auto e = std::make_unique<Script>(host);
    ScHead& row = e->headTable[0];
    // The text ends at its first zero byte, as the player's does.
    const std::string text = cp932Text.substr(0, cp932Text.find('\0'));
    // make_unique sets the array to zero, so the 10 extra bytes end the text with zeros when a
    // read runs up to its end.
    row.text = std::make_unique<char[]>(text.size() + 10);
    std::copy(text.begin(), text.end(), row.text.get());
    row.textSize = text.size() + 10;
    row.cursor = row.text.get();
    row.inUse = 1;
    row.name = "MAINSCRIPT";
    // Has to come before the walks, since section() and regionScript() look names up in this
    // index.
    indexSections(*e, row);
    row.cursor = row.text.get();
    e->lineLeadBytes = 24;  // set with the text window at start-up
    e->textWindowX = 52;
    e->textWindowY = 448;

    // Passed by reference to both walks: what the first one gathers is what the second one checks
    // against.
    Known known;
    {
        Walker collect(*e, text, pictures, known, false);
        collect.run();
    }
    // Names defined anywhere, for targets and menus: a second quick look.
    {
        // Regions and groups come from the tokens after 8001 and 4071.
        ScriptPos p = row.text.get();
        const char* end = row.text.get() + text.size();
        // Looks at the tokens one after another without following commands, so every 8001 or 4071
        // counts, also one inside a block. The names must be complete before the reporting walk,
        // which checks targets that may be defined further down.
        while (p < end) {
            p = readToken(*e, e->token, p, 0, false);
            const std::string tok = e->token;
            if (tok == "8001" || tok == "4071") {
                p = readToken(*e, e->token, p, 0, false);
                known.regionNames.insert(e->token);
                if (tok == "8001") known.optionNames.insert(e->token);
                if (tok == "4071") {
                    p = readToken(*e, e->token, p, 0, false);
                    known.groups.insert(e->token);
                }
            }
        }
    }
    // A new Walker, so defined variables and rows in use start from the beginning again.
    Walker walk(*e, text, pictures, known, true);
    std::vector<Finding> findings = walk.run();
    // The earlier of the two places, or npos when the script has neither a message nor such a
    // button, and then BREAKID is not needed.
    const size_t titleButtonUse = std::min(known.firstMessage, known.titleButton);
    if (titleButtonUse != std::string::npos && !findSection(*e, "BREAKID"))
        findings.push_back({titleButtonUse, Severity::Warning,
                            "no section BREAKID: the text window's title button (and a button with action 11) asks "
                            "its question and then does nothing; [147]BREAKID marks where the title screen begins"});
    checkMarkers(*e, text, findings);
    checkBraces(text, findings);
    // The marker and brace findings were appended behind those of the walk, so sorting brings them
    // to their places. It has to come before std::unique, which compares neighbours only, and
    // being stable it keeps the order of findings at the same offset.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
    // One finding per place and text.
    findings.erase(std::unique(findings.begin(), findings.end(),
                               [](const Finding& a, const Finding& b) { return a.offset == b.offset && a.text == b.text; }),
                   findings.end());
    return findings;
}

// Both numbers start at 1, and the column counts characters, not bytes: after one double-byte
// character, offset 2 is column 2. An offset past the end gives the position at the end of the
// text.
void lineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size();) {
        const Byte b = static_cast<Byte>(text[i]);
        if (b == 0x01) {
            ++line;
            column = 1;
            ++i;
            continue;
        }
        // A lead byte directly before a line end, or as the last byte, counts as one byte.
        // Otherwise the line end would be swallowed as its second half and all later line numbers
        // would be one too low.
        i += (plat::isDBCSLeadByte(b) && i + 1 < text.size() && text[i + 1] != '\x01') ? 2 : 1;
        ++column;
    }
}

}  // namespace lint
