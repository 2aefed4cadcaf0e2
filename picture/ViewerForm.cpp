// The viewer window TForm2: creation, the close box, the can-resize rule and
// sizing the window to its picture.
#include "picture/ViewerForm.h"

#include "platform/files/Codepage.h"
#include "platform/Host.h"

TForm2::~TForm2() {
    // Cleared only while it still points here, so that another form registered since then keeps
    // its place.
    if (engine.viewerForm == this) engine.viewerForm = nullptr;
    // Both handlers hold a raw pointer to this form, and the window is only referenced, not owned;
    // left installed, they could call into a destroyed form.
    window.onCanResize = nullptr;
    window.onClose = nullptr;
}

std::unique_ptr<TForm2> createViewerForm(Script& e) {
    plat::Window& window = e.host.createWindow(plat::WindowKind::Viewer);
    window.setBorderStyle(plat::BorderStyle::Sizeable);
    window.setCaption("Form2");
    window.setClientSize(638, 478);
    auto form = std::unique_ptr<TForm2>(new TForm2{e, window});
    // The handlers capture the object's heap address, which stays the same when the unique_ptr is
    // moved to the caller.
    TForm2* f = form.get();
    window.onCanResize = [f](int& width, int& height) { FormCanResize(*f, width, height); };
    window.onClose = [f] { FormClose(*f); };
    FormCreate(*f);
    e.viewerForm = f;
    return form;
}

// Measured once and kept: FormCanResize works from these stored values, so the border style has to
// be set before this runs.
void FormCreate(TForm2& form) {
    plat::Host& host = form.engine.host;
    form.scrollBarHeight = host.systemMetric(plat::SM_CYHSCROLL);
    form.scrollBarWidth = host.systemMetric(plat::SM_CXVSCROLL);
    form.borderHeight = form.window.borderHeight();
    form.borderWidth = form.window.borderWidth();
}

void FormClose(TForm2& form) { hideViewer(form); }

// Gathers the form's state for applyCanResizeRule, then writes back the size, bar flags and
// auto-scroll it settled on. The current outer size is client size plus border: a client width of
// 638 with a border of 16 gives 654.
void FormCanResize(TForm2& form, int& width, int& height) {
    plat::Window& w = form.window;
    CanResizeState s;
    s.pictureWidth = form.img1Width;
    s.pictureHeight = form.img1Height;
    s.borderWidth = form.borderWidth;
    s.borderHeight = form.borderHeight;
    s.scrollBarWidth = form.scrollBarWidth;
    s.scrollBarHeight = form.scrollBarHeight;
    s.windowWidth = w.clientWidth() + form.borderWidth;
    s.windowHeight = w.clientHeight() + form.borderHeight;
    s.vBarShown = form.vBarShown;
    s.hBarShown = form.hBarShown;
    s.autoScroll = w.autoScroll();
    int32_t nw = width, nh = height;
    applyCanResizeRule(s, nw, nh);
    width = nw;
    height = nh;
    form.vBarShown = s.vBarShown;
    form.hBarShown = s.hBarShown;
    w.setAutoScroll(s.autoScroll);
}

void showInViewer(TForm2& form, const plat::Picture& picture, const std::string& caption) {
    plat::Window& w = form.window;
    w.setAutoScroll(false);
    w.setCaption(caption);
    // Stored before the window is resized, because FormCanResize takes the picture's size from
    // these fields.
    form.img1Width = picture.width();
    form.img1Height = picture.height();
    // The window takes the new picture's size, so no bar is shown: what the
    // player's resizes left for the last picture does not hold for this one.
    form.vBarShown = form.hBarShown = false;
    // When openViewerAction has decoded nothing, picture is this very canvas, so the assignment
    // must tolerate being made to itself.
    w.canvas() = picture;
    w.canvasChanged();
    w.setClientSize(form.img1Width, form.img1Height);
    w.setAutoScroll(true);
    w.show();
    form.engine.host.traceEvent("viewer", {{"path", plat::cp932ToUtf8(caption)},
                                           {"width", picture.width()},
                                           {"height", picture.height()}});
}

void hideViewer(TForm2& form) {
    // The close box and command 5689 both end here; hiding a hidden viewer leaves no trace event.
    if (!form.window.visible()) return;
    form.window.hide();
    form.engine.host.traceEvent("viewer-hidden");
}
