// A small HTTP server on the loopback address (127.0.0.1 only, a port the
// system picks) that serves a fixed set of pictures by path, on threads of its
// own; each picture is painted when it is first asked for. The desktop host serves its native adverts'
// pictures with it, so that a desktop run downloads real pictures without leaving the machine.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace host {

class PictureServer {
  public:
    /// One file the server answers with.
    struct File {
        std::string contentType;
        std::vector<uint8_t> bytes;
    };
    /// Paints one file (called at most once, on a server thread).
    using Painter = std::function<File()>;
    /// Starts serving the painters' files by path ("/native/a.png"); check running().
    explicit PictureServer(std::map<std::string, Painter> files);
    /// Stops serving and waits for the server's thread.
    ~PictureServer();
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    bool running() const { return port_ > 0; }
    /// "http://127.0.0.1:<port>" (no slash at the end).
    std::string base() const;

  private:
    const std::map<std::string, Painter> painters_;
    std::mutex mutex_;
    std::map<std::string, File> painted_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace host
