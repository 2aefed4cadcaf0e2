// The choice frame, loaded once at start-up; the menus draw every option
// with it.
#include "engine/Operations.h"

void loadChoiceFrame(Script& e, const std::string& fileName) {
    loadMember(e, fileName, e.workStream);
    e.workStream.seek(0);
    decodePicture(e, fileName, e.workStream, e.choicePicture);
    e.choicePicture.setTransparentColour(plat::clLime);
}
