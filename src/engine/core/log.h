// The log: each line as the game wrote it, to standard error, an optional file
// and any number of sinks (tests install a memory sink and read its lines).
// A line longer than 4 KB is cut and marked "[cut: N bytes in all]". On
// standard error and in the file, one line written many times in a row
// appears once, followed by "(the line above repeated N more times)".
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

/// How serious a log line is.
enum class LogLevel { Info, Warning, Error };

/// Receives every line written to the log.
class LogSink {
  public:
    virtual ~LogSink() = default;
    /// Receives one line as written.
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// Keeps every line in memory; tests read and search it.
class MemoryLogSink : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override;
    /// All lines so far, in order.
    std::vector<std::string> Lines() const;
    /// True when some line contains the text.
    bool Contains(std::string_view text) const;
    /// Number of lines that contain the text.
    int Count(std::string_view text) const;
    /// Number of error lines.
    int ErrorCount() const;
    /// Forgets every line.
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

/// The process-wide log.
class Log {
  public:
    /// Writes one line as given (no prefix is added for info lines).
    static void Info(std::string_view line);
    /// Writes a warning line ("[warning] " before it on standard error and in the file).
    static void Warning(std::string_view line);
    /// Writes an error line ("[error] " before it on standard error and in the file).
    static void Error(std::string_view line);
    /// Writes a line of the given level.
    static void Write(LogLevel level, std::string_view line);

    /// Also sends every line to `sink`.
    static void AddSink(std::shared_ptr<LogSink> sink);
    /// Stops sending lines to `sink`.
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Also append every line to this file (empty path closes it).
    static bool OpenFile(const std::string& path);
    /// Standard error on or off (benchmarks and quiet tests turn it off).
    static void SetStderr(bool on);
    /// Writes the count of a flood of repeats now and flushes the file.
    static void Flush();
};

/// Installs a memory sink for the lifetime of the object.
class ScopedLogCapture {
  public:
    /// Starts capturing every line into a memory sink (until destroyed).
    ScopedLogCapture();
    ~ScopedLogCapture();
    MemoryLogSink& sink() { return *sink_; }
    bool Contains(std::string_view text) const { return sink_->Contains(text); }
    int Count(std::string_view text) const { return sink_->Count(text); }

  private:
    std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace pe
