// The log under floods: a huge line is cut and marked, and one line repeated
// many times in a row is written once with a count, while sinks see each line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

// Floods the log and compares what reached its file, line by line, with what was written. The
// fixture points the global log at a file in a fresh temporary directory, and Written flushes
// before reading the file back through this function. A ScopedLogCapture runs alongside to show
// what the sinks receive.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class LogFlood : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pe-log-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer.
        dir_ = mkdtemp(tmpl.data());
        file_ = dir_ + "/primordial.log";
        pe::Log::SetStderr(false);
        ASSERT_TRUE(pe::Log::OpenFile(file_));
    }
    void TearDown() override {
        pe::Log::OpenFile("");
        pe::Log::SetStderr(true);
        fs::remove_all(dir_);
    }
    std::vector<std::string> Written() {
        // Besides buffered text, a flush writes out the count of a run of repeats that is still
        // open.
        pe::Log::Flush();
        return FileLines(file_);
    }
    std::string dir_, file_;
};

}  // namespace

TEST_F(LogFlood, AHugeLineIsCutAtACharacterAndMarked) {
    pe::ScopedLogCapture capture;
    // 4095 ASCII bytes, then a three-byte character across the 4 KB mark.
    pe::Log::Info(std::string(4095, 'a') + "界" + std::string(1 << 20, 'b'));
    pe::Log::Info(std::string(4096, 'c'));  // exactly at the limit: whole
    const auto lines = Written();
    ASSERT_EQ(lines.size(), 2u);
    // The character would take bytes 4096 to 4098, across the limit, so it is dropped whole and
    // 4095 bytes remain. The total counts the full line: 4095 + 3 + 1048576.
    EXPECT_EQ(lines[0],
              std::string(4095, 'a') + " [cut: " + std::to_string(4098 + (1 << 20)) + " bytes in all]");
    EXPECT_EQ(lines[1], std::string(4096, 'c'));
    // Sinks get the cut line as well, not the original text.
    EXPECT_EQ(capture.sink().Lines()[0], lines[0]);
}

TEST_F(LogFlood, RepeatsInARowBecomeOneLineAndACount) {
    struct Case {
        const char* name;
        std::vector<std::pair<pe::LogLevel, std::string>> written;
        std::vector<std::string> file;
    };
    using L = pe::LogLevel;
    const Case cases[] = {
        {"a flood between two lines",
         [] {
             std::vector<std::pair<L, std::string>> w{{L::Info, "start"}};
             // The first of the 854 is written as it is, which leaves 853 to count.
             for (int i = 0; i < 854; ++i) w.push_back({L::Error, "the JSON value holds nothing"});
             w.push_back({L::Info, "end"});
             return w;
         }(),
         {"start", "[error] the JSON value holds nothing", "(the line above repeated 853 more times)",
          "end"}},
        {"one repeat",
         {{L::Info, "x"}, {L::Info, "x"}, {L::Info, "y"}},
         {"x", "(the line above repeated 1 more time)", "y"}},
        {"same text at another level is another line",
         {{L::Info, "x"}, {L::Warning, "x"}},
         {"x", "[warning] x"}},
        {"a flood at the end is counted when the log is flushed",
         {{L::Info, "z"}, {L::Info, "z"}, {L::Info, "z"}},
         {"z", "(the line above repeated 2 more times)"}},
        {"an endless flood still reports",
         std::vector<std::pair<L, std::string>>(20001, {L::Info, "again"}),
         {"again", "(the line above repeated 10000 more times)",
          "(the line above repeated 10000 more times)"}},
    };
    // In the endless case, 20001 lines are one written line and 20000 repeats, reported in two
    // lots of 10000 without waiting for the run to end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log lets go of the file before it is removed and then opens it anew, so no case
        // reads lines left by the one before.
        ASSERT_TRUE(pe::Log::OpenFile(""));
        fs::remove(file_);
        ASSERT_TRUE(pe::Log::OpenFile(file_));
        pe::ScopedLogCapture capture;
        for (auto& [level, line] : c.written) pe::Log::Write(level, line);
        EXPECT_EQ(Written(), c.file);
        EXPECT_EQ(capture.sink().Lines().size(), c.written.size());  // sinks see every line
    }
}
