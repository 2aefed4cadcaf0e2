// The hero's names filled into a message.
#include "text/MessageParts.h"

#include <string_view>

namespace {

// Replaces every occurrence of one placeholder. The search goes on after the
// inserted name, so a name that contains its own placeholder is inserted
// once and never rescanned (rescanning it would never end).
void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(placeholder, from);
        if (at == std::string::npos) return;
        text.replace(at, placeholder.size(), value);
        from = at + value.size();
    }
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
