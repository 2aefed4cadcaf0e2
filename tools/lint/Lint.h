// lint: what the player will do with a script that its author probably did
// not mean. The script is read with the player's own tokenizer, section
// index, condition rewriting, placeholder filling and message layout, so a
// finding never disagrees with what the player does.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lint {

// A note tells what the author may not expect of a correct script; it is
// neither an error nor a warning and never changes the status.
enum class Severity { Error, Warning, Note };

struct Finding {
    size_t offset = 0;  // byte position in the CP932 text
    Severity severity = Severity::Warning;
    std::string text;   // UTF-8
};

// How a command uses a picture name; each use looks in its own places.
enum class PictureUse {
    Member,      // archive member, else CGDATA\NAME (sprites, buttons, effects)
    Background,  // a file of that name, else as Member (2315)
    Viewer,      // a loose file: NAME, else CGDATA\NAME (4451)
    ViewerButton // a file of that name, else as Member (button action 15)
};

// What lint knows of the game folder's pictures. `problem` gives "" for a
// picture that is there and decodes, else why not (UTF-8). `size` gives the
// picture's width and height, false when unknown.
struct GamePictures {
    std::function<std::string(const std::string& cp932Name, PictureUse use)> problem;
    std::function<bool(const std::string& cp932Name, int& w, int& h)> size;
};

// The findings for one script text (CP932, 0x01 line ends), in text order.
// `pictures` is null when no game folder is given.
std::vector<Finding> lintScript(const std::string& cp932Text, const GamePictures* pictures);

// 1-based line and column (in characters) of a byte position of the text.
void lineAndColumn(const std::string& cp932Text, size_t offset, size_t& line, size_t& column);

}  // namespace lint
