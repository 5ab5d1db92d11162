// Resources: files found in an ordered list of root folders, first match wins.
//
// The usual roots, in order: an overlay folder (--resources DIR, which may hold
// only some files), the build's generated resources folder, the source tree's
// resources/ folder. A text resource is named without its extension
// ("Json/Test" finds Json/Test.json or Json/Test.txt). A missing resource logs
// one line and gives an empty result the caller can test.
//
// Depends on the engine log and std::filesystem.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

/// One file of a resource folder.
struct ResourceFile {
    std::string name;  ///< File name without its extension.
    std::string path;  ///< Full path of the file.
};

class Resources {
  public:
    /// No roots; the data folder is the current working folder.
    Resources();
    ~Resources();

    /// Adds a root after the existing ones (lower priority). Empty paths are ignored.
    void AddRoot(const std::string& dir);
    /// Adds a root before the existing ones (highest priority).
    void AddOverlayRoot(const std::string& dir);
    void ClearRoots();
    const std::vector<std::string>& roots() const { return roots_; }

    /// Whole text of the resource `name` (no extension; .json, then .txt, then
    /// the name as given). Nothing, with one log line, when no root has it.
    std::optional<std::string> LoadText(std::string_view name) const;
    /// Every file directly inside `folder` across the roots: the first root's
    /// files first, each name (without extension) once, sorted by name within
    /// a root. Empty, with one log line, when no root has the folder.
    std::vector<ResourceFile> ListFolder(std::string_view folder) const;
    /// Full path of a file relative to the roots (first match); empty if none.
    std::string Resolve(std::string_view relativePath) const;
    /// Full paths of the file in every root that has it, in root order.
    std::vector<std::string> ResolveAll(std::string_view relativePath) const;

    /// The application's data folder.
    const std::string& dataPath() const { return dataPath_; }
    void SetDataPath(std::string path) { dataPath_ = std::move(path); }

    /// True when a regular file exists at the path.
    static bool FileExists(const std::string& path);
    /// Whole file contents; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);

  private:
    std::vector<std::string> roots_;
    std::string dataPath_;
};

}  // namespace pe
