// Parsing of replay files.
#include "platform/headless/Replay.h"

#include "platform/files/Codepage.h"
#include "platform/Win32Types.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace plat {

namespace {

// Names are matched exactly as spelled here, so `key Space` is refused while `key space` is
// accepted.
struct KeyName {
    const char* name;
    unsigned vk;
};

// Letters and digits are not listed because keyCode works them out itself. The message for an
// unknown key in parseLine spells out these names, so a change here has to be repeated there.
const KeyName kKeys[] = {
    {"space", VK_SPACE},   {"escape", VK_ESCAPE}, {"return", VK_RETURN}, {"ctrl", VK_CONTROL},
    {"tab", VK_TAB},       {"shift", VK_SHIFT},   {"backspace", VK_BACK}, {"left", VK_LEFT},
    {"up", VK_UP},         {"right", VK_RIGHT},   {"down", VK_DOWN},
};

// Only blanks and tabs separate words, and runs of them count as one. There is no quoting, so a
// single text of a `dialog` line cannot contain a blank.
std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // With trailing blanks the scan ends where the word would start; without this test an
        // empty word would be added.
        if (i > start) words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

// Accepts an optional sign followed by decimal digits up to the end of the string, with both
// limits included. `out` is written only on success.
bool parseInt(const std::string& s, long long min, long long max, long long& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Refuses an empty string and a sign with nothing after it.
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so v is at most 2^40 before the next multiplication by ten and
        // cannot overflow however many digits follow.
        if (v > (1LL << 40)) return false;
    }
    if (negative) v = -v;
    if (v < min || v > max) return false;
    out = v;
    return true;
}

bool keyCode(const std::string& name, unsigned& vk) {
    for (const KeyName& k : kKeys)
        if (name == k.name) {
            vk = k.vk;
            return true;
        }
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') {
            // Virtual key codes of letters are the upper-case ASCII codes, so `key a` and `key A`
            // both give 0x41.
            vk = static_cast<unsigned>(c - 'a' + 'A');
            return true;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            vk = static_cast<unsigned>(c);
            return true;
        }
    }
    return false;
}

// 0 stands for an unknown word; it cannot be confused with an answer, since none of the four IDs
// is 0.
int answerId(const std::string& s) {
    if (s == "ok") return IDOK;
    if (s == "cancel") return IDCANCEL;
    if (s == "yes") return IDYES;
    if (s == "no") return IDNO;
    return 0;
}

// A shot's file stays inside the shots folder.
bool safeShotName(const std::string& s) {
    if (s.empty() || s[0] == '/' || s.back() == '/') return false;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find('/', start);
        if (end == std::string::npos) end = s.size();
        const std::string part = s.substr(start, end - start);
        // Whole parts are compared, so `a/../b` fails at its second part and `a//b` at the empty
        // one, while `a..b/c.bmp` passes.
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Parses one command; false with a message (without the file and line).
bool parseLine(const std::vector<std::string>& w, ReplayLine& out, std::string& why) {
    // There must be at least one word; parseReplay skips blank lines before calling.
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    auto count = [&](size_t n, const char* form) {
        if (args == n) return true;
        why = std::string("'") + cmd + "' needs the form: " + form;
        return false;
    };
    long long a = 0, b = 0;
    if (cmd == "move" || cmd == "click" || cmd == "rclick") {
        if (!count(2, (cmd + " X Y").c_str())) return false;
        if (!parseInt(w[1], -32768, 32767, a) || !parseInt(w[2], -32768, 32767, b)) {
            why = "'" + cmd + "' needs two whole numbers from -32768 to 32767, not '" + w[1] + " " + w[2] + "'";
            return false;
        }
        out.kind = cmd == "move" ? ReplayKind::Move : cmd == "click" ? ReplayKind::Click : ReplayKind::RClick;
        out.x = static_cast<int>(a);
        out.y = static_cast<int>(b);
        return true;
    }
    if (cmd == "key") {
        if (!count(1, "key NAME")) return false;
        if (!keyCode(w[1], out.key)) {
            why = "unknown key '" + w[1] + "' (space, escape, return, ctrl, tab, shift, backspace, left, up, right, down, a letter or a digit)";
            return false;
        }
        out.kind = ReplayKind::Key;
        out.name = w[1];
        return true;
    }
    if (cmd == "wait") {
        if (!count(1, "wait MS")) return false;
        // parseInt allows a sign, so `+5` and even `-0` would pass the range check; the first
        // character is tested to refuse them. The upper limit makes the cast to uint32_t lossless.
        if (!parseInt(w[1], 0, 0x7FFFFFFF, a) || w[1][0] == '-' || w[1][0] == '+') {
            why = "'wait' needs a number of milliseconds, not '" + w[1] + "'";
            return false;
        }
        out.kind = ReplayKind::Wait;
        out.ms = static_cast<uint32_t>(a);
        return true;
    }
    if (cmd == "answer") {
        if (!count(1, "answer ok|cancel|yes|no")) return false;
        out.answer = answerId(w[1]);
        if (!out.answer) {
            why = "'answer' takes ok, cancel, yes or no, not '" + w[1] + "'";
            return false;
        }
        out.kind = ReplayKind::Answer;
        return true;
    }
    if (cmd == "menu") {
        if (!count(1, "menu ITEM")) return false;
        out.kind = ReplayKind::Menu;
        out.name = w[1];
        return true;
    }
    if (cmd == "dialog") {
        // The last word is always the button: `dialog ok cancel` enters the text "ok" and cancels.
        // The number of texts is not checked here, and none at all is accepted.
        if (args < 1 || (w.back() != "ok" && w.back() != "cancel")) {
            why = "'dialog' needs the form: dialog NAME NICK READING ok|cancel";
            return false;
        }
        out.kind = ReplayKind::Dialog;
        out.answer = answerId(w.back());
        // Stops before the button: `dialog A - ok` has four words, so i takes 1 and 2 and the
        // texts become "A" and "".
        for (size_t i = 1; i + 1 < w.size(); ++i) {
            std::string cp;
            if (w[i] == "-") {
                out.texts.emplace_back();
                continue;
            }
            // Converting while parsing means a text that does not fit the code page is reported
            // with its line, before the replay is used.
            if (!utf8ToCp932(w[i], cp)) {
                why = "the text '" + w[i] + "' cannot be written in code page 932";
                return false;
            }
            out.texts.push_back(cp);
        }
        return true;
    }
    if (cmd == "shot") {
        if (!count(1, "shot FILE")) return false;
        if (!safeShotName(w[1])) {
            why = "the shot file '" + w[1] + "' must be a relative path without '.' or '..' parts";
            return false;
        }
        out.kind = ReplayKind::Shot;
        out.name = w[1];
        return true;
    }
    if (cmd == "until" || cmd == "choose") {
        if (args < 1) {
            why = "'" + cmd + "' needs the form: " + (cmd == "until" ? "until TEXT or until /REGEX/" : "choose TEXT");
            return false;
        }
        std::string text;
        // The words are joined again with single blanks, so a run of blanks or tabs inside the
        // text or expression shrinks to one.
        for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        out.kind = cmd == "until" ? ReplayKind::Until : ReplayKind::Choose;
        // The length test keeps a lone `/` from serving as both delimiters; it stays plain text.
        // `/ab/` has four characters, and the two in the middle are kept. For `choose`, slashes
        // are ordinary characters.
        out.regex = cmd == "until" && text.size() >= 2 && text.front() == '/' && text.back() == '/';
        if (out.regex) {
            text = text.substr(1, text.size() - 2);
            try {
                // Compiled only to find errors early; the line keeps the expression as text.
                std::regex check(text);
            } catch (const std::regex_error& e) {
                why = "'" + text + "' is not a regular expression: " + e.what();
                return false;
            }
        }
        std::string cp;
        // Only the success of the conversion matters: `cp` is dropped and the name stays UTF-8.
        if (!out.regex && !utf8ToCp932(text, cp)) {
            why = "the text '" + text + "' cannot be written in code page 932";
            return false;
        }
        out.name = text;
        return true;
    }
    if (cmd == "quit") {
        if (!count(0, "quit")) return false;
        out.kind = ReplayKind::Quit;
        return true;
    }
    why = "unknown command '" + cmd + "'";
    return false;
}

}  // namespace

// All or nothing: the first bad line empties `out.lines` and ends the parse. A text with only
// blank lines and comments succeeds with no lines.
bool parseReplay(std::string_view text, const std::string& fileName, Replay& out, std::string& error) {
    out.file = fileName;
    out.lines.clear();
    // A byte order mark would otherwise become part of the first command word.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank lines are skipped, so that messages give the line number an editor
        // shows.
        ++lineNo;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // splitWords does not treat a carriage return as a separator, so with CRLF line ends
        // `quit` would be read as an unknown command.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        ReplayLine r;
        r.line = lineNo;
        std::string why;
        if (!parseLine(words, r, why)) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + why;
            out.lines.clear();
            return false;
        }
        // Rebuilt from the words, so `click  10   20 # go` is kept as `click 10 20`.
        std::string source;
        for (const std::string& w : words) source += (source.empty() ? "" : " ") + w;
        r.source = std::move(source);
        out.lines.push_back(std::move(r));
    }
    return true;
}

bool loadReplay(const std::string& hostPath, Replay& out, std::string& error) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        error = hostPath + ": cannot read the replay file";
        return false;
    }
    std::ostringstream buffer;
    // An empty file sets the fail state of `buffer`, not of `in`; str() is then empty and the
    // result is a replay without lines.
    buffer << in.rdbuf();
    if (in.bad()) {
        error = hostPath + ": cannot read the replay file";
        return false;
    }
    return parseReplay(buffer.str(), hostPath, out, error);
}

// The reverse of answerId. The results are string literals, so the caller must not free them.
const char* answerName(int id) {
    switch (id) {
    case IDOK: return "ok";
    case IDCANCEL: return "cancel";
    case IDYES: return "yes";
    case IDNO: return "no";
    default: return "";
    }
}

}  // namespace plat
