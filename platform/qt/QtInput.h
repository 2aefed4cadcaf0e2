// What every window of the program does with Qt input: turn it into queued
// Win32-style messages.
#pragma once

#include "platform/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QWheelEvent>
#include <QWidget>

#include <cstdint>

namespace plat {

class QtHost;

// What every window of the program does with Qt input: turn it into messages.
class InputSink {
public:
    InputSink(QtHost& host, Window& w) : host_(host), window_(w) {}
    virtual ~InputSink() = default;

protected:
    // Client coordinates of the program's window for a point of `from`.
    virtual QPoint clientOf(const QWidget* from, QPointF p) const = 0;
    void mouse(const QWidget* from, QMouseEvent* e);
    void wheel(const QWidget* from, QWheelEvent* e);
    void key(QKeyEvent* e, bool down);
    void post(uint32_t message, uintptr_t wParam, intptr_t lParam);

    QtHost& host_;
    Window& window_;
};
}  // namespace plat
