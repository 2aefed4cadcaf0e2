// A headless host whose message boxes are recorded and answered from a list
// (OK when the list is empty), for unit tests that drive an engine directly.
#pragma once

#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"

#include <deque>
#include <string>
#include <vector>

namespace mt {

struct RecordedBox {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    unsigned flags = 0;
};

class RecordingHost : public plat::HeadlessHost {
public:
    explicit RecordingHost(const plat::HeadlessOptions& options = {}) : plat::HeadlessHost(options) {}
    int messageBox(plat::WindowId, const std::string& text, const std::string& caption, unsigned flags) override {
        boxes.push_back({plat::cp932ToUtf8(text), plat::cp932ToUtf8(caption), flags});
        if (answers.empty()) return plat::IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<RecordedBox> boxes;
};

}  // namespace mt
