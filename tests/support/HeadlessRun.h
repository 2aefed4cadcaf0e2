// Running the player headless on a GameFolder and reading what it left: the
// exit status, the trace (JSON Lines) and the screenshots.
//
// The command line is
//   morvith --game DIR --headless --replay FILE --trace FILE --shots DIR [extra...]
// (extra arguments such as "--max-ms", "5000" are appended).
#pragma once

#include "tests/support/GameFolder.h"

#include <QImage>
#include <QJsonObject>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace mt {

struct HeadlessRun {
    int status = -1;                  // the player's exit status (-1: killed or did not start)
    std::string output;               // its stdout and stderr
    std::vector<QJsonObject> trace;   // one object per trace line, in order
    std::filesystem::path shots;      // the --shots folder

    // The trace lines whose "ev" is `ev`, in order.
    std::vector<QJsonObject> events(const char* ev) const;
    // The whole trace as text, for failure messages.
    std::string traceText() const;
    // A screenshot written by a replay's `shot FILE` line, as Format_RGB32;
    // a null image when it is missing.
    QImage shot(const std::string& file) const;
};

// A trace's `box` line: caption, text and answer (UTF-8).
struct BoxLine {
    std::string caption, text, answer;
    bool operator==(const BoxLine& o) const { return caption == o.caption && text == o.text && answer == o.answer; }
    friend std::ostream& operator<<(std::ostream& os, const BoxLine& b) {
        return os << "{" << b.caption << ", " << b.text << ", " << b.answer << "}";
    }
};

// The run's `box` lines, in order.
std::vector<BoxLine> boxLines(const HeadlessRun& run);

HeadlessRun runHeadless(GameFolder& game, const std::string& replay, const std::vector<std::string>& extraArgs = {});
// The same for any game folder; `runDir` (an existing folder) receives the
// replay, the trace and the shots.
HeadlessRun runHeadlessIn(const std::filesystem::path& gameDir, const std::filesystem::path& runDir,
                          const std::string& replay, const std::vector<std::string>& extraArgs = {});

// The pixel at (x, y) as 0xRRGGBB (the image must hold the point).
uint32_t pixelAt(const QImage& image, int x, int y);

// A PNG (or any image) file as Format_RGB32; null when it cannot be read.
QImage loadImage(const std::filesystem::path& file);

// Description of a run for failure messages: status, output and trace.
std::string describe(const HeadlessRun& run);

}  // namespace mt
