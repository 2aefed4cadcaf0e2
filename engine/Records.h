// The record types of the engine's tables.
#pragma once

#include "platform/pixels/Picture.h"
#include "platform/Win32Types.h"

#include <cstdint>
#include <memory>
#include <string>

class Script;

// A position in a loaded script text, or none (nullptr). Texts are never
// freed or moved while the engine lives, so positions stay valid.
using ScriptPos = const char*;

// An engine operation stored in a region row (button actions).
using EngineAction = void (*)(Script&);

// One archive directory entry.
struct arcpack {
    uint32_t offset = 0;
    uint32_t size = 0;
    std::string name;  // empty: free row, ends the table for lookups
};

// One loaded script file.
struct ScHead {
    std::string name = "0";           // head name; "0" when free
    ScriptPos cursor = nullptr;       // start of text once loaded (scan position while loading)
    std::unique_ptr<char[]> text;     // descrambled text, file size + 10 zero bytes
    size_t textSize = 0;              // bytes in `text`, the ten zero bytes included
    uint8_t inUse = 0;
};

// One named section.
struct ScIndex {
    std::string sectionName;
    std::string headName;  // empty: free row
    ScriptPos textPos = nullptr;
};

// One script variable.
struct ScHensuu {
    std::string name;
    int32_t number = 0;
    std::string text;  // empty: substitution uses number
    uint8_t inUse = 0;
};

// Where the script runs, with the five-entry return stack (top = entry 0).
struct ExeScr {
    std::string curHead = "0";
    ScriptPos scriptPos = nullptr;
    ScriptPos prevScriptPos = nullptr;
    std::string retHead[5];
    ScriptPos retPos[5] = {};
};

// One region: a picture button or a script region (choice line). A field
// added here is compared in region/QuietPointer.cpp too.
struct rgnpack {
    plat::Rect hitRect;   // inclusive on all four edges
    plat::Rect saveRect;
    int32_t drawX = 0, drawY = 0;
    ScriptPos clickScript = nullptr;
    ScriptPos hoverScript = nullptr;
    ScriptPos spareScript = nullptr;
    std::string name;
    std::string group;
    std::string text;
    EngineAction action = nullptr;
    bool active = false;
    bool inUse = false;
    bool hovered = false;
    plat::Picture onPicture;
    plat::Picture offPicture;
    plat::Picture underPicture;
};

// The region under the pointer.
struct ExeRgndata {
    rgnpack row;
    bool hoverValid = false;
    int32_t hoverIndex = 0;
};

// One slot of an animation sequence.
struct SeqSlot {
    plat::Picture picture;
    int32_t x = 0, y = 0;
};
