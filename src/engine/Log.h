#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace mr {

enum class LogLevel { Info, Warning };

// The one logger of a game instance. Keeps the recent lines so tests and the driver can read them.
class Logger {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warn(std::string_view text) { Write(LogLevel::Warning, text); }
    // Logs a warning only the first time this exact text is seen.
    void WarnOnce(std::string_view text);

    // Where lines go besides the in-memory history (stderr, browser console, nothing).
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    const std::vector<Line>& Lines() const { return lines_; }
    // True when some logged line contains the fragment (used by tests).
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    void Write(LogLevel level, std::string_view text);
    std::vector<Line> lines_;
    std::unordered_set<std::string> once_;
    Sink sink_;
};

}  // namespace mr
