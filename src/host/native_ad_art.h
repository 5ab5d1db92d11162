// The desktop host's own native adverts: three made-up games, each with a main
// picture, a logo and a button caption. The pictures are painted here (PNG) and
// served by the host's loopback picture server; the answer to the game names
// them by address, as an advert network's would.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/picture_server.h"

namespace host {

/// One advert: its caption and the paths of its pictures on the picture server.
struct NativeAdvert {
    std::string caption;
    std::string logoPath;
    std::string imgPath;
    std::string iconPath;
};

struct NativeAdverts {
    std::map<std::string, PictureServer::Painter> files;  ///< Pictures by path, painted when asked for.
    std::vector<NativeAdvert> adverts;
};

/// The adverts with captions in Chinese (`domestic`) or English.
NativeAdverts MakeNativeAdverts(bool domestic);

/// The answer naming `ad`'s pictures under `base` ("http://127.0.0.1:port"):
/// "clickBnText,...;logo,...;img,...;icon,...".
std::string NativeAdAnswer(const NativeAdvert& ad, const std::string& base);

}  // namespace host
