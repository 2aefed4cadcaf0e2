// Windows of the program: the main window (the 800 x 600 game screen), the
// picture viewer and their popup menus, plus the description of a modal
// dialog. A Window is a plain holder of properties; each setter tells the
// host, which shows the change.
#pragma once

#include "platform/pixels/Picture.h"
#include "platform/Win32Types.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

class Host;

enum class WindowKind { Main, Viewer };
enum class BorderStyle { Dialog, None, Sizeable };
enum class FormStyle { Normal, StayOnTop };

struct MenuItem {
    std::string caption;     // CP932
    std::string replayName;  // the name a replay's `menu` line uses ("fullscreen", "rename", "quit")
    bool enabled = true;
    bool checked = false;
    std::function<void()> onClick;
};

struct PopupMenu {
    std::vector<MenuItem> items;
    bool autoPopup = true;  // a right click (context menu) opens it
    std::function<void()> onPopup;
};

class Window {
public:
    Window(Host& host, WindowId id, WindowKind kind) : host_(host), id_(id), kind_(kind) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowId id() const { return id_; }
    WindowKind kind() const { return kind_; }

    // Position of the window as the engine sees it: the client area lies at
    // (left + SM_CXDLGFRAME, top + SM_CXDLGFRAME + SM_CYMENU) on the screen
    // in the dialog border style, and at (left, top) with no border.
    int left() const { return left_; }
    int top() const { return top_; }
    void setPosition(int left, int top);
    // The host reports where the player moved or sized the window; no
    // windowChanged() follows.
    void setPositionFromHost(int left, int top) { left_ = left; top_ = top; }
    void setClientSizeFromHost(int w, int h) { clientW_ = w; clientH_ = h; }
    int clientWidth() const { return clientW_; }
    int clientHeight() const { return clientH_; }
    // The main window's canvas follows its client size (pixels kept).
    void setClientSize(int w, int h);
    const std::string& caption() const { return caption_; }  // CP932
    void setCaption(const std::string& cp932);
    BorderStyle borderStyle() const { return border_; }
    void setBorderStyle(BorderStyle s);
    FormStyle formStyle() const { return style_; }
    void setFormStyle(FormStyle s);
    bool visible() const { return visible_; }
    void show();
    void hide();
    bool autoScroll() const { return autoScroll_; }
    void setAutoScroll(bool on);
    // The input method (IME) of this window; the main window disables it.
    bool imeEnabled() const { return ime_; }
    void setImeEnabled(bool on);

    // What the window shows. For the main window: the game screen, sized to
    // the client area; drawing on it is drawing on the window, and the host
    // shows it at the next wait, pump or flush. For the viewer: the picture.
    Picture& canvas() { return canvas_; }
    const Picture& canvas() const { return canvas_; }
    // Call after drawing on the viewer's picture so the host picks up its size.
    void canvasChanged();

    PopupMenu menu;

    // Handlers, run when the host dispatches the matching message.
    std::function<void()> onPaint;
    std::function<void()> onActivate;     // WM_ACTIVATE, window became active
    std::function<void()> onDeactivate;   // WM_ACTIVATE, window lost activation
    std::function<void()> onClose;        // the close box; main window: posts the quit request
    std::function<void(int& width, int& height)> onCanResize;  // a proposed new outer size
    // Outer size minus client size, as the host measures it.
    int borderWidth() const;
    int borderHeight() const;

private:
    Host& host_;
    WindowId id_;
    WindowKind kind_;
    int left_ = 0, top_ = 0, clientW_ = 0, clientH_ = 0;
    std::string caption_;
    BorderStyle border_ = BorderStyle::Dialog;
    FormStyle style_ = FormStyle::Normal;
    bool visible_ = false;
    bool autoScroll_ = false;
    bool ime_ = true;
    Picture canvas_;
};

// A modal dialog described as data: the host builds it (Qt) or fills it from
// the replay (headless). A replay's `dialog` line fills the edit boxes in the
// order they are declared in `controls`.
enum class ControlKind { Label, Edit, Button };
enum class TextAlign { Left, Right, Centre };
enum class TextLayout { Top, Centre, Bottom };

struct DialogControl {
    ControlKind kind = ControlKind::Label;
    std::string name;   // e.g. "EditName"
    int left = 0, top = 0, width = 0, height = 0;
    std::string text;   // CP932: a label's caption, a button's caption, an edit box's text
    // Edit boxes: at most this many bytes of CP932 text, as an ANSI edit box
    // counts (a double-byte character takes two); 0 = no limit.
    int maxLength = 0;
    TextAlign align = TextAlign::Left;
    TextLayout layout = TextLayout::Top;
    int modalResult = 0;  // buttons: the dialog's result when pressed (IDOK, IDCANCEL)
};

struct DialogSpec {
    std::string caption;  // CP932
    int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
    Font font;
    std::vector<DialogControl> controls;
    DialogControl* find(const std::string& name) {
        for (auto& c : controls)
            if (c.name == name) return &c;
        return nullptr;
    }
};

}  // namespace plat
