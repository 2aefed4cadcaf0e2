// Window properties; every change is passed on to the host, which shows it.
#include "platform/Window.h"

#include "platform/Host.h"

namespace plat {

void Window::setPosition(int left, int top) {
    left_ = left;
    top_ = top;
    host_.windowChanged(*this);
}

void Window::setClientSize(int w, int h) {
    clientW_ = w;
    clientH_ = h;
    // The test compares with the canvas itself, not the old client size, so a size stored earlier
    // by setClientSizeFromHost() is still caught up here. A viewer's canvas is its picture and
    // keeps its own size.
    if (kind_ == WindowKind::Main && (canvas_.width() != w || canvas_.height() != h)) canvas_.setSize(w, h);
    host_.windowChanged(*this);
}

void Window::setCaption(const std::string& cp932) {
    caption_ = cp932;
    host_.windowChanged(*this);
}

void Window::setBorderStyle(BorderStyle s) {
    // Setting the same style again must not cause a repaint or a host update.
    if (border_ == s) return;
    border_ = s;
    // A new border recreates the window, which then paints itself afresh.
    if (visible_) host_.invalidate(id_);
    host_.windowChanged(*this);
}

void Window::setFormStyle(FormStyle s) {
    if (style_ == s) return;
    style_ = s;
    host_.windowChanged(*this);
}

void Window::show() {
    // Only the step from hidden to visible asks for a repaint; a repeated show() still makes both
    // host calls below.
    if (!visible_) host_.invalidate(id_);
    visible_ = true;
    host_.windowChanged(*this);
    host_.windowShown(*this);
}

void Window::hide() {
    visible_ = false;
    host_.windowChanged(*this);
}

void Window::setAutoScroll(bool on) {
    if (autoScroll_ == on) return;
    autoScroll_ = on;
    host_.windowChanged(*this);
}

void Window::setImeEnabled(bool on) {
    ime_ = on;
    host_.windowChanged(*this);
}

void Window::canvasChanged() { host_.windowChanged(*this); }

// The host fills both measures through references; the one not needed is dropped.
int Window::borderWidth() const {
    int w = 0, h = 0;
    host_.measureBorder(*this, w, h);
    return w;
}

int Window::borderHeight() const {
    int w = 0, h = 0;
    host_.measureBorder(*this, w, h);
    return h;
}

}  // namespace plat
