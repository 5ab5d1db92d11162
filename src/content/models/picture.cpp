/*
 * Draws a creature model into a small RGBA image on the CPU and offers the pixel steps around
 * that: greying, compositing and saving. Vertices are projected onto a camera frame, fitted to the
 * image, and rasterised through a depth buffer at three times the size on each axis; the samples
 * are then averaged down, with coverage stored as alpha. Colour is kept unmultiplied by alpha from
 * the averaging through to blending. One grey tone serves both a fresh render and an already
 * finished picture.
 */
#include "content/models/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/ui/png_encoder.h"

namespace pe::content {

namespace {

constexpr int kSuper = 3;  // supersampling factor per axis

struct Frame {
    Vec3 right, up, fwd;  // fwd points from the camera into the scene
};

// The direction must not be zero, since it is normalised. World up switches to +z when the view is
// nearly vertical, because the cross product with +y would shrink towards zero. The default
// direction (-1, 0.75, 0.4) gives right = (0.37, 0, 0.93), so a head at +z points to the right of
// the picture.
Frame CameraFrame(const Vec3& toCamera) {
    Frame f;
    f.fwd = -glm::normalize(toCamera);
    const Vec3 worldUp = std::fabs(f.fwd.y) > 0.98f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    f.right = glm::normalize(glm::cross(f.fwd, worldUp));
    f.up = glm::cross(f.right, f.fwd);
    return f;
}

Vec3 Shade(const Vec3& albedo, Vec3 n, const Frame& cam) {
    if (glm::dot(n, cam.fwd) > 0) n = -n;  // two-sided: back faces lit as front faces
    const Vec3 key = glm::normalize(Vec3(-0.4f, 1.0f, 0.5f));
    const Vec3 fill = glm::normalize(Vec3(0.6f, 0.3f, -0.6f));
    const float diff = std::max(0.0f, glm::dot(n, key));
    const float fil = std::max(0.0f, glm::dot(n, fill));
    // Halfway between the key light and the direction to the camera, which is -fwd.
    const Vec3 h = glm::normalize(key - cam.fwd);
    const float shine = std::pow(std::max(0.0f, glm::dot(n, h)), 28.0f);
    // Zero where the surface faces the camera, rising to 1 at the silhouette; the cube keeps the
    // glow near the edge.
    const float rim = std::pow(1.0f - std::max(0.0f, -glm::dot(n, cam.fwd)), 3.0f);
    Vec3 c =
        albedo * (0.34f + 0.7f * diff + 0.18f * fil) + Vec3(0.22f) * shine + Vec3(0.18f, 0.22f, 0.26f) * rim;
    // The light terms alone can reach 1.22 times the albedo before shine and rim are added, so the
    // sum is cut back to the displayable range.
    return glm::clamp(c, Vec3(0), Vec3(1));
}

}  // namespace

namespace {
// The locked look: a cool, dim grey of the colour's luminance.
Vec3 GreyTone(const Vec3& c) {
    // The result stays inside [0, 1] for input in that range: black becomes (0.06, 0.07, 0.09) and
    // white (0.61, 0.62, 0.64).
    const float l = glm::dot(c, Vec3(0.299f, 0.587f, 0.114f));
    return Vec3(l * 0.55f + 0.06f) + Vec3(0.0f, 0.01f, 0.03f);
}
}  // namespace

Image RenderCreatureView(const CreatureModel& model, int width, int height, const ViewSettings& view) {
    Image out(width, height);
    // A missing or empty mesh yields a fully transparent image.
    if (!model.mesh || model.mesh->positions.empty() || width <= 0 || height <= 0) return out;
    const Mesh& m = *model.mesh;
    const Frame cam = CameraFrame(view.toCamera);
    const int W = width * kSuper, H = height * kSuper;

    // Orthographic fit of the projected bounds.
    std::vector<Vec3> proj(m.positions.size());
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3& p = m.positions[i];
        proj[i] = Vec3(glm::dot(p, cam.right), glm::dot(p, cam.up), glm::dot(p, cam.fwd));
        x0 = std::min(x0, proj[i].x);
        x1 = std::max(x1, proj[i].x);
        y0 = std::min(y0, proj[i].y);
        y1 = std::max(y1, proj[i].y);
    }
    // The margin is taken from both sides: at 0.08 the model may fill 84% of each axis.
    const float usable = 1.0f - 2 * view.margin;
    // One scale for both axes keeps the proportions, so the tighter axis decides. The floor of
    // 1e-6 avoids dividing by zero when the projection is flat.
    const float scale =
        std::min(W * usable / std::max(1e-6f, x1 - x0), H * usable / std::max(1e-6f, y1 - y0));
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    for (auto& p : proj) {
        p.x = (p.x - cx) * scale + W * 0.5f;
        // Flipped because image rows run downwards while the camera's up axis runs upwards.
        p.y = H * 0.5f - (p.y - cy) * scale;
    }

    // The maximum float also marks a sample nothing has covered; the averaging below relies on it.
    std::vector<float> depth(static_cast<size_t>(W) * H, std::numeric_limits<float>::max());
    std::vector<Vec3> color(static_cast<size_t>(W) * H, Vec3(0));
    const bool hasColors = m.colors.size() == m.positions.size();
    const bool hasNormals = m.normals.size() == m.positions.size();
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        const Vec3 &a = proj[ia], &b = proj[ib], &c = proj[ic];
        // Twice the signed area. Either sign is accepted, so both windings are drawn; only slivers
        // are dropped, before they are used as a divisor.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-9f) continue;
        const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int maxX = std::min(W - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int maxY = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Barycentric weights at the sample's centre. Dividing by the signed area makes
                // them positive inside for either winding.
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Plain linear interpolation is exact here because the projection is orthographic.
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                const size_t k = static_cast<size_t>(y) * W + x;
                // Smaller means nearer; on a tie the triangle drawn first stays.
                if (z >= depth[k]) continue;
                depth[k] = z;
                // Without a full set of normals the flat face normal is used. Its sign does not
                // matter, as Shade turns it towards the camera.
                Vec3 n = hasNormals ? m.normals[ia] * w0 + m.normals[ib] * w1 + m.normals[ic] * w2
                                    : glm::cross(m.positions[ib] - m.positions[ia],
                                                 m.positions[ic] - m.positions[ia]);
                const float len = glm::length(n);
                // Interpolated normals can cancel out; pointing up then avoids a division by zero.
                n = len > 1e-9f ? n / len : Vec3(0, 1, 0);
                const Vec3 albedo =
                    hasColors ? Vec3(m.colors[ia]) * w0 + Vec3(m.colors[ib]) * w1 + Vec3(m.colors[ic]) * w2
                              : Vec3(1);
                color[k] = Shade(albedo, n, cam);
            }
    }

    // Resolve the supersampled buffer.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vec3 sum(0);
            int covered = 0;
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx) {
                    const size_t k = static_cast<size_t>(y * kSuper + sy) * W + (x * kSuper + sx);
                    if (depth[k] == std::numeric_limits<float>::max()) continue;
                    sum += color[k];
                    ++covered;
                }
            uint8_t* px = out.At(x, y);
            if (covered == 0) continue;
            // Averages the covered samples only, so edge pixels are not darkened by the black the
            // buffer starts with.
            Vec3 c = sum / static_cast<float>(covered);
            if (view.grey) c = GreyTone(c);
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
            // Coverage becomes alpha: 4 of 9 samples give 4 * 255 / 9 = 113.
            px[3] = static_cast<uint8_t>(covered * 255 / (kSuper * kSuper));
        }
    return out;
}

// Works on a copy and leaves alpha alone. The tone is applied to averaged colours, as in the
// renderer, so the two results differ by no more than 8-bit rounding.
Image GreyPicture(const Image& bright) {
    Image out = bright;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint8_t* px = out.At(x, y);
            if (px[3] == 0) continue;
            const Vec3 c = GreyTone(Vec3(px[0], px[1], px[2]) / 255.0f);
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
        }
    return out;
}

Image RenderCreaturePicture(const CreatureModel& model, int size, bool grey) {
    ViewSettings v;
    v.grey = grey;
    return RenderCreatureView(model, size, size, v);
}

// Parts of src that fall outside dst are clipped, so offsets may be negative.
void Blit(Image& dst, const Image& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int dx = ox + x, dy = oy + y;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const uint8_t* s = src.At(x, y);
            uint8_t* d = dst.At(dx, dy);
            const int a = s[3];
            // With alpha 128, 200 over 100 gives (200 * 128 + 100 * 127) / 255 = 150.
            for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>((s[i] * a + d[i] * (255 - a)) / 255);
            // An opaque destination stays opaque: 128 + 255 * 127 / 255 = 255.
            d[3] = static_cast<uint8_t>(std::min(255, a + d[3] * (255 - a) / 255));
        }
}

// An existing file at the path is overwritten, and a short write leaves the partial file behind.
bool WritePng(const std::string& path, const Image& img) {
    const std::vector<uint8_t> png = EncodePng(img.width, img.height, img.rgba.data());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("picture: cannot write " + path);
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    std::fclose(f);
    if (!ok) Log::Error("picture: short write to " + path);
    return ok;
}

}  // namespace pe::content
