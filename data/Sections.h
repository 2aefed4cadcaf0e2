// Indexing the section markers of a freshly loaded script text.
#pragma once

#include "engine/Script.h"

// Adds every "[147]NAME\x01" marker of `head`'s text, from its cursor on, to
// the free rows of sectionTable in table order. Leaves the cursor after the
// last marker indexed.
void indexSections(Script& e, ScHead& head);
