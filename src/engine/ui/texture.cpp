/*
 * Builds textures eagerly or lazily and maps sprites onto them. A lazy texture carries its size
 * and a painter but no pixel memory; the first pixel access goes through Realize to RunPainter,
 * which allocates the buffer and fills it. Files take one of two paths: a readable PNG header
 * gives a lazy texture that reopens the file later, while other content is read and decoded at
 * once. Both paths depend on the decoder held by the running engine, and both check the decoded
 * byte count against the size before taking the pixels.
 */
#include "engine/ui/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"

namespace pe {

namespace {
// Atomic, so textures created on different threads still get distinct ids; counting starts at 1,
// which leaves 0 unissued.
std::atomic<uint64_t> g_nextTextureId{1};
uint8_t ToByte(float v) {
    // Adding 0.5 makes the cast round to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128. The
    // clamp keeps the result within 0 to 255.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// The pixel buffer is sized from width_ and height_, so those members must stay declared before
// pixels_. Negative sizes become 0.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0),
      id_(g_nextTextureId++) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    return std::make_shared<Texture>(width, height, std::move(name));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                             std::string name) {
    auto t = std::make_shared<Texture>(0, 0, std::move(name));
    // A 2x2 picture needs exactly 16 bytes. The sign tests come first, since a negative width cast
    // to size_t would turn into a huge number.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Warning("texture \"" + t->name_ + "\": pixel data does not match its size; left empty");
        return t;
    }
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::CreateLazy(int width, int height, std::string name, Painter paint) {
    // Constructed at 0x0 so that no pixel memory is allocated; the real size is set directly
    // afterwards and is readable before painting.
    auto t = std::make_shared<Texture>(0, 0, std::move(name));
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->painter_ = std::move(paint);
    return t;
}

void Texture::RunPainter() const {
    // The painter is taken first: it writes through the accessors below.
    Painter paint = std::move(painter_);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly. With
    // painter_ empty, Realize does nothing when the painter calls SetPixel or MutablePixels, which
    // would otherwise recurse.
    painter_ = nullptr;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    if (paint) paint(const_cast<Texture&>(*this));
}

bool Texture::HasDecoder() {
    return Engine::Exists() && Engine::Get().imageDecoder();
}
Texture::Decoder Texture::GetDecoder() {
    return Engine::Exists() ? Engine::Get().imageDecoder() : Decoder();
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& bytes, std::string name) {
    const Decoder& decoder = Engine::Exists() ? Engine::Get().imageDecoder() : Decoder();
    if (!decoder) {
        Log::Warning("picture \"" + name + "\" not decoded: no picture decoder in this run");
        return nullptr;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // The size is tested here as well as in FromPixels, because a mismatch there yields an empty
    // texture while callers of this function expect nullptr.
    if (!decoder(bytes, w, h, rgba) || w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) {
        Log::Warning("picture \"" + name + "\" could not be decoded");
        return nullptr;
    }
    return FromPixels(w, h, std::move(rgba), std::move(name));
}

namespace {

std::vector<uint8_t> ReadAll(std::ifstream& in) {
    // One read of the whole file (a byte-by-byte stream read costs more than the decoding).
    std::vector<uint8_t> bytes;
    // PngSize has already read from this stream, and a file shorter than 24 bytes leaves it in a
    // failed state in which seeking would not work.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // Covers an empty file and also a failed tellg, which returns -1.
    if (size <= 0) return bytes;
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Drops the unread tail if fewer bytes arrived than the measured size.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// The size a PNG file's header gives (its first chunk, IHDR), or false when the
// file does not start as a PNG picture does.
bool PngSize(std::ifstream& in, int& width, int& height) {
    // Signature (8 bytes), chunk length (4), chunk type at 12, width at 16 and height at 20.
    uint8_t head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the high byte first: 00 00 01 00 is 256. The bytes are widened to
    // unsigned before shifting, so a high bit cannot overflow a signed int.
    auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    // Larger pictures are left to the decoder, which refuses them.
    constexpr uint32_t kLargestSide = 16384;
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool Texture::DecodeFileInto(const std::string& path, const Decoder& decoder, Texture& t) {
    if (!decoder) return false;
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes = file ? ReadAll(file) : std::vector<uint8_t>();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // The checks all run before `t` is written, so a failure leaves its pixels as they were.
    if (bytes.empty() || !decoder(bytes, w, h, rgba) || w != t.width() || h != t.height() ||
        rgba.size() != static_cast<size_t>(w) * h * 4)
        return false;
    t.MutablePixels() = std::move(rgba);
    return true;
}

std::shared_ptr<Texture> Texture::CreateBuilt(int width, int height, std::string name,
                                              std::string resourcePath, Painter paint) {
    return CreateLazy(width, height, std::move(name),
                      [resourcePath = std::move(resourcePath), paint = std::move(paint)](Texture& t) {
                          // The engine, path and decoder are looked up when the texture is
                          // painted, not when it is created. A missing file or one of another size
                          // falls through to `paint` without a log line.
                          if (Engine::Exists()) {
                              const std::string path = Engine::Get().resources().Resolve(resourcePath);
                              if (!path.empty() && DecodeFileInto(path, GetDecoder(), t)) return;
                          }
                          if (paint) paint(t);
                      });
}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("picture " + path + " is missing");
        return nullptr;
    }
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    // Cuts at the last dot, so "a/b.c.png" is named "b.c"; a leading dot is kept, so ".png" stays
    // ".png".
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    // A PNG picture's size stands in its header: it is decoded when its pixels
    // are first used (drawn, read or written), so a picture nothing draws, as
    // in a headless run, is never decoded.
    int width = 0, height = 0;
    if (PngSize(in, width, height)) {
        Decoder decoder = GetDecoder();
        if (!decoder) {
            Log::Warning("picture \"" + name + "\" not decoded: no picture decoder in this run");
            return nullptr;
        }
        // The painter keeps its own copies of the path and decoder, since it can run long after
        // this call and its open stream are gone.
        return CreateLazy(width, height, name, [path, decoder = std::move(decoder)](Texture& t) {
            if (!DecodeFileInto(path, decoder, t))
                Log::Warning("picture " + path + " could not be decoded; it shows transparent");
        });
    }
    return Decode(ReadAll(in), name);
}

Color Texture::GetPixel(int x, int y) const {
    // Tested before Realize, so an out-of-range read does not trigger a decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    Realize();
    // Four bytes per pixel, row by row: in a texture 4 wide, x = 1, y = 2 starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Realize();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, std::string name) {
    // Reads the size before the texture is moved away below; asking for the size does not paint a
    // lazy texture.
    Rect r = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                     : Rect();
    return Create(std::move(texture), r, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, std::string name, Vec4 border) {
    auto s = std::make_shared<Sprite>();
    if (name.empty() && texture) name = texture->name();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    s->border = border;
    return s;
}

Vec2 Sprite::UV(Vec2 n) const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return n;
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // Flips v, as the input counts from the bottom and the texture from the top. With a 100x50
    // texture and rect (10, 20, 40, 20), the point (0.5, 1) gives (30 / 100, 20 / 50) = (0.3,
    // 0.4).
    return {(rect.x + n.x * rect.width) / tw, (rect.y + (1.0f - n.y) * rect.height) / th};
}

}  // namespace pe
