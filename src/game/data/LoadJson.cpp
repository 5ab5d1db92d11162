#include "game/data/LoadJson.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/data/GameUtil.h"

namespace pe {

pe::JsonValue LoadJson::ResourcesLoadJson() {
    auto text = pe::Engine::Get().resources().LoadText("Json/Test");
    if (!text) throw pe::MissingReferenceError("the text resource \"Json/Test\" is missing");
    pe::JsonValue tree = pe::JsonValue::Parse(*text);
    if (tree.Count() < 1) return {};
    return tree;
}

std::optional<SpeiesData> LoadJson::LoadJsonFromFile() {
    const std::string& url = GameUtil::GetInstance().speiesJsonUrl;
    if (url.empty()) return std::nullopt;
    const std::string path = pe::Engine::Get().resources().dataPath() + "/Resources/" + url;
    if (!pe::Resources::FileExists(path)) return std::nullopt;
    auto text = pe::Resources::ReadFile(path);
    if (!text || text->empty()) return std::nullopt;
    return pe::JsonMapText<SpeiesData>(*text);
}

pe::JsonValue LoadJson::LoadJsonFromListJson() {
    const std::string& url = GameUtil::GetInstance().speiesJsonUrl;
    if (url.empty()) return {};
    const std::string scheme = "jar:file://";
    const std::string address = scheme + pe::Engine::Get().resources().dataPath() + url;
    pe::Log::Info("未加载到===" + address);
    // On the desktop the address names a plain file behind the scheme.
    auto text = pe::Resources::ReadFile(address.substr(scheme.size()));
    if (!text || text->empty()) return {};
    pe::Log::Info("未加载到==" + *text);
    pe::JsonValue tree = pe::JsonValue::Parse(*text);
    if (tree.Count() < 1) return {};
    return tree;
}

}  // namespace pe
