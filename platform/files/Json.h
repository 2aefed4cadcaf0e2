// A small JSON value for trace lines: just what the trace needs to write.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat {

struct Json {
    enum class Kind { Null, Bool, Int, Str, Arr, Obj };
    Kind kind = Kind::Null;
    bool b = false;
    int64_t i = 0;
    std::string s;  // UTF-8
    std::vector<Json> arr;
    std::vector<std::pair<std::string, Json>> obj;

    Json() = default;
    Json(bool v) : kind(Kind::Bool), b(v) {}
    Json(int v) : kind(Kind::Int), i(v) {}
    Json(int64_t v) : kind(Kind::Int), i(v) {}
    Json(uint32_t v) : kind(Kind::Int), i(v) {}
    Json(const char* v) : kind(Kind::Str), s(v) {}
    Json(std::string v) : kind(Kind::Str), s(std::move(v)) {}

    static Json array(std::vector<Json> items = {}) {
        Json j;
        j.kind = Kind::Arr;
        j.arr = std::move(items);
        return j;
    }
    static Json object(std::vector<std::pair<std::string, Json>> fields = {}) {
        Json j;
        j.kind = Kind::Obj;
        j.obj = std::move(fields);
        return j;
    }

    // Compact one-line text; strings escaped as JSON requires.
    std::string dump() const;
};

using JsonFields = std::vector<std::pair<std::string, Json>>;

}  // namespace plat
