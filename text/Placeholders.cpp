// The hero's names filled into a message.
#include "text/MessageParts.h"

#include <string_view>

namespace {

// Replaces every occurrence of one placeholder, left to right. The search
// goes on after the inserted name, so a name that contains its own
// placeholder is inserted once and never rescanned (rescanning it would never
// end). The result is built in one pass into a new string: names can nest
// (a name of placeholders for a nickname of placeholders), and replacing in
// place would move the rest of a text of megabytes once per occurrence.
void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    size_t at = text.find(placeholder);
    if (at == std::string::npos) return;
    std::string out;
    size_t count = 0;
    for (size_t p = at; p != std::string::npos; p = text.find(placeholder, p + placeholder.size())) ++count;
    out.reserve(text.size() - count * placeholder.size() + count * value.size());
    size_t from = 0;
    while (at != std::string::npos) {
        out.append(text, from, at - from);
        out.append(value);
        from = at + placeholder.size();
        at = text.find(placeholder, from);
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::string fillPlaceholders(const std::string& text, const std::string& name, const std::string& nick,
                             const std::string& reading) {
    // "％１", "％２", "％３" in CP932. Each step sees what the earlier ones
    // inserted: a name holding "％２" gets the nickname there.
    std::string out = text;
    replaceAll(out, "\x81\x93\x82\x50", name);
    replaceAll(out, "\x81\x93\x82\x51", nick);
    replaceAll(out, "\x81\x93\x82\x52", reading);
    return out;
}
