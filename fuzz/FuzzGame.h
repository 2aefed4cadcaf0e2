// What the fuzz targets share: a game folder to run in, an engine on a
// headless host whose every way out comes back to the target, and the
// scramble of a plain text into a script file.
#pragma once

#include "engine/Script.h"
#include "platform/headless/HeadlessHost.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// The program ending (exit command, missing member, time limit, replay end):
// thrown from the host's exit hook instead of ending the fuzzing process.
struct ProgramEnded {
    int status;
};

// Makes (once per process) a game folder with bin/ql5_arc.dat holding the
// interface pictures and a few small pictures the corpus names, and makes it
// the current folder while the object lives. The folder the fuzzer started
// in comes back afterwards: libFuzzer reads corpus files named relative to
// it between inputs. The script file is left to the targets.
struct InGameFolder {
    InGameFolder();
    ~InGameFolder();
    InGameFolder(const InGameFolder&) = delete;
    InGameFolder& operator=(const InGameFolder&) = delete;
    std::filesystem::path previous;
};

// Writes bin/ql5_scr.dat (in the current folder) from a plain script text.
void writeScriptFile(const uint8_t* text, size_t size);
// Writes bin/ql5_arc.dat (in the current folder) as given.
void writeArchiveFile(const uint8_t* bytes, size_t size);
// Puts the standard archive of the game folder back.
void restoreArchiveFile();

// A headless host with bounded virtual time and token budget, a replay that
// clicks, presses keys and answers boxes, a trace to /dev/null, and an exit
// hook that throws ProgramEnded.
std::unique_ptr<plat::HeadlessHost> makeHost(uint32_t maxMs = 4000, uint64_t maxTokens = 20000);

}  // namespace fuzz
