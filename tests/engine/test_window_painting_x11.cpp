// What the X server shows of the main window after the engine draws and
// shows its drawing: the window paints the areas each drawing wrote,
// straight from the canvas. Read back from the server (not re-rendered), so
// that an area left out of the painting shows as the old picture. Run under
// xvfb-run on the xcb platform.
#include "app/MainForm.h"
#include "engine/Operations.h"
#include "tests/support/RealWindow.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using mt::pumpUntil;
using plat::rgb;

struct Spot {
    int x, y;
    uint32_t rgb;  // 0xRRGGBB as the server shows it
};

TEST(WindowPaintingOnX11, EachShownDrawingReachesTheScreenAndNothingElseChanges) {
    mt::withMainWindow("一つ目\n", [](plat::Host& host, Script& e, TForm1& form, QWidget* widget) {

        auto onScreen = [&](int x, int y) {
            const QImage img = widget->screen()->grabWindow(widget->winId(), x, y, 1, 1).toImage();
            return img.isNull() ? 0xFFFFFFFFu : uint32_t(img.pixel(0, 0)) & 0xFFFFFFu;
        };
        auto expectShown = [&](const char* what, const std::vector<Spot>& spots) {
            SCOPED_TRACE(what);
            host.flush();
            const bool all = pumpUntil(host, [&] {
                for (const Spot& s : spots)
                    if (onScreen(s.x, s.y) != s.rgb) return false;
                return true;
            });
            EXPECT_TRUE(all);
            for (const Spot& s : spots) EXPECT_EQ(onScreen(s.x, s.y), s.rgb) << s.x << "," << s.y;
        };
        plat::Picture& back = e.backBuffer;
        plat::Picture& canvas = form.window.canvas();
        auto fill = [](plat::Picture& p, const plat::Rect& r, plat::Colour c) {
            p.copyMode = plat::CopyMode::SrcCopy;
            p.brushColour = c;
            p.fillRect(r);
        };

        // The whole back buffer shown, as after a background.
        fill(back, {0, 0, 800, 600}, rgb(0x20, 0x40, 0x60));
        present(e);
        expectShown("whole screen", {{0, 0, 0x204060}, {400, 300, 0x204060}, {799, 599, 0x204060}});

        // Two small areas far apart on the back buffer: both reach the
        // screen, the rest stays as it was.
        fill(back, {10, 10, 20, 20}, rgb(200, 0, 0));
        fill(back, {700, 500, 720, 520}, rgb(0, 0, 200));
        present(e);
        expectShown("two areas", {{10, 10, 0xC80000}, {19, 19, 0xC80000}, {710, 510, 0x0000C8}, {400, 300, 0x204060}});

        // Straight on the canvas, as a transition's pieces are drawn.
        fill(canvas, {0, 299, 800, 301}, rgb(0, 200, 0));
        fill(canvas, {5, 590, 6, 591}, rgb(1, 2, 3));
        expectShown("strip and pixel", {{0, 299, 0x00C800}, {799, 300, 0x00C800}, {5, 590, 0x010203}, {6, 590, 0x204060}});

        // A larger picture over the whole canvas, as a scroll draws a frame.
        plat::Picture big(1000, 900);
        fill(big, {0, 0, 1000, 900}, rgb(0x11, 0x22, 0x33));
        fill(big, {100, 100, 101, 101}, rgb(0xEE, 0xDD, 0xCC));
        canvas.copyMode = plat::CopyMode::SrcCopy;
        canvas.draw(-100, -100, big);
        expectShown("scroll frame", {{0, 0, 0xEEDDCC}, {1, 0, 0x112233}, {799, 599, 0x112233}, {400, 300, 0x112233}});

        // A new picture given to the canvas whole.
        plat::Picture other(800, 600);
        fill(other, {0, 0, 800, 600}, rgb(0x55, 0x66, 0x77));
        canvas.assign(other);
        expectShown("assigned", {{0, 0, 0x556677}, {799, 599, 0x556677}});
    });
}

}  // namespace
