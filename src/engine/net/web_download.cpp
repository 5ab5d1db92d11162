/*
 * Fetches pictures over HTTP with libcurl, one worker thread per download, and hands the results
 * back when the main thread asks for them. DownloadPicture puts a job in running_ and starts its
 * thread; there Run fetches and decodes, and Finish moves the job to finished_, where Deliver
 * picks it up, joins the thread and completes the operation. The mutex guards the two lists, not
 * the job's contents: a worker writes its results before Finish takes the lock, and Deliver reads
 * them after taking it. Refused addresses go straight to finished_ and so take the same way back.
 */
#include "engine/net/web_download.h"

#include <curl/curl.h>

#ifdef PRIMORDIAL_CURL_LIBRARY
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>
#include <type_traits>

#include "engine/core/log.h"

namespace pe {

namespace {

// The libcurl calls a download makes. Where the build names the library
// (PRIMORDIAL_CURL_LIBRARY), it is opened when the first download starts, on
// that download's thread: a run that downloads nothing, as every headless one,
// does not pay at start-up for linking libcurl and the thirty libraries it
// brings. Elsewhere (the Android build) the process links it.
struct CurlCalls {
    std::string error;  // why downloads cannot run ("" when they can)
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
};

const CurlCalls& Curl() {
    // The static is initialised once even when several workers arrive together; the others wait
    // for the first. A failure is kept too, so each later download reports the same error without
    // another attempt.
    static const CurlCalls calls = [] {
        CurlCalls c;
#ifdef PRIMORDIAL_CURL_LIBRARY
        void* lib = dlopen(PRIMORDIAL_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            c.error = std::string("the download library cannot be loaded: ") +
                      (why ? why : PRIMORDIAL_CURL_LIBRARY);
            return c;
        }
        bool found = true;
        // Takes the function pointer type from the field it fills, so each symbol is cast to its
        // own signature. One missing symbol leaves found false for good.
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            found = found && fn;
        };
        find(c.globalInit, "curl_global_init");
        find(c.easyInit, "curl_easy_init");
        find(c.easySetopt, "curl_easy_setopt");
        find(c.easyPerform, "curl_easy_perform");
        find(c.easyGetinfo, "curl_easy_getinfo");
        find(c.easyCleanup, "curl_easy_cleanup");
        find(c.easyStrerror, "curl_easy_strerror");
        if (!found) {
            c.error = std::string(PRIMORDIAL_CURL_LIBRARY) + " lacks the calls a download makes";
            return c;
        }
#else
        c.globalInit = &curl_global_init;
        c.easyInit = &curl_easy_init;
        c.easySetopt = &curl_easy_setopt;
        c.easyPerform = &curl_easy_perform;
        c.easyGetinfo = &curl_easy_getinfo;
        c.easyCleanup = &curl_easy_cleanup;
        c.easyStrerror = &curl_easy_strerror;
#endif
        // Being inside the one-time initialiser, global set-up finishes before any worker can
        // create a handle.
        if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "the download library could not start";
        return c;
    }();
    return calls;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The last path segment of the address, without query or fragment: the texture's name.
std::string NameOf(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    if (auto slash = path.find_last_of('/'); slash != std::string::npos) path = path.substr(slash + 1);
    return path.empty() ? "download" : path;
}

}  // namespace

struct WebDownloads::Job {
    std::string url;
    // Weak, so that the job does not keep the operation alive: its expiry is how the worker and
    // Deliver learn that nobody waits.
    std::weak_ptr<PictureDownload> op;
    WebDownloadLimits limits;
    Texture::Decoder decoder;
    std::atomic<bool> abort{false};
    std::thread thread;
    // Written by the worker before it hands the job over, read after on the main thread.
    std::vector<uint8_t> body;
    // Tells a body cut off by the write callback from other write errors, which libcurl reports
    // with the same code.
    bool tooLarge = false;
    TexturePtr texture;
    std::string error;
};

WebDownloads::WebDownloads(WebDownloadLimits limits) : limits_(limits) {}

WebDownloads::~WebDownloads() {
    std::vector<std::shared_ptr<Job>> all;
    {
        // The lists are copied, not emptied, because workers still move their jobs between them.
        // The lock must be released before the joins: a worker needs it in Finish, and joining
        // while holding it would deadlock.
        std::lock_guard lock(mutex_);
        all = running_;
        all.insert(all.end(), finished_.begin(), finished_.end());
    }
    // All jobs are told to stop before the first join, so the threads wind down side by side and
    // not one after another.
    for (auto& j : all) j->abort = true;
    for (auto& j : all)
        if (j->thread.joinable()) j->thread.join();
}

bool WebDownloads::IsWebAddress(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

size_t WebDownloads::pending() const {
    std::lock_guard lock(mutex_);
    return running_.size() + finished_.size();
}

std::shared_ptr<PictureDownload> WebDownloads::DownloadPicture(const std::string& url) {
    auto op = std::make_shared<PictureDownload>(url);
    auto job = std::make_shared<Job>();
    job->url = url;
    job->op = op;
    // The job has its own copy, so changing limits() later does not touch a download already
    // started.
    job->limits = limits_;
    // Fill what the caller left at zero.
    const WebDownloadLimits defaults;
    if (!job->limits.maxBytes) job->limits.maxBytes = defaults.maxBytes;
    if (job->limits.timeoutSeconds <= 0) job->limits.timeoutSeconds = defaults.timeoutSeconds;
    if (job->limits.connectTimeoutSeconds <= 0)
        job->limits.connectTimeoutSeconds = defaults.connectTimeoutSeconds;
    if (job->limits.maxPictureSide <= 0) job->limits.maxPictureSide = defaults.maxPictureSide;
    job->decoder = Texture::GetDecoder();

    if (!IsWebAddress(url)) {
        // Refused at once, still reported between frames like any other result.
        job->error = "only http and https addresses are fetched";
        std::lock_guard lock(mutex_);
        finished_.push_back(job);
        return op;
    }
    if (!job->decoder) {
        job->error = "no picture decoder in this run";
        std::lock_guard lock(mutex_);
        finished_.push_back(job);
        return op;
    }
    // Held until job->thread is assigned. Finish needs the same lock, so a very quick worker
    // cannot put the job in finished_ before its thread can be joined.
    std::lock_guard lock(mutex_);
    running_.push_back(job);
    // The worker uses this, which stays valid because the destructor joins each thread. Whatever
    // way Run returns, Finish follows.
    job->thread = std::thread([this, job] {
        Run(job);
        Finish(job);
    });
    return op;
}

void WebDownloads::Finish(const std::shared_ptr<Job>& job) {
    {
        // Both changes happen under one lock, so pending() never misses a job on its way from one
        // list to the other.
        std::lock_guard lock(mutex_);
        std::erase(running_, job);
        finished_.push_back(job);
    }
    idle_.notify_all();
}

void WebDownloads::WaitUntilIdle(double maxSeconds) {
    std::unique_lock lock(mutex_);
    // Returns in silence when the time runs out; pending() also counts finished jobs, so it does
    // not tell the two outcomes apart.
    idle_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return running_.empty(); });
}

void WebDownloads::Run(const std::shared_ptr<Job>& job) {
    const CurlCalls& api = Curl();
    if (!api.error.empty()) {
        job->error = api.error;
        return;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        job->error = "the download could not be set up";
        return;
    }
    // Must outlive the handle, which keeps a pointer to it. It stays empty when libcurl has no
    // detail to give.
    char errorText[CURL_ERROR_SIZE] = {};
    const WebDownloadLimits& lim = job->limits;
    api.easySetopt(curl, CURLOPT_URL, job->url.c_str());
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which does not work reliably with several
    // threads.
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The library is the one installed, not the one built against: one too old
    // to keep a download (and its redirects) to http and https fetches nothing.
    if (api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
        api.easyCleanup(curl);
        job->error = "the download library cannot keep downloads to http and https";
        return;
    }
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, lim.maxRedirects > 0 ? 1L : 0L);
    api.easySetopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(lim.maxRedirects, 0)));
    // The option calls are variadic, so nothing converts the arguments: each must be cast to the
    // exact type libcurl reads. 2.5 seconds become 2500L.
    api.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(lim.timeoutSeconds * 1000));
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(lim.connectTimeoutSeconds * 1000));
    api.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.maxBytes));
    // The loopback address is never reached through a proxy.
    api.easySetopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    api.easySetopt(curl, CURLOPT_USERAGENT, "Primordial");

    using WriteFn = size_t (*)(char*, size_t, size_t, void*);
    // The named pointer type turns the lambda into a plain function pointer, which a variadic call
    // would not do by itself.
    WriteFn write = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* j = static_cast<Job*>(user);
        const size_t n = size * count;
        // A body without a length announced is cut off here.
        if (j->body.size() + n > j->limits.maxBytes) {
            j->tooLarge = true;
            return 0;
        }
        j->body.insert(j->body.end(), data, data + n);
        return n;
    };
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, write);
    api.easySetopt(curl, CURLOPT_WRITEDATA, job.get());
    using ProgressFn = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    ProgressFn progress = [](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        auto* j = static_cast<Job*>(user);
        // Nobody waits for it any more (or the engine is going): stop.
        return j->abort || j->op.expired() ? 1 : 0;
    };
    api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    api.easySetopt(curl, CURLOPT_XFERINFODATA, job.get());
    // The progress callback is called only when this is switched off.
    api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = api.easyPerform(curl);
    long status = 0;
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api.easyCleanup(curl);

    // Not every failure fills the buffer; the general text for the code stands in.
    const std::string detail = errorText[0] ? errorText : api.easyStrerror(rc);
    // Comes first because a cut-off body ends with a general write error, which would otherwise be
    // reported as such below.
    if (job->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        job->error = "larger than " + std::to_string(lim.maxBytes) + " bytes";
        return;
    }
    if (rc == CURLE_OPERATION_TIMEDOUT) {
        job->error = "timed out (" + detail + ")";
        return;
    }
    if (rc == CURLE_TOO_MANY_REDIRECTS) {
        job->error = "more than " + std::to_string(lim.maxRedirects) + " redirects";
        return;
    }
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
        job->error = "abandoned";
        return;
    }
    if (rc != CURLE_OK) {
        job->error = detail;
        return;
    }
    // An HTTP error page is still a successful transfer to libcurl, so the status needs its own
    // test. A redirect that was not followed, such as 302 with maxRedirects at 0, ends here too.
    if (status >= 300) {
        job->error = "the server answered HTTP " + std::to_string(status);
        return;
    }
    if (job->body.empty()) {
        job->error = "the server sent no picture";
        return;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // The sizes are tested for being positive before they are multiplied, and the product is
    // computed in size_t. A 2x3 picture must give exactly 24 bytes, four per pixel.
    if (!job->decoder(job->body, w, h, rgba) || w <= 0 || h <= 0 ||
        rgba.size() != static_cast<size_t>(w) * h * 4) {
        job->error = "not a picture that can be decoded";
        return;
    }
    if (w > lim.maxPictureSide || h > lim.maxPictureSide) {
        job->error = "a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels is larger than " + std::to_string(lim.maxPictureSide) + " on a side";
        return;
    }
    // The job may wait a while for Deliver, so the encoded bytes are released now; clear() alone
    // would keep the memory.
    job->body.clear();
    job->body.shrink_to_fit();
    job->texture = Texture::FromPixels(w, h, std::move(rgba), NameOf(job->url));
}

void WebDownloads::Deliver() {
    std::vector<std::shared_ptr<Job>> done;
    {
        std::lock_guard lock(mutex_);
        // Emptied under the lock and handled outside it, so code that runs on completion can start
        // another download without deadlocking on the mutex.
        done.swap(finished_);
    }
    for (auto& job : done) {
        // Must come before the job is dropped: destroying a joinable std::thread ends the program.
        // The wait is short, as the worker has only the notification left. Refused jobs have no
        // thread.
        if (job->thread.joinable()) job->thread.join();
        std::shared_ptr<PictureDownload> op = job->op.lock();
        if (!op) continue;  // its image or scene went away meanwhile
        if (job->texture) {
            op->texture_ = std::move(job->texture);
        } else {
            op->error_ = job->error;
            Log::Warning("web download of " + job->url + " failed: " + job->error);
        }
        // Last, so that whoever is waiting finds the texture or the error already in place.
        op->Complete();
    }
}

}  // namespace pe
