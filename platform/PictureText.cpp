// Text on pictures: QPainter over the picture's own pixels, without
// antialiasing, with the fonts of FontMap.
#include "platform/Codepage.h"
#include "platform/FontMap.h"
#include "platform/GuiApp.h"
#include "platform/Picture.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace plat {

namespace {

QColor qcolour(Colour c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QString unicode(const std::string& cp932) { return QString::fromStdString(cp932ToUtf8(cp932)); }

}  // namespace

void Picture::textOut(int x, int y, const std::string& cp932) {
    if (empty() || cp932.empty() || !ensureGuiApplication()) return;
    const QFont qfont = qtFontFor(font);
    const QFontMetrics metrics(qfont);
    const QString text = unicode(cp932);
    const int64_t width = metrics.horizontalAdvance(text);
    const int64_t height = metrics.ascent() + metrics.descent();
    // Entirely outside: nothing to draw (and no coordinate near the int limits
    // reaches the painter).
    if (x >= w_ || y >= h_ || int64_t(x) + width <= 0 || int64_t(y) + height <= 0) return;

    detach();
    QImage image(reinterpret_cast<uchar*>(px_->data()), w_, h_, w_ * 4, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        if (!brushClear) painter.fillRect(QRect(x, y, int(width), int(height)), qcolour(brushColour));
        painter.setFont(qfont);
        painter.setPen(qcolour(font.colour));
        painter.drawText(x, y + metrics.ascent(), text);
    }
    // Keep the unused byte at 0xFF on every row the text may have touched.
    const int y0 = std::max(0, y), y1 = int(std::min<int64_t>(h_, int64_t(y) + height + metrics.descent() + 2));
    // A glyph may reach above its cell: a cell's height more counts as drawn.
    written(0, std::max<int64_t>(0, int64_t(y) - height), w_, y1);
    for (int row = y0; row < y1; ++row) {
        uint32_t* d = px_->data() + size_t(row) * w_;
        for (int i = 0; i < w_; ++i) d[i] |= 0xFF000000u;
    }
}

int Picture::textWidth(const std::string& cp932) const {
    if (cp932.empty() || !ensureGuiApplication()) return 0;
    return QFontMetrics(qtFontFor(font)).horizontalAdvance(unicode(cp932));
}

int Picture::textHeight(const std::string& cp932) const {
    if (!ensureGuiApplication()) return 0;
    (void)cp932;  // the cell height of the font, whatever the text
    const QFontMetrics metrics(qtFontFor(font));
    return metrics.ascent() + metrics.descent();
}

}  // namespace plat
