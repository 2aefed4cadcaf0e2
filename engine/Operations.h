// The operations the subsystems offer each other, grouped by the folder that
// implements them. Subsystem folders call one another only through this list.
#pragma once

#include "engine/Script.h"

#include <cstddef>
#include <cstdint>
#include <string>

// ---- engine/: display mode, presentation, shared services ------------------
bool checkDisplay(Script& e, plat::Window& window, int w, int h);  // engine/Display.cpp
void enterFullScreen(Script& e, int w, int h);                      // engine/FullScreen.cpp
void leaveFullScreen(Script& e);                                    // engine/FullScreen.cpp
void toggleFullScreen(Script& e);                                   // engine/FullScreen.cpp
void present(Script& e);                                            // engine/Present.cpp
void pointerStep(Script& e);                                        // engine/PointerStep.cpp
// The pointer in client coordinates, as the pointer step computes it.
void clientPointer(Script& e, int32_t& x, int32_t& y);              // engine/PointerStep.cpp
// A message box owned by the main window (texts in CP932); traced as `box`.
int engineMessageBox(Script& e, const std::string& text, const std::string& caption, unsigned flags);  // engine/MessageBox.cpp
// rand / srand with the run-time library's arithmetic.
void seedRandom(Script& e, uint32_t seed);                          // engine/Random.cpp
int32_t nextRandom(Script& e);                                      // engine/Random.cpp
// Ends the process with the trace's `exit` and `vars` lines.
[[noreturn]] void exitEngine(Script& e, int status);                // engine/Exit.cpp
void writeExitTrace(Script& e, int status);                         // engine/Exit.cpp

// ---- data/: archive and script files ---------------------------------------
void descramble(const uint8_t* src, uint8_t* dst, size_t n);        // data/Descramble.cpp
void loadArchiveDirectory(Script& e);                               // data/Archive.cpp
const arcpack* findArchiveEntry(const Script& e, const std::string& name);  // data/Archive.cpp
void loadMember(Script& e, const std::string& name, plat::MemoryStream& out);  // data/Archive.cpp
void loadMemberIntoBuffer(Script& e, const std::string& name, uint8_t* buffer, size_t capacity);  // data/Archive.cpp
bool scriptFileExists(Script& e, const std::string& path);          // data/FileErrors.cpp
[[noreturn]] void fatalFileError(Script& e, const std::string& name);  // data/FileErrors.cpp
// A problem with a game file, told to the player and the author: one line
// "morvith: FILE: REASON" on standard error and a `file-error` trace line.
// Every warning or fatal box about a file comes with one. FILE is an engine
// path or a member name (CP932), shown in UTF-8 with '/' for '\'.
void reportFileProblem(Script& e, const std::string& file, const std::string& reason);  // data/FileErrors.cpp
// An engine path as the player's system spells it: UTF-8, '/' for '\'.
std::string shownGamePath(const std::string& enginePath);            // data/FileErrors.cpp
void loadScriptFile(Script& e, const std::string& headName, const std::string& path);  // data/ScriptFile.cpp
void selectScript(Script& e, const std::string& headName);         // data/ScriptFile.cpp
const ScIndex* findSection(const Script& e, const std::string& name);  // data/ScriptFile.cpp
void bindRegionSections(Script& e, const std::string& region, const std::string& s1,
                        const std::string& s2, const std::string& s3);  // data/ScriptFile.cpp
// A BMP picture from a member's stream (rewound by the caller) or from a
// loose file. A picture that cannot be decoded leaves `out` empty and is
// reported once per name, on standard error and as a `picture-error` trace
// line; the game goes on. Returns whether a picture was decoded.
bool decodePicture(Script& e, const std::string& name, plat::MemoryStream& stream, plat::Picture& out);  // data/DecodePicture.cpp
bool decodePictureFile(Script& e, const std::string& path, plat::Picture& out);                          // data/DecodePicture.cpp
// A picture or a picture area (`what`: "picture", "save area") that the
// picture memory budget refused: one line on standard error and a
// `picture-refused` trace line naming the command that asked for it, the
// name and the size; each refusal told once. The game goes on as for a
// picture that cannot be decoded.
void reportPictureRefusal(Script& e, const char* what, const std::string& name, int64_t width, int64_t height);  // data/PictureRefusal.cpp
// loadMember and decodePicture in one: a picture in the archive is decoded
// from the file a few rows at a time where its kind allows, without its
// bytes in memory whole; `stream` is used only when they must be.
bool loadMemberPicture(Script& e, const std::string& name, plat::MemoryStream& stream, plat::Picture& out);  // data/DecodePicture.cpp
// One past the last byte of the loaded text that holds pos (its buffer's
// end, the ten zero bytes included), or nullptr when pos lies in none.
ScriptPos scriptTextEnd(const Script& e, ScriptPos pos);            // data/ScriptFile.cpp

// ---- script/: tokenizer, run loop, variables, control flow ------------------
ScriptPos readToken(Script& e, char* dest, ScriptPos pos, uint8_t stop, bool substitute);  // script/Tokenizer.cpp
void substituteVariable(Script& e, char* token);                    // script/Tokenizer.cpp
void runScript(Script& e);                                          // script/RunLoop.cpp
bool dispatchCommand(Script& e, int32_t opcode);                    // script/CommandTable.cpp
void setInputMode(Script& e, uint8_t mode);                         // script/InputModes.cpp
void confirmExit(Script& e);                                        // script/InputModes.cpp
ScHensuu* findVariable(Script& e, const std::string& name);         // script/Variables.cpp
int32_t evaluateExpression(Script& e, const char* text);            // script/Expression.cpp
void pushReturn(Script& e);                                         // script/ReturnStack.cpp
void storeReturn(Script& e);                                        // script/ReturnStack.cpp
void popReturn(Script& e);                                          // script/ReturnStack.cpp
void clearReturnStack(Script& e);                                   // script/ReturnStack.cpp
void jumpToSection(Script& e);                                      // script/Jumps.cpp
// Runs a region's script: saves the place with storeReturn, then runs from pos under "RGNSCRIPT".
void runRegionScript(Script& e, ScriptPos pos);                     // script/RunLoop.cpp
// Where the script is, for authors: "MAINSCR byte 120, section LOOP".
std::string scriptPlace(const Script& e);                           // script/ScriptPlace.cpp
// Converts a token the way numeric arguments are read (atol).
int32_t tokenNumber(const char* token);                             // script/Tokenizer.cpp

// ---- text/: text window, messages, choices -----------------------------------
void loadTextWindow(Script& e, const std::string& fileName, int x, int y);  // text/TextWindow.cpp
void displayMessage(Script& e, const std::string& text);            // text/Message.cpp
void closeTextWindow(Script& e);                                    // text/TextWindow.cpp
void cursorBlink(Script& e);                                        // text/CursorBlink.cpp
void loadChoiceFrame(Script& e, const std::string& fileName);       // text/ChoiceFrame.cpp
// Fills order[0..n-1] with n distinct numbers from low to high, drawn from the
// shared generator seeded with the time in seconds.
void shuffleOrder(Script& e, int32_t* order, int32_t low, int32_t high, int32_t n);  // text/ShuffleOrder.cpp

// ---- picture/: backgrounds, effects, sequences, viewer -----------------------
// Cuts the 64 x 8 picture held in the 128-byte "feadpat.dat" buffer into the eight fadePatterns.
void cutFadePatterns(Script& e, const uint8_t* buffer128);         // picture/FadePatterns.cpp
// Button action 15: the viewer shows the picture named by the hovered region's text.
void openViewerAction(Script& e);                                   // picture/Viewer.cpp

// ---- region/: regions, pointer tracking, actions ------------------------------
void makeButton(Script& e, const std::string& name, const std::string& group, int x, int y, int actionCode,
                const std::string& onPicture, const std::string& offPicture, const plat::Rect& rect);  // region/Buttons.cpp
void showRegionGroup(Script& e, const std::string& group);          // region/RegionGroups.cpp
void hideRegionGroup(Script& e, const std::string& group);          // region/RegionGroups.cpp
void deactivateRegion(Script& e, const std::string& name);          // region/RegionGroups.cpp
void clearHoverRegion(Script& e);                                   // region/PointerTracking.cpp
// True when a pointer step now would change nothing (the pointer timer's quiet check).
bool pointerStepIsQuiet(Script& e);                                 // region/QuietPointer.cpp

// ---- command handlers (the command table of script/CommandTable.cpp) ----------
// Each reads its own arguments with readToken and returns whether the run
// loop goes on.
bool cmdMessage(Script& e);          // 984   text/MessageCommands.cpp
bool cmdMessageGoOn(Script& e);      // 988   text/MessageCommands.cpp
bool cmdCloseTextWindow(Script& e);  // 1470  text/MessageCommands.cpp
bool cmdSetPlayerName(Script& e);    // 6990  text/NameCommands.cpp
bool cmdSetPlayerNick(Script& e);    // 6991  text/NameCommands.cpp
bool cmdChoicesClosing(Script& e);  // 2841  text/ChoiceCommands.cpp
bool cmdChoices(Script& e);         // 2842  text/ChoiceCommands.cpp
bool cmdShowBackground(Script& e);  // 2315  picture/Background.cpp
bool cmdScreenEffect(Script& e);    // 19101 picture/ScreenEffect.cpp
bool cmdSequence(Script& e);        // 6542  picture/Sequence.cpp
bool cmdShowPicture(Script& e);     // 4451  picture/Viewer.cpp
bool cmdHideViewer(Script& e);      // 5689  picture/Viewer.cpp
bool cmdDefineButton(Script& e);         // 4071  region/DefineButton.cpp
bool cmdBindRegionSections(Script& e);   // 4073  region/BindRegions.cpp
bool cmdDefineScriptRegion(Script& e);   // 8001  region/DefineScriptRegion.cpp
bool cmdDeleteRegionsByName(Script& e);  // 8002  region/DeleteRegions.cpp
bool cmdRestoreRegions(Script& e);       // 8004  region/RestoreRegions.cpp
bool cmdRemoveRegionsByName(Script& e);  // 8010  region/RemoveRegions.cpp
bool cmdShowRegions(Script& e);          // 1515  region/ShowRegions.cpp
bool cmdDisableRegions(Script& e);       // 31651 region/DisableRegions.cpp
bool cmdHideRegions(Script& e);          // 1404  region/HideRegions.cpp
bool cmdDeleteRegions(Script& e);        // 23188 region/DeleteRegions.cpp
