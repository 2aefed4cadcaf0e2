// The tokenizer over any text: every token read with and without variable
// substitution and with each stop byte the handlers use, its number, and the
// expression reader on it.
#include "data/Sections.h"
#include "engine/Operations.h"
#include "fuzz/FuzzGame.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto host = fuzz::makeHost();
    try {
        Script e(*host);
        // Variables for the substitution to find.
        const char* const names[] = {"x", "y", "0", "147", "END"};
        for (size_t i = 0; i < std::size(names); ++i) {
            ScHensuu& v = e.variableTable[i];
            v.name = names[i];
            v.number = static_cast<int32_t>(i * 7 - 3);
            v.text = i % 2 ? "4071" : "\x81\x93\x82\x50";
            v.inUse = 1;
        }
        ScHead& head = e.headTable[1];
        head.text = std::make_unique<char[]>(size + 10);  // zero-filled
        if (size > 0) std::memcpy(head.text.get(), data, size);
        head.textSize = size + 10;
        head.cursor = head.text.get();
        head.inUse = 1;
        head.name = "MAINSCR";
        indexSections(e, head);
        head.cursor = head.text.get();
        selectScript(e, "MAINSCR");

        const uint8_t stops[] = {0, ',', ';', 0x01};
        ScriptPos pos = e.execState.scriptPos;
        for (unsigned turn = 0; pos && *pos != 0 && turn < 100000; ++turn) {
            const ScriptPos next = readToken(e, e.token, pos, stops[turn % 4], turn % 3 != 0);
            tokenNumber(e.token);
            evaluateExpression(e, e.token);
            if (next == pos) break;
            pos = next;
        }
    } catch (const fuzz::ProgramEnded&) {
    }
    return 0;
}
