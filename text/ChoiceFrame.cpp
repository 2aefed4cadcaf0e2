// The choice frame, loaded once at start-up; the menus draw every option
// with it.
#include "engine/Operations.h"

void loadChoiceFrame(Script& e, const std::string& fileName) {
    loadMemberPicture(e, fileName, e.workStream, e.choicePicture);
    e.choicePicture.setTransparentColour(plat::clLime);
}
