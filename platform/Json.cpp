/*
 * Turns a Json tree into compact text by appending every piece to one string: dump() starts the
 * walk, dumpValue() recurses through arrays and objects, and dumpString() quotes both text values
 * and object keys.
 */
#include "platform/Json.h"

#include <cstdio>

namespace plat {

namespace {

void dumpString(const std::string& s, std::string& out) {
    out += '"';
    // Reading as unsigned char keeps bytes from 0x80 up positive, so they miss the control test
    // below and pass through unchanged, leaving multi-byte text intact.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void dumpValue(const Json& j, std::string& out) {
    switch (j.kind) {
    case Json::Kind::Null: out += "null"; break;
    case Json::Kind::Bool: out += j.b ? "true" : "false"; break;
    case Json::Kind::Int: out += std::to_string(j.i); break;
    case Json::Kind::Str: dumpString(j.s, out); break;
    case Json::Kind::Arr:
        out += '[';
        for (size_t k = 0; k < j.arr.size(); ++k) {
            if (k) out += ',';
            dumpValue(j.arr[k], out);
        }
        out += ']';
        break;
    case Json::Kind::Obj:
        out += '{';
        // Members come out in stored order, and repeated keys are all written.
        for (size_t k = 0; k < j.obj.size(); ++k) {
            if (k) out += ',';
            dumpString(j.obj[k].first, out);
            out += ':';
            dumpValue(j.obj[k].second, out);
        }
        out += '}';
        break;
    }
}

}  // namespace

std::string Json::dump() const {
    std::string out;
    dumpValue(*this, out);
    return out;
}

}  // namespace plat
