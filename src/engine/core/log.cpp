#include "engine/core/log.h"

#include <algorithm>

namespace pe {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    FILE* file = nullptr;
    bool toStderr = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void MemoryLogSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(level, std::string(line));
}

std::vector<std::string> MemoryLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (auto& [level, line] : lines_) out.push_back(line);
    return out;
}

bool MemoryLogSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int MemoryLogSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](auto& l) { return l.second.find(text) != std::string::npos; }));
}

int MemoryLogSink::ErrorCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [](auto& l) { return l.first == LogLevel::Error; }));
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        const char* prefix = level == LogLevel::Error     ? "[error] "
                             : level == LogLevel::Warning ? "[warning] "
                                                          : "";
        if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    for (auto& sink : sinks) sink->Write(level, line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()) {
    Log::AddSink(sink_);
}
ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
}

}  // namespace pe
