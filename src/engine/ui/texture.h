// Textures and sprites. A texture is an RGBA image in memory (8 bits a channel,
// rows from the top); the backend uploads it and uploads it again when its
// version changes. Pictures from files are decoded by a decoder the backend
// installs (without one, loading logs one line and gives nullptr), PNG pictures
// only when their pixels are first used.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/backends.h"
#include "engine/ui/ui_types.h"

namespace pe {

/// An RGBA picture the interface and the materials draw; the backend uploads it by version.
class Texture {
  public:
    /// A transparent image of the given size.
    Texture(int width, int height, std::string name = "");
    /// A shared transparent image of the given size in pixels.
    static std::shared_ptr<Texture> Create(int width, int height, std::string name = "");
    /// From RGBA bytes (width * height * 4, rows from the top).
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               std::string name = "");
    /// Decodes an encoded picture (PNG, JPEG, WebP with the desktop decoder);
    /// nullptr with one log line when it cannot be decoded.
    static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, std::string name);
    /// A picture file; nullptr with one log line when it is missing or cannot
    /// be decoded. A PNG picture is made lazily (see CreateLazy) at the size its
    /// header gives, and decoded when its pixels are first used; should that
    /// fail, it says so in one line and stays transparent.
    static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
    /// A texture of a known size whose pixels `paint` makes on first use (the
    /// backend's upload, a pixel read or write): a picture nothing draws, as in
    /// a headless run, costs neither the time to make it nor its memory.
    /// `paint` receives the texture cleared to transparent, and may be run on
    /// another thread than the one that created the texture only if it touches
    /// nothing but that texture.
    using Painter = std::function<void(Texture&)>;
    /// Makes the lazy texture described above.
    static std::shared_ptr<Texture> CreateLazy(int width, int height, std::string name, Painter paint);
    /// A lazy texture made by the build: when first used, its pixels are the
    /// picture at `resourcePath` among the running engine's resources if that
    /// decodes to this size, else what `paint` makes. Its painting reads the
    /// engine, so it is not one to run on another thread.
    static std::shared_ptr<Texture> CreateBuilt(int width, int height, std::string name,
                                                std::string resourcePath, Painter paint);
    /// Reads and decodes a picture file into `t` when it decodes to `t`'s size;
    /// false, with `t` untouched, otherwise.
    static bool DecodeFileInto(const std::string& path, const ImageDecoder& decoder, Texture& t);

    /// Turns encoded bytes into RGBA pixels; returns false when it cannot.
    using Decoder = ImageDecoder;
    /// True when the running engine has a picture decoder (Engine::SetImageDecoder).
    static bool HasDecoder();
    /// The running engine's decoder (empty when none); a copy, safe to call from a worker thread.
    static Decoder GetDecoder();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    /// RGBA bytes, rows from the top (a lazy texture is painted first).
    const std::vector<uint8_t>& pixels() const {
        Realize();
        return pixels_;
    }
    /// True once the pixels exist (always, except for a lazy texture not used yet).
    bool realized() const { return !painter_; }
    /// Pixel access; x from the left, y from the top. Out of range reads clear, writes nothing.
    Color GetPixel(int x, int y) const;
    /// Writes one pixel (call Apply afterwards).
    void SetPixel(int x, int y, const Color& c);
    /// Writable pixels; call Apply() after changing them.
    std::vector<uint8_t>& MutablePixels() {
        Realize();
        return pixels_;
    }
    /// Marks the pixels changed (the backend uploads them again).
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }
    /// Unique per texture for the process (the backend's cache key).
    uint64_t id() const { return id_; }

  private:
    /// Makes a lazy texture's pixels now.
    void Realize() const {
        if (painter_) RunPainter();
    }
    void RunPainter() const;

    int width_ = 0, height_ = 0;
    std::string name_;
    mutable std::vector<uint8_t> pixels_;
    mutable Painter painter_;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

/// A shared texture.
using TexturePtr = std::shared_ptr<Texture>;

/// A named part of a texture.
class Sprite {
  public:
    /// The sprite's name.
    std::string name;
    /// The texture it is part of.
    TexturePtr texture;
    /// Texture pixels covered, origin top-left of the texture.
    Rect rect;
    /// Nine-slice borders in pixels: left, bottom, right, top (for sliced images).
    Vec4 border{0};

    /// A sprite over the whole texture (or `rect` of it); named after the texture when no name is given.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, std::string name = "");
    /// A sprite over `rect` (pixels, origin top-left) of the texture, with nine-slice borders.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, std::string name = "",
                                          Vec4 border = Vec4(0));
    /// Size in texture pixels.
    Vec2 size() const { return rect.size(); }
    /// Texture coordinates (0 to 1, v from the top) of a point given in the sprite's 0..1 space with v from
    /// the bottom.
    Vec2 UV(Vec2 normalized) const;
};

/// A shared sprite.
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace pe
