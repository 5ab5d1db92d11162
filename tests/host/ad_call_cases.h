// Advert manager operations and the host calls each must make, in the text form
// of host::Describe. Run against every host that records calls.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/ads/ADManager.h"

namespace adtest {

// Pairs advert manager operations with the calls they must cause: a test passes its ADManager to
// run, then compares what the host recorded with calls. The expected text uses the host's own
// spellings, which can differ from the C++ names, as when yizc leads to yszc().
struct AdCallCase {
    const char* name;
    std::function<void(pe::ADManager&)> run;
    // Each argument is written as type:value. A query to the activity has the prefix "activity."
    // and the others have none.
    std::vector<std::string> calls;
};

inline std::vector<AdCallCase> AdCallCases() {
    using pe::ADManager;
    // Discards the advert data, since these cases check only the outgoing calls. The native image
    // case captures it by value because its lambda outlives this function.
    auto ignore = [](const std::optional<std::string>&) {};
    return {
        {"banner",
         [](ADManager& m) {
             m.showBanner();
             m.hideBanner();
         },
         {"showBanner()", "hideBanner()"}},
        {"interstitial", [](ADManager& m) { m.showInsertB(); }, {"showInsert()"}},
        {"interstitial id", [](ADManager& m) { m.showInsertId("位置 1"); }, {"showInsertId(String:位置 1)"}},
        {"interstitial size", [](ADManager& m) { m.showInsertCloseSize(-5); }, {"showInsertSzie(int:-5)"}},
        {"full-screen video", [](ADManager& m) { m.showFullScreenVideo(); }, {"FullScreenVideo()"}},
        {"rewarded video", [](ADManager& m) { m.showVideo([] {}, nullptr); }, {"showVideo()"}},
        {"native",
         [](ADManager& m) {
             // A negative number and the largest 32-bit int must arrive unchanged.
             m.showNative(10, -20, 2147483647);
             m.hideNative();
         },
         {"showNative(int:10,int:-20,int:2147483647)", "hideNative()"}},
        {"native image",
         [=](ADManager& m) {
             m.showNativeImage(ignore);
             m.showNativeImageId(ignore, "n1");
             m.nativeImageBtnClicked();
         },
         {"showNativeImage_self()", "showNativeImage_selfId(String:n1)", "nativeImageBtnClicked_self()"}},
        {"pages",
         [](ADManager& m) {
             m.more();
             m.yizc();
         },
         {"more()", "yszc()"}},
        {"notice",
         [](ADManager& m) { m.showslts(12, "适龄提示 12+"); },
         {"slts(int:12,String:适龄提示 12+)"}},
        {"event and toast",
         [](ADManager& m) {
             m.onEvent("level_up");
             // The emoji lies outside the basic plane and needs a surrogate pair in UTF-16; the
             // quotes must come through without added backslashes.
             m.androidToast("细胞 🦠 \"quoted\"");
         },
         {"onEvent(String:level_up)", "androidToast(String:细胞 🦠 \"quoted\")"}},
        {"empty text", [](ADManager& m) { m.androidToast(""); }, {"androidToast(String:)"}},
        {"exit", [](ADManager& m) { m.exitGame(); }, {"exitGame()"}},
        {"game centre", [](ADManager& m) { m.enterLumoGameCenter([] {}); }, {"enterLumoGameCenter()"}},
        {"mode query", [](ADManager& m) { m.getGGType(); }, {"activity.getGGtype()"}},
    };
}

}  // namespace adtest
