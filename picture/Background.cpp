// Command 2315: a background with a transition and an optional scroll phase.
//
//   2315 name effect mode [offset]
//
// The picture comes from a loose file of that name in the game folder, else
// from the archive. Mode 0 shows it as it is; any other mode cuts an
// 800 x 600 window from it at the offset (from the top or left for mode 1,
// from the bottom or right otherwise) and scrolls it after the transition.
#include "picture/PictureParts.h"
#include "platform/files/Codepage.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace picture {

namespace {

// The picture from a loose file when one of exactly that name exists, else
// from the archive (or its loose files); false when nothing was decoded.
bool loadBackground(Script& e, const std::string& name, plat::Picture& out) {
    const int error = plat::fileAccess(name);
    if (error == 0) return decodePictureFile(e, name, out);
    if (error != ENOENT) return false;
    return loadMemberPicture(e, name, e.workStream, out);
}

}  // namespace

}  // namespace picture

bool cmdShowBackground(Script& e) {
    using namespace picture;
    // The name is kept in a 50-byte field: longer names are cut to 49 bytes.
    const std::string token = readText(e);
    std::memset(e.argText[0], 0, sizeof e.argText[0]);
    std::memcpy(e.argText[0], token.data(), std::min(token.size(), sizeof e.argText[0] - 1));
    const std::string name(e.argText[0]);
    int32_t effect = readNumber(e);
    const int32_t mode = readNumber(e);
    const int32_t offset = mode != 0 ? readNumber(e) : 0;

    closeTextWindow(e);
    // Freed when the command ends; its block is kept for the next picture
    // (see LargeBlocks.h). The member is decoded from the archive a few rows
    // at a time, so its bytes are never in memory whole.
    plat::Picture loaded;  // stays empty when the picture cannot be loaded
    loadBackground(e, name, loaded);
    e.workStream.release();
    const bool haveSource = !loaded.empty() && mode != 0;
    plat::Picture source;
    plat::Picture screen;
    if (mode == 0 && !loaded.empty())
        screen = loaded;
    else
        screen.setSize(kScreenW, kScreenH);  // a picture that could not be loaded leaves the screen black
    if (haveSource) {
        source = loaded;
        // Mode 1 counts the offset from the top or left edge, any other mode
        // from the bottom or right edge.
        const bool horizontal = source.width() > kScreenW;
        const int64_t along = mode == 1 ? offset
                                        : (horizontal ? int64_t(source.width()) - offset - kScreenW
                                                      : int64_t(source.height()) - offset - kScreenH);
        cutScreenWindow(screen, source, horizontal ? along : 0, horizontal ? 0 : along);
    }

    if (effect == 99) effect = nextRandom(e) % 7 + 1;
    e.host.traceEvent("background", {{"name", plat::cp932ToUtf8(name)}, {"effect", effect}, {"mode", mode}});
    runTransition(e, screen, backgroundTransition(e, effect));
    if (e.hooks.pictureShown) e.hooks.pictureShown(e, name);

    if (haveSource) backgroundScroll(e, source, mode, offset);

    e.textWindowCached = false;
    if (e.pointerTimer) e.pointerTimer->setEnabled(true);
    e.inputMode = e.prevInputMode;
    return true;
}
