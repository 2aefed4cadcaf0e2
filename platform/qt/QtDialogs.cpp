// The modal UI of the desktop host: message boxes and the name dialog.
#include "platform/qt/QtHostClass.h"

#include "platform/files/Codepage.h"
#include "platform/headless/Replay.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtFont.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace plat {

namespace {

// The longest start of `text` whose CP932 form has at most maxBytes bytes.
QString limitBytes(const QString& text, int maxBytes) {
    // A limit of 0 or less means no limit.
    if (maxBytes <= 0) return text;
    QString kept;
    int bytes = 0;
    for (char32_t c : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        const int n = static_cast<int>(fromQt(ch).size());
        // Stops at the first character that does not fit, so the result is a true prefix and a
        // two-byte character is never split. With maxBytes 5 and three two-byte characters, the
        // count goes 2, 4, and the third would make 6, so two are kept.
        if (bytes + n > maxBytes) break;
        bytes += n;
        kept += ch;
    }
    return kept;
}

}  // namespace

// Maps the Windows flags to a Qt box, runs it until it is answered and maps the button back to a
// Windows ID. The flags hold the icon in bits 4 to 7 and the button set in bits 0 to 3: MB_YESNO |
// MB_ICONQUESTION is 0x24, read as 0x20 and 0x04. Button sets not listed here get a lone OK.
int QtHost::messageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned flags) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    int fallback = IDOK;  // closed another way
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        fallback = IDCANCEL;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        fallback = IDNO;
        break;
    default: break;
    }
    QWidget* parent = widgetOf(owner);
    // A hidden owner is dropped, and the box then opens as a window of its own.
    if (parent && !parent->isVisible()) parent = nullptr;
    QMessageBox box(icon, toQt(caption), toQt(text), buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
    show(true);
    int answer = fallback;
    const int result = box.exec();
    // The pointer may have moved while the box was open, so a position remembered from before
    // cannot be relied on.
    pointerUnknown();
    switch (result) {
    case QMessageBox::Ok: answer = IDOK; break;
    case QMessageBox::Cancel: answer = IDCANCEL; break;
    case QMessageBox::Yes: answer = IDYES; break;
    case QMessageBox::No: answer = IDNO; break;
    // Any other result leaves the fallback of the button set as the answer.
    default: break;
    }
    traceEvent("box", {{"caption", cp932ToUtf8(caption)}, {"text", cp932ToUtf8(text)}, {"answer", answerName(answer)}});
    return answer;
}

int QtHost::runModalDialog(DialogSpec& spec) {
    QWidget* parent = game_ && game_->isVisible() ? game_ : nullptr;
    // A dialog border with a caption and no close box.
    QDialog dlg(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dlg.setWindowTitle(toQt(spec.caption));
    dlg.setFont(qtFontFor(spec.font));
    dlg.setFixedSize(std::max(1, spec.clientWidth), std::max(1, spec.clientHeight));
    dlg.move(spec.left + kFrameWidth, spec.top + kFrameWidth + kMenuHeight);

    // Pairs each edit with its control for reading back. The pointers stay valid because
    // spec.controls is not resized here.
    std::vector<std::pair<DialogControl*, QLineEdit*>> edits;
    for (DialogControl& c : spec.controls) {
        const QRect r(c.left, c.top, c.width, c.height);
        switch (c.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(toQt(c.text), &dlg);
            label->setGeometry(r);
            Qt::Alignment a = c.align == TextAlign::Right    ? Qt::AlignRight
                              : c.align == TextAlign::Centre ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
            a |= c.layout == TextLayout::Bottom ? Qt::AlignBottom : c.layout == TextLayout::Centre ? Qt::AlignVCenter : Qt::AlignTop;
            label->setAlignment(a);
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(toQt(c.text), &dlg);
            edit->setGeometry(r);
            const int limit = c.maxLength;
            if (limit > 0) {
                // The limit counts CP932 bytes, the text's size in the game's own encoding.
                QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, limit](const QString& text) {
                    const QString kept = limitBytes(text, limit);
                    // setText emits textChanged again; the nested call finds the cut text within
                    // the limit, so kept equals text and the recursion ends.
                    if (kept != text) edit->setText(kept);
                });
            }
            edits.emplace_back(&c, edit);
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(toQt(c.text), &dlg);
            button->setGeometry(r);
            // Keeps Enter in an edit field from pressing a button.
            button->setAutoDefault(false);
            const int result = c.modalResult;
            // A button whose modalResult is 0 does not close the dialog.
            if (result != 0) QObject::connect(button, &QPushButton::clicked, &dlg, [&dlg, result] { dlg.done(result); });
            break;
        }
        }
    }
    if (!edits.empty()) edits.front().second->setFocus();
    show(true);
    dialog_ = &dlg;
    const int r = dlg.exec();
    // dlg lives on this stack frame, so the pointer to it must not outlast the call.
    dialog_ = nullptr;
    pointerUnknown();
    Json fields = Json::array();
    for (auto& [control, edit] : edits) {
        // The edits are children of dlg and die with it, so their texts are read before returning.
        control->text = fromQt(edit->text());
        fields.arr.emplace_back(cp932ToUtf8(control->text));
    }
    // A dialog dismissed without a button, as with Escape, ends with 0, which becomes IDCANCEL.
    const int result = r > 0 ? r : IDCANCEL;
    traceEvent("dialog", {{"caption", cp932ToUtf8(spec.caption)}, {"fields", fields}, {"answer", answerName(result)}});
    return result;
}

}  // namespace plat
