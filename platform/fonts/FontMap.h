// Fonts: the Windows font names the game asks for, mapped to the Japanese
// fonts of this machine, at the size the Windows height rule gives.
#pragma once

#include "platform/pixels/Picture.h"

#include <string>

namespace plat {

struct TextFont;

// Starts opening the Japanese fonts on a thread of its own; the functions
// below wait for it. Called when a host starts, so that the fonts are ready
// by the first text. Does nothing after the first call.
void startLoadingFonts();
// Waits until that thread is done (before the process ends).
void waitForFonts();

// The family drawn for a font name (CP932 bytes): "ＭＳ Ｐゴシック" is
// IPAPGothic, "ＭＳ ゴシック" IPAGothic, "ＭＳ明朝" / "ＭＳ 明朝" IPAMincho,
// "ＭＳ Ｐ明朝" IPAPMincho; another installed family is used as named; any
// other name gets a Japanese font, IPAPGothic first. Empty when the machine
// has no font for it at all.
std::string fontFamilyFor(const std::string& cp932Name);

// The pixel (em) size used for a font height: h < 0 is a character height of
// -h pixels; h > 0 is a cell height (ascent + descent) of h pixels, so the
// largest pixel size whose cell is not taller; 0 is the default of 12 pixels.
int fontPixelSizeFor(const Font& font);

// The fonts text in `font` is drawn with (see TextFont.h); nullptr when the
// machine has none for it.
TextFont* textFontFor(const Font& font);

}  // namespace plat
