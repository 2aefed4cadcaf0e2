// The picture viewer's commands: 4451 opens a loose picture file, 5689 hides
// the viewer, and button action 15 opens the picture named by the button's
// text, from a loose file or else from the archive.
#include "picture/ViewerForm.h"

#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/files/Files.h"

#include <cerrno>
#include <cstring>

namespace {

// The first of the three places that exists: the name as given, in the
// CGDATA folder, and "\cgdata" in front of that second path (exactly so,
// with no separator after "cgdata"); empty when none exists.
std::string findViewerFile(const std::string& name) {
    const std::string inFolder = "CGDATA\\" + name;
    for (const std::string& path : {name, inFolder, "\\cgdata" + inFolder})
        if (plat::fileAccess(path) == 0) return path;
    return {};
}

void fileNotFound(Script& e, const std::string& name) {
    reportFileProblem(e, name, "no such picture file, nor under CGDATA; the viewer is left as it was");
    static const std::string text = plat::cp932("ファイルが見つかりません");
    if (e.pointerTimer) e.pointerTimer->setEnabled(false);
    engineMessageBox(e, text, "ERRMESSAGE", plat::MB_ICONERROR);
    if (e.pointerTimer) e.pointerTimer->setEnabled(true);
}

}  // namespace

bool cmdShowPicture(Script& e) {  // 4451
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    const std::string path = findViewerFile(e.token);
    if (path.empty()) {
        fileNotFound(e, e.token);
        return true;
    }
    // A picture that cannot be decoded is reported and leaves the viewer as
    // it was, scrolling included: only a picture shown turns scrolling off
    // while the window takes its size.
    plat::Picture picture;
    if (!decodePictureFile(e, path, picture) || !e.viewerForm) return true;
    showInViewer(*e.viewerForm, picture, path);
    if (e.hooks.pictureShown) e.hooks.pictureShown(e, std::string(e.token, strnlen(e.token, sizeof e.token)));
    return true;
}

bool cmdHideViewer(Script& e) {  // 5689
    if (e.viewerForm) hideViewer(*e.viewerForm);
    return true;
}

void openViewerAction(Script& e) {  // button action 15
    const std::string name = e.hoverRegion.row.text;
    if (e.viewerForm) {
        e.viewerForm->window.setAutoScroll(false);
        e.viewerForm->window.setCaption(name);
    }
    plat::Picture picture;
    bool decoded = false;
    const int access = plat::fileAccess(name);
    if (access == 0) {
        decoded = decodePictureFile(e, name, picture);
    } else if (access == ENOENT) {
        decoded = loadMemberPicture(e, name, e.workStream, picture);
    }
    // On another access failure, or a picture that cannot be decoded, the
    // previous picture stays; the window is still sized and shown.
    if (!e.viewerForm) return;
    showInViewer(*e.viewerForm, decoded ? picture : e.viewerForm->window.canvas(), name);
    if (decoded && e.hooks.pictureShown) e.hooks.pictureShown(e, name);
}
