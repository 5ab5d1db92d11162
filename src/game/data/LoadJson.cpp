/*
 * Finds, reads and vets the species catalogue. ResourcesLoadJson lists one candidate file per
 * resource root, takes the first that ReadCatalogue accepts and passes it to
 * CatalogueCheck::Repair, with later candidates as the source of replacement values. The two file
 * loaders build their path from GameUtil's speiesJsonUrl instead and return what they parse
 * without that check.
 */
#include "game/data/LoadJson.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/data/CatalogueCheck.h"
#include "game/data/GameUtil.h"

namespace pe {

namespace {

constexpr const char* kCatalogueName = "Json/Test";
// 16 shifted left by 20 bits is 16,777,216 bytes; a file of exactly that size is still accepted.
constexpr uintmax_t kMaxCatalogueBytes = 16u << 20;

// Every file that can serve as the resource "Json/Test", the overlay's first
// and the game's own last (each root gives its first matching extension).
std::vector<std::string> CatalogueFiles() {
    const pe::Resources& res = pe::Engine::Get().resources();
    std::vector<std::string> out;
    for (const std::string& root : res.roots()) {
        // A resolver holding just this root keeps matches from other roots out, so each root is
        // judged separately and the order of roots carries over to the result.
        pe::Resources one;
        one.AddRoot(root);
        for (const char* ext : {".json", ".txt", ""}) {
            auto found = one.ResolveAll(std::string(kCatalogueName) + ext);
            if (found.empty()) continue;
            out.push_back(found.front());
            // Stopping at the first match means a root with both a .json and a .txt file
            // contributes only the .json.
            break;
        }
    }
    return out;
}

// The catalogue tree of one file; `why` tells what makes it unusable.
pe::JsonValue ReadCatalogue(const std::string& path, pe::JsonParseNotes& notes, std::string& why) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is tested before reading, so an oversized file is never loaded into memory. If the
    // size cannot be found, the read below decides.
    if (!ec && size > kMaxCatalogueBytes) {
        why = "the file is " + std::to_string(size) + " bytes, more than a catalogue can be (" +
              std::to_string(kMaxCatalogueBytes >> 20) + " MB)";
        return {};
    }
    auto text = pe::Resources::ReadFile(path);
    if (!text) {
        why = "the file cannot be read";
        return {};
    }
    try {
        pe::JsonValue tree = pe::JsonValue::Parse(*text, &notes);
        why = CatalogueCheck::Unusable(tree);
        // An empty reason means the tree is usable; otherwise the caller gets an empty value and
        // finds the explanation in `why`.
        return why.empty() ? tree : pe::JsonValue();
    } catch (const pe::JsonParseError& e) {
        why = e.what();
        return {};
    }
}

}  // namespace

pe::JsonValue LoadJson::ResourcesLoadJson() {
    const std::vector<std::string> files = CatalogueFiles();
    if (files.empty()) {
        pe::Log::Error(std::string("catalogue: the text resource \"") + kCatalogueName +
                       "\" is missing; no species data is loaded");
        return {};
    }
    for (size_t i = 0; i < files.size(); ++i) {
        pe::JsonParseNotes notes;
        std::string why;
        pe::JsonValue tree = ReadCatalogue(files[i], notes, why);
        if (!tree.HasValue()) {
            pe::Log::Error("catalogue " + files[i] + ": " + why +
                           (i + 1 < files.size() ? "; trying " + files[i + 1]
                                                 : std::string("; no species data is loaded")));
            continue;
        }
        // Values the game cannot play are taken from the next usable catalogue,
        // normally the game's own.
        auto fallback = [&files, i] {
            // The search starts after the chosen file because the earlier ones were already
            // refused. With three files and i at 1, only the third is tried.
            for (size_t j = i + 1; j < files.size(); ++j) {
                pe::JsonParseNotes ignored;
                std::string unused;
                pe::JsonValue t = ReadCatalogue(files[j], ignored, unused);
                if (t.HasValue()) return t;
            }
            return pe::JsonValue();
        };
        // The fallback refers to the local file list, so it may only be called while this function
        // is still running.
        return CatalogueCheck::Repair(tree, files[i], fallback, "the game's own catalogue", notes);
    }
    return {};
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

// Unlike ReadCatalogue, this lets a JsonParseError from malformed text pass on to the caller.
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
