#include "engine/Log.h"

namespace mr {

namespace {
constexpr size_t MAX_LINES = 2000;
}

void Logger::Write(LogLevel level, std::string_view text) {
    if (lines_.size() >= MAX_LINES) lines_.erase(lines_.begin(), lines_.begin() + MAX_LINES / 2);
    lines_.push_back({level, std::string(text)});
    if (sink_) sink_(level, text);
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
