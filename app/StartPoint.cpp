// Starting the story at a section of the author's choice.
#include "app/StartPoint.h"

#include "engine/Operations.h"
#include "platform/files/Codepage.h"

// Sets one variable in the table. An existing row in use is overwritten, so setting the same name
// twice keeps the last value; otherwise the first free row is taken. The kind is chosen by the
// first byte alone: "12" and "-3" go through evaluateExpression, "x1" is kept as text, and an
// empty value becomes an empty text.
bool setVariable(Script& e, const std::string& name, const std::string& value) {
    ScHensuu* row = findVariable(e, name);
    // A row that is not in use counts as no match, so the search below picks the first free one.
    if (row && !row->inUse) row = nullptr;
    if (!row) {
        for (ScHensuu& v : e.variableTable)
            if (!v.inUse) {
                row = &v;
                break;
            }
    }
    if (!row) return false;
    row->name = name;
    const unsigned char c = value.empty() ? 0 : static_cast<unsigned char>(value[0]);
    if ((c >= '0' && c <= '9') || c == '-') {
        row->number = evaluateExpression(e, value.c_str());
        row->text.clear();
    } else {
        row->text = value;
    }
    row->inUse = 1;
    return true;
}

bool applyStartPoint(Script& e, const StartPoint& start, std::string& error) {
    // Variables are set in the order given and before the section is looked up; a failure returns
    // at once and leaves the earlier ones set.
    for (const auto& [name, value] : start.sets) {
        std::string cpName, cpValue;
        if (!plat::utf8ToCp932(name, cpName) || !plat::utf8ToCp932(value, cpValue)) {
            error = "morvith: --set " + name + "=" + value + ": the text cannot be written in code page 932";
            return false;
        }
        // A length equal to the buffer's size is refused too, which leaves a byte for the
        // terminating zero.
        if (cpName.size() >= sizeof e.token || cpValue.size() >= sizeof e.exprText) {
            error = "morvith: --set " + name + ": the name or value is too long";
            return false;
        }
        if (!setVariable(e, cpName, cpValue)) {
            error = "morvith: --set " + name + ": all 50 variables are in use";
            return false;
        }
    }
    if (start.section.empty()) return true;
    std::string cpSection;
    // A section name that cannot be converted is treated like one that is not found.
    const ScIndex* section = plat::utf8ToCp932(start.section, cpSection) ? findSection(e, cpSection) : nullptr;
    if (!section) {
        error = "morvith: --section: the script has no section '" + start.section + "'";
        return false;
    }
    // Script head and text position come from the same index entry and must change together.
    e.execState.curHead = section->headName;
    e.execState.scriptPos = section->textPos;
    e.execState.prevScriptPos = nullptr;
    return true;
}
