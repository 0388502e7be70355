#include "engine/Log.h"

namespace mr {

namespace {
constexpr size_t MAX_LINES = 2000;
// A line that quotes a stored value may quote megabytes of an edited save; the history and the
// console keep only its start.
constexpr size_t MAX_LINE_BYTES = 2048;
}  // namespace

void Logger::Write(LogLevel level, std::string_view text) {
    std::string line;
    if (text.size() > MAX_LINE_BYTES) {
        size_t cut = MAX_LINE_BYTES;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
        line.assign(text.substr(0, cut));
        line += "... (" + std::to_string(text.size()) + " bytes)";
    } else {
        line.assign(text);
    }
    if (lines_.size() >= MAX_LINES) lines_.erase(lines_.begin(), lines_.begin() + MAX_LINES / 2);
    lines_.push_back({level, line});
    if (sink_) sink_(level, line);
}

void Logger::WarnOnce(std::string_view text) {
    if (once_.emplace(text).second) Warn(text);
}

bool Logger::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace mr
