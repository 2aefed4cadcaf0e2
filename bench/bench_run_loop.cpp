// How fast the interpreter runs: a long generated script of calculations,
// conditions with and without else, text and random commands and forward
// jumps, run headless several times over. Reports token reads per second.
//
// Every statement is generated together with the number of tokens the run
// loop and its handlers read when it runs (conditions are built so that their
// outcome is known), so the count is exact without instrumenting the reader.
#include "data/Sections.h"
#include "engine/Operations.h"
#include "platform/headless/HeadlessHost.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Generated {
    std::string text;
    long tokensPerPass = 0;
    long statementsPerPass = 0;
};

Generated generate(int groups, int passes) {
    Generated g;
    auto add = [&](const std::string& statement, int tokens) {
        g.text += statement;
        g.tokensPerPass += tokens;
        ++g.statementsPerPass;
    };
    g.text += "50001;a;0\n50001;b;0\n50001;c;0\n50001;d;0\n50001;n;0\n50001;s;x\n50001;r;0\n";
    g.text += "[147]loop\n";
    int labels = 0;
    for (int i = 0; i < groups; ++i) {
        add("51100;a=a+3\n", 2);                       // opcode, then the text itself
        add("51100;b=a*2-1\n", 2);
        add("50080;a>=0\n{51100;c=c+1\n}\n", 4);       // true: opcode, block (2), the "}" line
        add("50080;a<0\n{51100;c=c-1\n}\n50083\n{51100;d=d+1\n}\n", 5);  // false: opcode, else marker, block (2), "}" line
        add("50014;s;word\n", 3);
        add("50032;r;1;6\n", 4);
        if (i % 20 == 19 && labels < 90) {
            // Appended piece by piece: GCC 12 warns falsely on literal + string.
            const std::string label = std::string("g").append(std::to_string(labels++));
            std::string jump = "7115;";
            jump.append(label).append("\n50001;never;1\n[147]").append(label).append("\n");
            add(jump, 2);
        }
    }
    add("51100;n=n+1\n", 2);
    // While n < passes: back to the loop (opcode, peek or block, jump).
    g.text.append("50080;n<").append(std::to_string(passes)).append("\n{7115;loop\n}\n21470;");
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    const int groups = argc > 1 ? std::atoi(argv[1]) : 1800;
    const int passes = argc > 2 ? std::atoi(argv[2]) : 20;
    const Generated g = generate(groups, passes);

    // The generated script never waits: no token budget for this measurement.
    plat::HeadlessOptions options;
    options.maxTokens = UINT64_MAX;
    plat::HeadlessHost host{options};
    auto e = std::make_unique<Script>(host);
    ScHead& head = e->headTable[1];
    head.text = std::make_unique<char[]>(g.text.size() + 10);
    for (size_t i = 0; i < g.text.size(); ++i) head.text[i] = g.text[i] == '\n' ? '\x01' : g.text[i];
    head.textSize = g.text.size() + 10;
    head.cursor = head.text.get();
    head.inUse = 1;
    head.name = "MAINSCR";
    indexSections(*e, head);
    head.cursor = head.text.get();
    selectScript(*e, "MAINSCR");

    const auto start = std::chrono::steady_clock::now();
    runScript(*e);
    const auto end = std::chrono::steady_clock::now();

    const ScHensuu* n = findVariable(*e, std::string("n"));
    if (!n || n->number != passes) {
        std::fprintf(stderr, "the generated script did not run to its end (n = %d)\n", n ? n->number : -1);
        return 1;
    }
    // The first pass also reads the seven definitions (three tokens each) and
    // the loop's marker and name; every pass but the last jumps back (the
    // condition, the jump and its name), the last reads the condition, the
    // token after its block and the stop.
    const long tokens = g.tokensPerPass * passes + 7 * 3 + 2 + (passes - 1) * 3 + 3;
    const long statements = g.statementsPerPass * passes;
    const double seconds = std::chrono::duration<double>(end - start).count();
    std::printf("script: %zu bytes, %d groups, %d passes\n", g.text.size(), groups, passes);
    std::printf("run loop: %ld token reads, %ld statements in %.1f ms\n", tokens, statements, seconds * 1000.0);
    std::printf("%.0f tokens per second, %.0f statements per second\n", tokens / seconds, statements / seconds);
    return 0;
}
