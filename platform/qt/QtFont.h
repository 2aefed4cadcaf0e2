// The Qt font of a canvas font, for the Qt window's own widgets (the rename
// dialog): the family and size that text on pictures uses.
#pragma once

#include "platform/pixels/Picture.h"

#include <QFont>

namespace plat {

// Without antialiasing, with full hinting and no kerning; characters the
// family lacks come from the IPA fonts. Needs the Qt GUI application.
QFont qtFontFor(const Font& font);

}  // namespace plat
