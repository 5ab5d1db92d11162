#include "host/picture_server.h"

#include <httplib.h>

#include <chrono>

#include "engine/core/log.h"

namespace host {

PictureServer::PictureServer(std::map<std::string, File> files)
    : files_(std::move(files)), server_(std::make_unique<httplib::Server>()) {
    // The files never change once serving: the server's threads only read them.
    server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        auto it = files_.find(req.path);
        if (it == files_.end()) {
            res.status = 404;
            res.set_content("no such picture", "text/plain");
            return;
        }
        res.set_content(reinterpret_cast<const char*>(it->second.bytes.data()), it->second.bytes.size(),
                        it->second.contentType.c_str());
    });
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
