/*
 * Looks up named files in an ordered list of root folders and reads them whole. Names are first
 * checked to be relative and free of "..", then tried against the roots from front to back.
 * LoadText builds on Resolve and ReadFile, while ListFolder merges one folder across the roots.
 * Failures of the file system end as empty results, some with a log line, rather than as
 * exceptions from it.
 */
#include "engine/util/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace pe {

namespace {

// Resource names are relative paths inside a root: no absolute paths, no "..".
bool IsSafeRelative(std::string_view rel) {
    if (rel.empty()) return false;
    const fs::path p{std::string(rel)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole path components are compared, so a name like "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

Resources::Resources() {
    std::error_code ec;
    // If the working folder cannot be read, the error code absorbs it and dataPath_ is empty.
    dataPath_ = fs::current_path(ec).string();
}

Resources::~Resources() = default;

void Resources::AddRoot(const std::string& dir) {
    if (!dir.empty()) roots_.push_back(dir);
}

void Resources::AddOverlayRoot(const std::string& dir) {
    // Inserting at the front means the overlay added last wins over earlier ones.
    if (!dir.empty()) roots_.insert(roots_.begin(), dir);
}

void Resources::ClearRoots() {
    roots_.clear();
}

std::string Resources::Resolve(std::string_view relativePath) const {
    if (!IsSafeRelative(relativePath)) return {};
    for (const auto& root : roots_) {
        const fs::path candidate = fs::path(root) / std::string(relativePath);
        if (FileExists(candidate.string())) return candidate.string();
    }
    return {};
}

std::vector<std::string> Resources::ResolveAll(std::string_view relativePath) const {
    std::vector<std::string> out;
    if (!IsSafeRelative(relativePath)) return out;
    for (const auto& root : roots_) {
        const fs::path candidate = fs::path(root) / std::string(relativePath);
        if (FileExists(candidate.string())) out.push_back(candidate.string());
    }
    return out;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    if (IsSafeRelative(name)) {
        // The extension is the outer loop and the roots the inner one, so a .json in the last root
        // beats a .txt in the first.
        for (const char* ext : {".json", ".txt", ""}) {
            const std::string path = Resolve(std::string(name) + ext);
            if (path.empty()) continue;
            if (auto text = ReadFile(path)) return text;
            // A file that is found but unreadable ends the search; later extensions and roots are
            // not tried.
            Log::Error("resources: cannot read " + path);
            return std::nullopt;
        }
    }
    Log::Error("resources: text resource \"" + std::string(name) + "\" not found");
    return std::nullopt;
}

std::vector<ResourceFile> Resources::ListFolder(std::string_view folder) const {
    std::vector<ResourceFile> out;
    std::set<std::string> seen;
    bool anyFolder = false;
    // An empty folder name lists the roots themselves. A refused name loops over no roots and so
    // ends in the "not found" line.
    const bool safe = folder.empty() || IsSafeRelative(folder);
    for (const auto& root : safe ? roots_ : std::vector<std::string>{}) {
        const fs::path dir = fs::path(root) / std::string(folder);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        anyFolder = true;
        std::vector<ResourceFile> here;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            const std::string fileName = it->path().filename().string();
            if (fileName.empty() || fileName[0] == '.') continue;
            here.push_back({it->path().stem().string(), it->path().string()});
        }
        // Directory iteration has no defined order, so sorting makes the result repeatable.
        std::sort(here.begin(), here.end(),
                  [](const ResourceFile& a, const ResourceFile& b) { return a.path < b.path; });
        // Names join `seen` only when the root is done: a.json and a.txt of one root are both
        // listed, while a later root's a.json is dropped.
        std::set<std::string> namesHere;
        for (auto& f : here) {
            if (seen.count(f.name)) continue;  // an earlier root has it
            namesHere.insert(f.name);
            out.push_back(std::move(f));
        }
        seen.insert(namesHere.begin(), namesHere.end());
    }
    if (!anyFolder) Log::Error("resources: folder \"" + std::string(folder) + "\" not found");
    return out;
}

bool Resources::FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::optional<std::string> Resources::ReadFile(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    // An empty file sets the fail state on buf, not on in, so it comes back as an empty string,
    // not as nothing.
    if (in.bad()) return std::nullopt;
    return std::move(buf).str();
}

}  // namespace pe
