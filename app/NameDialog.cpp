// The name dialog and its menu handler.
#include "app/NameDialog.h"

#include "engine/Operations.h"
#include "platform/files/Codepage.h"

namespace {

// Builds a right-aligned label. The caption is converted here because the dialog's texts are held
// in code page 932.
plat::DialogControl label(const char* name, int left, int top, int width, int height, const char* caption,
                          plat::TextLayout layout) {
    plat::DialogControl c;
    c.kind = plat::ControlKind::Label;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.text = plat::cp932(caption);
    c.align = plat::TextAlign::Right;
    c.layout = layout;
    return c;
}

plat::DialogControl edit(const char* name, int left, int top) {
    plat::DialogControl c;
    c.kind = plat::ControlKind::Edit;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = 73;
    c.height = 20;
    c.text = plat::cp932("おなまえ入力");  // replaced before the dialog is first shown
    c.maxLength = 14;
    return c;
}

// The caption is stored without conversion, unlike a label's, so it should stay plain ASCII such
// as "OK". `result` is the code N1Click compares with IDOK to tell acceptance from cancelling.
plat::DialogControl button(const char* name, int left, const char* caption, int result) {
    plat::DialogControl c;
    c.kind = plat::ControlKind::Button;
    c.name = name;
    c.left = left;
    c.top = 80;
    c.width = 75;
    c.height = 25;
    c.text = caption;
    c.modalResult = result;
    return c;
}

// One field of the dialog and the engine member it edits.
struct Field {
    // Must match a name given in createNameDialog. With a name that is not found, textOf returns
    // an empty string and N1Click skips the field without a word.
    const char* control;
    std::string Script::*member;
};

// Checked in this order: name, nickname, reading.
const Field kFields[] = {
    {"EditName", &Script::playerName},
    {"EditName2", &Script::playerNick},
    {"EditName3", &Script::playerReading},
};

void setText(plat::DialogSpec& dialog, const char* control, const std::string& text) {
    if (plat::DialogControl* c = dialog.find(control)) c->text = text;
}

std::string textOf(plat::DialogSpec& dialog, const char* control) {
    const plat::DialogControl* c = dialog.find(control);
    return c ? c->text : std::string();
}

// Replaces the value only when the whole of it equals the placeholder; a longer name that merely
// contains it is kept.
void guardPlaceholder(std::string& value, const char* placeholder, const char* replacement) {
    if (value == plat::cp932(placeholder)) value = plat::cp932(replacement);
}

}  // namespace

plat::DialogSpec createNameDialog() {
    plat::DialogSpec d;
    d.caption = plat::cp932("名前変更");
    d.clientWidth = 243;
    d.clientHeight = 112;
    d.font.name = plat::cp932("ＭＳ Ｐゴシック");
    d.font.height = -12;
    d.controls = {
        label("Label3", 17, 20, 24, 12, "名前", plat::TextLayout::Bottom),
        edit("EditName", 48, 16),
        label("Label2", 7, 52, 34, 12, "あだ名", plat::TextLayout::Bottom),
        edit("EditName2", 48, 48),
        label("Label1", 129, 20, 24, 12, "読み", plat::TextLayout::Centre),
        edit("EditName3", 160, 16),
        button("Button1", 80, "OK", plat::IDOK),
        button("Button2", 160, "CANCEL", plat::IDCANCEL),
    };
    return d;
}

// Steps through the text two bytes at a time from the start, since a second byte can have the
// value of a lead byte or an ASCII letter and means nothing alone. "あA" fails at its third byte,
// and a lead byte with nothing after it fails too. Empty text passes, so callers must test for it
// themselves.
bool isFullWidth(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        if (!plat::isDBCSLeadByte(static_cast<uint8_t>(text[i])) || i + 1 == text.size()) return false;
        i += 2;
    }
    return true;
}

// Shows the dialog, then copies each acceptable field into the engine. Each field is judged alone:
// with a full-width name and the nickname "Bob", the name is stored, the nickname draws the
// message and keeps its old value, and the dialog does not open again.
void N1Click(Script& e, plat::DialogSpec& dialog) {
    dialog.left = (e.host.systemMetric(plat::SM_CXSCREEN) - 178) / 2;
    dialog.top = (e.host.systemMetric(plat::SM_CYSCREEN) - 98) / 2;

    bool again = true;
    while (again) {
        // The dialog object outlives each opening, so the boxes are refilled from the engine on
        // every pass. Text typed before a cancel or a refusal would otherwise show up again.
        setText(dialog, "EditName", e.playerName);
        setText(dialog, "EditName3", e.playerReading);
        setText(dialog, "EditName2", e.playerNick);

        // Cancelling leaves the loop but not the function, so the placeholder checks below still
        // run.
        if (e.host.runModalDialog(dialog) != plat::IDOK) break;

        // Another pass only when this one stored nothing.
        for (const Field& field : kFields) {
            const std::string text = textOf(dialog, field.control);
            // An empty box means no change and draws no message. If all three are empty, `again`
            // stays true and the dialog reopens.
            if (text.empty()) continue;
            std::string& member = e.*field.member;
            if (isFullWidth(text)) {
                member = text;
                again = false;
            } else {
                engineMessageBox(e, plat::cp932("全角で入力してください"), "Morvith", plat::MB_OK);
                setText(dialog, field.control, member);
                // In full screen the taskbar would be hidden again here; this
                // desktop has no taskbar window.
            }
        }
    }

    guardPlaceholder(e.playerName, "％１", "ＣＨＲ名");
    guardPlaceholder(e.playerNick, "％２", "ＮＩＫ名");
    guardPlaceholder(e.playerReading, "％３", "ＳＥＩ名");
    // In full screen the taskbar would be hidden again here, as above.
}
