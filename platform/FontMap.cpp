#include "platform/FontMap.h"

#include "platform/Codepage.h"
#include "platform/GuiApp.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace plat {

namespace {

// Debian's fonts-ipafont: the families fontconfig does not offer already
// (its cache knows the installed ones) are registered from their files, so
// that a mapping to them never depends on the fontconfig setup of the
// machine. Registering is slow (each file is parsed whole), hence only then.
void loadJapaneseFonts() {
    const QStringList known = QFontDatabase::families();
    QDir base(QStringLiteral("/usr/share/fonts/opentype"));
    const QStringList folders = base.entryList({QStringLiteral("ipafont-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    bool allKnown = true;
    for (const char* family : {"IPAPGothic", "IPAGothic", "IPAMincho", "IPAPMincho"})
        allKnown = allKnown && known.contains(QLatin1String(family), Qt::CaseInsensitive);
    if (allKnown) return;
    for (const QString& folder : folders) {
        QDir dir(base.filePath(folder));
        const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
        for (const QString& file : files) QFontDatabase::addApplicationFont(dir.filePath(file));
    }
}

// The font database is read (and the fonts registered) once, on a thread of
// its own that starts with the application object, so that it is done while
// the program opens its archive and its window rather than when the first
// text is drawn. Every use of the fonts waits for it first.
std::thread& fontLoader() {
    static std::thread loader;
    return loader;
}
std::once_flag fontLoaderStarted;

bool familyInstalled(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString windowsNameToFamily(const std::string& cp932Name) {
    QString name = QString::fromUtf8(cp932ToUtf8(cp932Name));
    QString key = name;
    key.remove(QChar(u' ')).remove(QChar(u'\u3000'));
    static const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"ＭＳＰゴシック", u"IPAPGothic"}, {u"ＭＳゴシック", u"IPAGothic"},
        {u"ＭＳ明朝", u"IPAMincho"},        {u"ＭＳＰ明朝", u"IPAPMincho"},
        {u"MSPGothic", u"IPAPGothic"},      {u"MSGothic", u"IPAGothic"},
        {u"MSMincho", u"IPAMincho"},        {u"MSPMincho", u"IPAPMincho"},
    };
    for (const auto& [windows, ipa] : table) {
        if (key.compare(QString::fromUtf16(windows), Qt::CaseInsensitive) == 0) {
            QString family = QString::fromUtf16(ipa);
            if (familyInstalled(family)) return family;
            break;
        }
    }
    if (!name.isEmpty() && familyInstalled(name)) return name;
    // Not a font of this machine: a Japanese one, the gothic first.
    if (familyInstalled(QStringLiteral("IPAPGothic"))) return QStringLiteral("IPAPGothic");
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (!japanese.isEmpty()) return japanese.first();
    return name;
}

QFont baseFont(const QString& family) {
    QFont f(family);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setKerning(false);
    // Fixed hinting, so that the window and the headless screenshots draw the
    // same glyphs whatever the desktop's font settings say.
    f.setHintingPreference(QFont::PreferFullHinting);
    // Characters the family lacks come from another Japanese font rather
    // than from whatever Latin font Qt would pick.
    QStringList families{family};
    for (const char* extra : {"IPAPGothic", "IPAGothic", "IPAMincho", "IPAPMincho"})
        if (family != QLatin1String(extra)) families << QString::fromLatin1(extra);
    f.setFamilies(families);
    return f;
}

int cellHeight(const QString& family, int pixelSize) {
    QFont f = baseFont(family);
    f.setPixelSize(pixelSize);
    QFontMetrics fm(f);
    return fm.ascent() + fm.descent();
}

constexpr int kMaxPixelSize = 1024;

int pixelSizeForHeight(const QString& family, int height) {
    if (height == 0) return 12;
    if (height < 0) return std::clamp(-height, 1, kMaxPixelSize);
    height = std::min(height, kMaxPixelSize);
    static std::map<std::pair<QString, int>, int> cache;
    auto key = std::make_pair(family, height);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    int size = height;
    while (size > 1 && cellHeight(family, size) > height) --size;
    while (size < kMaxPixelSize && cellHeight(family, size + 1) <= height) ++size;
    cache.emplace(key, size);
    return size;
}

}  // namespace

void startLoadingFonts() {
    std::call_once(fontLoaderStarted, [] {
        if (!ensureGuiApplication()) return;
        // The Qt host's end and Host::exitProcess wait for the thread while
        // Qt is whole; at exit a finished thread is joined as a last resort
        // (registered after the thread object exists, so that the join runs
        // before that object goes).
        std::thread& loader = fontLoader();
        std::atexit(waitForFonts);
        loader = std::thread([] {
            loadJapaneseFonts();
            // The game's usual font, resolved now: the first message then
            // finds its glyphs ready.
            QFontMetrics(baseFont(QStringLiteral("IPAPGothic"))).horizontalAdvance(QStringLiteral("\u3042A"));
        });
    });
}

// Not a once-only call: a host may end (and wait) before any text started
// the thread, and a later text must still wait for it.
void waitForFonts() {
    static std::mutex joining;
    const std::lock_guard<std::mutex> lock(joining);
    if (fontLoader().joinable()) fontLoader().join();
}

std::string fontFamilyFor(const std::string& cp932Name) {
    if (!ensureGuiApplication()) return {};
    startLoadingFonts();
    waitForFonts();
    static std::map<std::string, std::string> cache;
    if (auto it = cache.find(cp932Name); it != cache.end()) return it->second;
    std::string family = windowsNameToFamily(cp932Name).toStdString();
    cache.emplace(cp932Name, family);
    return family;
}

int fontPixelSizeFor(const Font& font) {
    if (font.height <= 0) return pixelSizeForHeight(QString(), font.height);
    std::string family = fontFamilyFor(font.name);
    if (family.empty()) return std::min(font.height, kMaxPixelSize);
    return pixelSizeForHeight(QString::fromStdString(family), font.height);
}

QFont qtFontFor(const Font& font) {
    // Text is measured a character at a time while a message is laid out: a
    // copy of a font already used shares the glyphs Qt found for it, where a
    // new one makes Qt look them up again. Only the engine's thread draws
    // text; the fonts are never destroyed, as Qt must outlive them.
    static auto& made = *new std::map<std::pair<std::string, int>, QFont>;
    auto key = std::make_pair(font.name, font.height);
    if (auto it = made.find(key); it != made.end()) return it->second;
    QFont f = baseFont(QString::fromStdString(fontFamilyFor(font.name)));
    f.setPixelSize(fontPixelSizeFor(font));
    made.emplace(std::move(key), f);
    return f;
}

}  // namespace plat
