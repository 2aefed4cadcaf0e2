// The button actions of the text window's buttons (codes 10 and 11). Code 13
// is toggleFullScreen; code 15, the picture viewer, lives with the viewer.
#pragma once

#include "engine/Records.h"

void hideTextWindowAction(Script& e);  // code 10: region/Actions.cpp
void backToTitle(Script& e);           // code 11: region/Actions.cpp

// The action stored for action codes 10, 11 and 13; none for the others.
EngineAction actionForCode(int code);  // region/Actions.cpp
