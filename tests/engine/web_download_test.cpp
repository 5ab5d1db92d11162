// The engine's picture download against a loopback server in this process:
// delivery between frames, every refusal and failure as one log line and no
// texture, and downloads dropped when nobody waits for them any longer.
// Pictures here use a tiny stand-in format ("PIC", width, height, RGBA bytes)
// decoded by a stand-in decoder; the game's tests decode real PNGs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/loopback_server.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/web_download.h"

namespace {

// The result is 5 + w * h * 4 bytes long. Each side is stored in one byte, so it must not exceed
// 255. All four channels, alpha included, get the same shade.
std::string Picture(int w, int h, uint8_t shade) {
    std::string s = "PIC";
    s.push_back(static_cast<char>(w));
    s.push_back(static_cast<char>(h));
    s.append(static_cast<size_t>(w) * h * 4, static_cast<char>(shade));
    return s;
}

// The length is tested before the header is read, and the body must match the announced size
// exactly, so cut or padded data is refused. On failure w and h may already be set; the return
// value decides.
bool DecodeStandIn(const std::vector<uint8_t>& b, int& w, int& h, std::vector<uint8_t>& rgba) {
    if (b.size() < 5 || b[0] != 'P' || b[1] != 'I' || b[2] != 'C') return false;
    w = b[3];
    h = b[4];
    if (b.size() != 5 + static_cast<size_t>(w) * h * 4) return false;
    rgba.assign(b.begin() + 5, b.end());
    return true;
}

// Each route stands for one outcome of a download, and the limits are set low so that the refusals
// come quickly.
class WebDownload : public ::testing::Test {
  protected:
    WebDownload() {
        engine.SetImageDecoder(DecodeStandIn);
        auto& s = server.server;
        s.Get("/cell.pic", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(Picture(3, 2, 200), "image/x-pic");
        });
        // 40005 bytes pass the byte limit, but 100 pixels exceed the side limit of 64, so this
        // route tests the side check alone.
        s.Get("/big.pic", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(Picture(100, 100, 9), "image/x-pic");
        });
        s.Get("/missing.pic", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("not here", "text/plain");
        });
        s.Get("/page.html", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>an advert page, not a picture</html>", "text/html");
        });
        s.Get("/huge.pic", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(512 * 1024, 'x'), "image/x-pic");
        });
        // No length announced: the limit has to cut the body off while it arrives.
        s.Get("/huge-chunked.pic", [](const httplib::Request&, httplib::Response& r) {
            // Called again and again with the number of bytes sent so far, up to 1 MiB in blocks
            // of 8192. Returning the result of write lets the server stop once the client has hung
            // up.
            r.set_chunked_content_provider("image/x-pic", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 1024 * 1024) {
                    sink.done();
                    return true;
                }
                const std::string block(8192, 'y');
                return sink.write(block.data(), block.size());
            });
        });
        // Holds its answer back far beyond the 0.4 s timeout, but lets go early when the server is
        // closing, so the test's teardown need not wait.
        s.Get("/slow.pic", [this](const httplib::Request&, httplib::Response& r) {
            server.WaitUnlessClosing(5);
            r.set_content(Picture(1, 1, 1), "image/x-pic");
        });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
        s.Get("/to-file",
              [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
        s.Get("/moved.pic",
              [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/cell.pic"); });
        // 128 * 1024 = 131072, the number expected in the log lines below; change both together.
        engine.web().limits().maxBytes = 128 * 1024;
        engine.web().limits().timeoutSeconds = 0.4;
        engine.web().limits().maxPictureSide = 64;
    }

    /// Runs frames until the operation is done (at most a few seconds of wall time).
    void FramesUntilDone(const std::shared_ptr<pe::PictureDownload>& op) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The transfer runs in real time while results are handed over in frames, so the loop
        // needs both a frame and a short sleep. It may also leave at the deadline, so callers
        // still have to check the outcome.
        while (!op->isDone() && std::chrono::steady_clock::now() < end) {
            engine.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Members are destroyed in reverse order: the engine goes first, while the server its
    // downloads use is still up, and the log capture goes last.
    pe::ScopedLogCapture log;
    testsupport::LoopbackServer server;
    pe::Engine engine;

  private:
};

TEST_F(WebDownload, PictureArrivesBetweenFramesDecoded) {
    auto op = engine.web().DownloadPicture(server.Url("/cell.pic"));
    // Nothing arrives inside the call, however fast the server is.
    EXPECT_FALSE(op->isDone());
    FramesUntilDone(op);
    ASSERT_TRUE(op->isDone());
    // Stops the test here if there is no texture, because the lines below dereference it.
    ASSERT_TRUE(op->texture());
    EXPECT_EQ(op->texture()->width(), 3);
    EXPECT_EQ(op->texture()->height(), 2);
    EXPECT_EQ(op->texture()->name(), "cell.pic");
    // The colour byte 200 reads back as 200 / 255, about 0.784. The pixel is the last one of the 3
    // x 2 picture, so the size has to be right too.
    EXPECT_NEAR(op->texture()->GetPixel(2, 1).r, 200 / 255.0f, 1e-3);
    EXPECT_EQ(op->error(), "");
    EXPECT_EQ(log.sink().Lines().size(), 0u);
    EXPECT_EQ(engine.web().pending(), 0u);
}

TEST_F(WebDownload, FollowsAShortRedirect) {
    // The server answers with a path without a host, which has to be resolved against the first
    // address.
    auto op = engine.web().DownloadPicture(server.Url("/moved.pic"));
    FramesUntilDone(op);
    ASSERT_TRUE(op->texture());
    EXPECT_EQ(op->texture()->width(), 3);
}

TEST_F(WebDownload, EachFailureIsOneLogLineAndNoTexture) {
    struct Case {
        std::string url;
        const char* reason;  // part of the log line
    } cases[] = {
        {server.Url("/missing.pic"), "HTTP 404"},
        {server.Url("/page.html"), "not a picture"},
        {server.Url("/huge.pic"), "larger than 131072 bytes"},
        {server.Url("/huge-chunked.pic"), "larger than 131072 bytes"},
        {server.Url("/big.pic"), "larger than 64 on a side"},
        {server.Url("/slow.pic"), "timed out"},
        {server.Url("/loop"), "more than 3 redirects"},
        {server.Url("/to-file"), ""},
        {"file:///etc/passwd", "only http and https"},
        {"ftp://127.0.0.1/cell.pic", "only http and https"},
        {"", "only http and https"},
        {"http://127.0.0.1:1/nothing-listens-here.pic", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Drops the lines of the previous case, so the count of one below belongs to this
        // download.
        log.sink().Clear();
        auto op = engine.web().DownloadPicture(c.url);
        FramesUntilDone(op);
        ASSERT_TRUE(op->isDone());
        EXPECT_EQ(op->texture(), nullptr);
        EXPECT_NE(op->error(), "");
        const auto lines = log.sink().Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("web download of " + c.url + " failed"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

TEST_F(WebDownload, NoDecoderIsAFailureNotACrash) {
    engine.SetImageDecoder({});
    // The transfer itself succeeds here; it fails afterwards, when the bytes should become a
    // picture.
    auto op = engine.web().DownloadPicture(server.Url("/cell.pic"));
    FramesUntilDone(op);
    EXPECT_EQ(op->texture(), nullptr);
    EXPECT_EQ(log.Count("no picture decoder"), 1);
}

TEST_F(WebDownload, DownloadNobodyWaitsForIsAbortedSilently) {
    // Raised far above the test's own limits, so that a timeout cannot be what ends the download.
    engine.web().limits().timeoutSeconds = 10;
    auto op = engine.web().DownloadPicture(server.Url("/slow.pic"));
    engine.Frame(1.0 / 60);
    // Makes sure the download is really running; otherwise the loop below would end at once and
    // prove nothing.
    ASSERT_EQ(engine.web().pending(), 1u);
    // Gives up the last handle the test holds, which is the signal to abort.
    op.reset();  // its image went away
    const auto start = std::chrono::steady_clock::now();
    while (engine.web().pending() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        engine.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(engine.web().pending(), 0u);
    // Well before the server would have answered.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(log.sink().Lines().size(), 0u);
}

TEST_F(WebDownload, EngineGoesWhileDownloadsRun) {
    // A second engine on the heap, so that it can be destroyed in the middle of the test while the
    // fixture's server keeps running.
    auto local = std::make_unique<pe::Engine>();
    local->web().limits().timeoutSeconds = 10;
    auto op = local->web().DownloadPicture(server.Url("/slow.pic"));
    const auto start = std::chrono::steady_clock::now();
    // The destructor has to break off the transfer; waiting for the slow answer would exceed the 2
    // s allowed below.
    local.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The handle outlives its engine and must stay readable. The download was dropped, so it does
    // not count as done.
    EXPECT_FALSE(op->isDone());
}

}  // namespace
