// Web download of a picture by address. Each download runs on a worker thread
// of its own (libcurl), is decoded there by the installed picture decoder, and
// is handed back on the main thread between frames, like a host report:
//
//   auto op = pe::Engine::Get().web().DownloadPicture("http://127.0.0.1:8080/a.png");
//   co_await pe::WaitFor(op);
//   if (op->texture()) image->sprite = pe::Sprite::Create(op->texture());
//
// Only http and https addresses are fetched; every download has a size, a time
// and a redirect limit, and a decoded picture a size limit. A failure of any
// kind gives one log line and no texture. A download whose operation nobody
// holds any longer (its coroutine ended with its object or scene) is aborted
// and dropped without a word.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/texture.h"

namespace pe {

/// Limits applied to every download; zero fields mean the default.
struct WebDownloadLimits {
    size_t maxBytes = 8u << 20;        ///< Largest body accepted, bytes.
    double timeoutSeconds = 10;        ///< Whole transfer, seconds.
    double connectTimeoutSeconds = 5;  ///< Connecting alone, seconds.
    int maxRedirects = 3;              ///< Redirects followed (http and https only).
    int maxPictureSide = 4096;         ///< Widest or tallest decoded picture, pixels.
};

/// One picture download; done once it has been delivered on the main thread.
class PictureDownload : public AsyncOperation {
  public:
    explicit PictureDownload(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }
    /// The decoded picture; nullptr until done, and after a failure.
    const TexturePtr& texture() const { return texture_; }
    /// Why it failed ("" after success or while running).
    const std::string& error() const { return error_; }

  private:
    friend class WebDownloads;
    std::string url_;
    TexturePtr texture_;
    std::string error_;
};

/// The engine's downloads: started on the main thread, delivered by Deliver().
class WebDownloads {
  public:
    explicit WebDownloads(WebDownloadLimits limits = {});
    /// Aborts the downloads still running and waits for their threads.
    ~WebDownloads();
    WebDownloads(const WebDownloads&) = delete;
    WebDownloads& operator=(const WebDownloads&) = delete;

    /// Starts downloading and decoding the picture at `url`. Never blocks; the
    /// operation completes in a later Deliver().
    std::shared_ptr<PictureDownload> DownloadPicture(const std::string& url);
    /// Hands finished downloads to their operations (main thread, between frames);
    /// failures are logged here, one line each.
    void Deliver();
    /// Downloads started and not yet delivered.
    size_t pending() const;
    /// Blocks until no download is still running (finished ones wait for
    /// Deliver), at most `maxSeconds`. Scenarios in simulated time use it.
    void WaitUntilIdle(double maxSeconds);
    /// Limits for downloads started from now on.
    WebDownloadLimits& limits() { return limits_; }

    /// True when `url` is an http or https address (the only ones fetched).
    static bool IsWebAddress(const std::string& url);

  private:
    struct Job;
    void Run(const std::shared_ptr<Job>& job);
    void Finish(const std::shared_ptr<Job>& job);

    WebDownloadLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::shared_ptr<Job>> running_;
    std::vector<std::shared_ptr<Job>> finished_;
};

}  // namespace pe
