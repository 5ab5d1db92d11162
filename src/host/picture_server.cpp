/*
 * Answers picture requests by path, running a painter on the first request and keeping its bytes
 * for later ones. The constructor binds the port, then listens on a thread that the destructor
 * stops and joins.
 */
#include "host/picture_server.h"

#include <httplib.h>

#include <chrono>

#include "engine/core/log.h"

namespace host {

PictureServer::PictureServer(std::map<std::string, Painter> files)
    : painters_(std::move(files)), server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        auto painter = painters_.find(req.path);
        if (painter == painters_.end()) {
            res.status = 404;
            res.set_content("no such picture", "text/plain");
            return;
        }
        // Painted once, by whichever request comes first; a file is never changed after.
        std::lock_guard lock(mutex_);
        // The lock is held while painting too, so a second request for the same path waits and
        // finds the stored picture.
        auto it = painted_.find(req.path);
        if (it == painted_.end()) it = painted_.emplace(req.path, painter->second()).first;
        res.set_content(reinterpret_cast<const char*>(it->second.bytes.data()), it->second.bytes.size(),
                        it->second.contentType.c_str());
    });
    // Binding here, before the thread starts, fixes port_ by the time the constructor returns. On
    // failure no thread is started, hence the joinable() check in the destructor.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        pe::Log::Warning("host: the picture server could not listen on 127.0.0.1");
        return;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PictureServer::~PictureServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string PictureServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace host
