// Every way out of the program: the trace's `exit` and `vars` lines, then the end.
#include "engine/Operations.h"
#include "platform/files/Codepage.h"

void writeExitTrace(Script& e, int status) {
    if (!e.host.tracing()) return;
    e.host.traceEvent("exit", {{"status", status}});
    plat::Json rows = plat::Json::array();
    for (const ScHensuu& v : e.variableTable) {
        if (!v.inUse) continue;
        rows.arr.push_back(plat::Json::object({{"name", plat::cp932ToUtf8(v.name)},
                                               {"number", static_cast<int64_t>(v.number)},
                                               {"text", plat::cp932ToUtf8(v.text)}}));
    }
    e.host.traceEvent("vars", {{"rows", rows}});
}

void exitEngine(Script& e, int status) { e.host.exitProcess(status); }
