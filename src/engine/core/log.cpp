/*
 * Writes log lines to standard error, an optional file and the registered sinks. A line is first
 * cut to a maximum length; then, under one mutex, it is either printed or counted as a repeat of
 * the line before it. Sinks are called after that mutex is released and get repeats too. A pending
 * repeat count is printed before a different line, a flush or a change of output, so it follows
 * the line it refers to.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <string>

namespace pe {
namespace {

// Repeats of one line in a row are folded: written once, then counted.
struct Repeats {
    LogLevel level = LogLevel::Info;
    std::string line;
    long count = 0;  // repeats not yet reported
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    FILE* file = nullptr;
    bool toStderr = true;
    Repeats last;

    // Repeats still being counted at exit would be lost without this report, which has to come
    // before the file closes.
    ~LogState() {
        ReportRepeats();
        if (file) std::fclose(file);
        file = nullptr;
    }

    // The precision argument is needed because a string_view need not end in a null. Flushing per
    // line keeps the file current if the process dies.
    void Emit(const char* prefix, std::string_view line) {
        if (toStderr) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        if (file) {
            std::fprintf(file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
            std::fflush(file);
        }
    }
    // Callers hold the mutex. Only the count is reset: the remembered line stays, so a continuing
    // flood is still folded.
    void ReportRepeats() {
        if (last.count == 0) return;
        Emit("", "(the line above repeated " + std::to_string(last.count) +
                     (last.count == 1 ? " more time)" : " more times)"));
        last.count = 0;
    }
};

// A line longer than this is cut (at a character boundary) and marked so.
constexpr size_t kMaxLineBytes = 4096;
// A long flood of one line still says so every this many repeats.
constexpr long kRepeatsPerReport = 10000;

// The result views either `line` or `storage`, so both must outlive it.
std::string_view Capped(std::string_view line, std::string& storage) {
    if (line.size() <= kMaxLineBytes) return line;
    size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    storage.assign(line.substr(0, cut));
    storage += " [cut: " + std::to_string(line.size()) + " bytes in all]";
    return storage;
}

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

// Counts matching lines, not occurrences: a line holding the text twice adds one.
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

void Log::Write(LogLevel level, std::string_view whole) {
    auto& s = State();
    std::string storage;
    const std::string_view line = Capped(whole, storage);
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        const char* prefix = level == LogLevel::Error     ? "[error] "
                             : level == LogLevel::Warning ? "[warning] "
                                                          : "";
        // Standard error and the file see a flood of one line as that line and
        // a count; sinks (tests, scenarios) see every line.
        if (level == s.last.level && line == s.last.line) {
            // The first copy is printed with the count at 0, so the 10001st identical line in a
            // row triggers a report of 10000 repeats.
            if (++s.last.count >= kRepeatsPerReport) s.ReportRepeats();
        } else {
            s.ReportRepeats();
            s.last.level = level;
            s.last.line.assign(line);
            s.Emit(prefix, line);
        }
        // Copying the list lets a sink log or change the sinks without deadlocking on the mutex,
        // and the shared pointers keep a sink removed meanwhile alive for this call.
        sinks = s.sinks;
    }
    for (auto& sink : sinks) sink->Write(level, line);
}

void Log::Flush() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.ReportRepeats();
    // Forgetting the last line makes its next repeat print in full.
    s.last = {};
    if (s.file) std::fflush(s.file);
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
    // Must run before the close, so the count lands in the file that holds the repeated line.
    s.ReportRepeats();
    s.last = {};
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    // An empty path just stops file logging and counts as success.
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().ReportRepeats();
    State().toStderr = on;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()) {
    Log::AddSink(sink_);
}
ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
}

}  // namespace pe
