// The Qt application object that text drawing needs.
#pragma once

namespace plat {

// Makes sure a QGuiApplication exists: when no Qt application object exists
// yet, one is created on the "offscreen" platform (the headless host and the
// tests have no display). Returns false when another kind of Qt application
// object (a console-only one) is already there, so fonts cannot be used.
bool ensureGuiApplication();

}  // namespace plat
