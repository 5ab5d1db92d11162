// A cpp-httplib server on the loopback address inside the test process, on a
// port of its own, for the web download tests. Handlers are added before or
// after it starts; slow handlers should wait with WaitUnlessClosing so that the
// server stops at once when the test ends.
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
  public:
    LoopbackServer() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LoopbackServer() {
        closing_ = true;
        server.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    /// Sleeps up to `seconds`, returning early once the server is stopping.
    void WaitUnlessClosing(double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!closing_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    httplib::Server server;

  private:
    int port_ = -1;
    std::atomic<bool> closing_{false};
    std::thread thread_;
};

}  // namespace testsupport
