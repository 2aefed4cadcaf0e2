/*
 * Runs the player on a game folder and turns what it leaves into something tests can examine. The
 * replay is written first, the player runs to its end or to the time limit, and then its trace is
 * parsed line by line into JSON objects. The event, box and text helpers work on those objects,
 * whereas screenshots stay on disk and are loaded only when asked for.
 */
#include "tests/support/HeadlessRun.h"

#include "tests/support/Process.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace mt {

std::vector<QJsonObject> HeadlessRun::events(const char* ev) const {
    std::vector<QJsonObject> out;
    for (const QJsonObject& o : trace) {
        if (o.value("ev").toString() == QLatin1String(ev)) out.push_back(o);
    }
    return out;
}

std::string HeadlessRun::traceText() const {
    std::string text;
    for (const QJsonObject& o : trace) text += QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n";
    return text;
}

QImage HeadlessRun::shot(const std::string& file) const { return loadImage(shots / file); }

QImage loadImage(const fs::path& file) {
    QImage image;
    if (!image.load(QString::fromStdString(file.string()))) return {};
    // One pixel format for every picture keeps comparisons independent of how the file stored it.
    return image.convertToFormat(QImage::Format_RGB32);
}

// The mask drops the alpha byte: an opaque 0xFF203060 gives 0x203060.
uint32_t pixelAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

std::string describe(const HeadlessRun& run) {
    std::ostringstream s;
    s << "status " << run.status << "\n--- output ---\n" << run.output << "--- trace ---\n" << run.traceText();
    return s.str();
}

std::vector<BoxLine> boxLines(const HeadlessRun& run) {
    std::vector<BoxLine> out;
    for (const QJsonObject& o : run.events("box"))
        out.push_back({o["caption"].toString().toStdString(), o["text"].toString().toStdString(),
                       o["answer"].toString().toStdString()});
    return out;
}

HeadlessRun runHeadless(GameFolder& game, const std::string& replay, const std::vector<std::string>& extraArgs) {
    // Each call takes a fresh run folder, so several runs of one game keep their traces and shots
    // apart.
    return runHeadlessIn(game.path(), game.newRunFolder(), replay, extraArgs);
}

HeadlessRun runHeadlessIn(const fs::path& gameDir, const fs::path& dir, const std::string& replay,
                          const std::vector<std::string>& extraArgs) {
    const fs::path replayFile = dir / "replay.txt";
    const fs::path traceFile = dir / "trace.jsonl";
    HeadlessRun run;
    run.shots = dir / "shots";
    fs::create_directories(run.shots);
    {
        // The block closes the replay file before the player starts, so no text is still waiting
        // in the buffer.
        std::ofstream out(replayFile, std::ios::binary | std::ios::trunc);
        out << replay;
    }

    std::vector<std::string> argv = {playerBinary(), "--game", gameDir.string(), "--headless", "--replay",
                                     replayFile.string(), "--trace", traceFile.string(), "--shots",
                                     run.shots.string()};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    const ProcessResult r = runProcess(argv);
    run.status = r.status;
    run.output = r.output;
    // These notes go into the output, so describe() shows them in failure messages.
    if (r.timedOut) run.output += "\n[killed: the run took too long in real time]\n";
    if (r.signal) run.output += "\n[ended by signal " + std::to_string(r.signal) + "]\n";

    // If the player wrote no trace file, the first getline fails and the trace stays empty without
    // a failure here.
    std::ifstream in(traceFile, std::ios::binary);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted before they are skipped, so the number in a failure matches the
        // file.
        ++lineNo;
        if (line.empty()) continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        // Valid JSON that is not an object, such as an array, is refused too; the lines after it
        // are still read.
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            ADD_FAILURE() << "trace line " << lineNo << " is not a JSON object: " << line;
            continue;
        }
        run.trace.push_back(doc.object());
    }
    return run;
}

}  // namespace mt
