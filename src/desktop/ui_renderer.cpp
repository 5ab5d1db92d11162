/*
 * Turns the interface's draw commands into triangles, batched by texture and sent through one
 * vertex buffer. Small pictures and glyphs share atlas pages, so neighbouring commands can often
 * go out in a single draw. A frame takes one of two routes through the same command code: batches
 * are drawn as they fill, or they are laid out ahead and submitted by the next draw of the same
 * size. A full atlas is emptied and refilled, so pending batches must be drawn first, or a layout
 * in progress is given up. The functions at the end give the engine its picture decoder, its fonts
 * and this renderer.
 */
#include "desktop/ui_renderer.h"

#include <climits>

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "desktop/gl_shader.h"
#include "desktop/text_font.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"

namespace pe::desktop {

namespace {

constexpr int kPageSize = 2048;
// One RGBA page takes 2048 * 2048 * 4 bytes, 16 MiB, so the atlas stays within 96 MiB.
constexpr int kMaxPages = 6;
constexpr int kOwnTextureAbove = 512;  // pictures larger than this get their own texture

// Positions are in pixels with y pointing up: on a screen 800 wide, x 0 maps to -1, 400 to 0 and
// 800 to 1. The texture is multiplied by the vertex colour, so white texels show the colour as it
// is.
const ShaderSource kUiShader{"ui",
                             R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)",
                             R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)"};

// Plain colour, for pictures that are opaque white all over (fills, dimming
// layers): no texture read per pixel.
const ShaderSource kUiFlatShader{"ui+flat", kUiShader.vertex,
                                 R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)"};

// Eight tightly packed floats, 32 bytes. The attribute offsets in Init (0, 8 and 16) depend on
// this order.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

/// True when every pixel of the picture is opaque white.
bool AllWhite(const Texture& t) {
    // Checks alpha along with the colours and stops at the first other byte. RegionOf calls it
    // once per upload, not per frame.
    for (uint8_t b : t.pixels())
        if (b != 255) return false;
    // A picture without pixels does not count as white.
    return !t.pixels().empty();
}

// A rectangle of a GL texture: where a picture or glyph lives.
struct Region {
    GLuint texture = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v from the top of the picture
    bool flat = false;                     ///< opaque white all over: drawn without reading the texture
    // Carries a picture's own 0 to 1 coordinates into its rectangle: with u0 0.25 and u1 0.5, u
    // 0.5 becomes 0.375.
    Vec2 Map(Vec2 uv) const { return {u0 + (u1 - u0) * uv.x, v0 + (v1 - v0) * uv.y}; }
};

// Shelf packing into atlas pages, with a one-pixel border copied from the edge.
class Atlas {
  public:
    ~Atlas() { Clear(); }
    // Regions handed out earlier name the textures deleted here, so their holder must forget them
    // too, as ResetAtlas does.
    void Clear() {
        for (auto& p : pages_) glDeleteTextures(1, &p.texture);
        pages_.clear();
    }
    size_t pages() const { return pages_.size(); }
    // False when every page allowed is full.
    bool Insert(int w, int h, const uint8_t* rgba, Region& out) {
        // The border adds one pixel on each side: a 100x40 picture takes 102x42, and the largest
        // that fits a page is 2046 pixels on a side.
        const int pw = w + 2, ph = h + 2;
        if (pw > kPageSize || ph > kPageSize) return false;
        for (auto& page : pages_)
            if (Place(page, pw, ph, w, h, rgba, out)) return true;
        if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
        pages_.push_back(NewPage());
        // Cannot fail for lack of room, since the size was checked against an empty page above.
        return Place(pages_.back(), pw, ph, w, h, rgba, out);
    }

  private:
    // A horizontal strip of a page: its first row, its height and the next free column.
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        GLuint texture;
        std::vector<Shelf> shelves;
        // The first row that no shelf covers yet.
        int top = 0;
    };
    static Page NewPage() {
        Page p{};
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return p;
    }
    bool Place(Page& page, int pw, int ph, int w, int h, const uint8_t* rgba, Region& out) {
        // A shelf is taken when it is tall enough but at most twice as tall as needed: a padded
        // height of 20 goes on shelves of 20 to 40 rows, so small glyphs do not eat up tall
        // shelves.
        Shelf* shelf = nullptr;
        for (auto& s : page.shelves)
            if (s.height >= ph && s.height <= ph * 2 && s.x + pw <= kPageSize) {
                shelf = &s;
                break;
            }
        if (!shelf) {
            // Returns before the page is changed, so Insert can go on to another one.
            if (page.top + ph > kPageSize) return false;
            page.shelves.push_back({page.top, ph, 0});
            page.top += ph;
            // Fetched only after push_back, which may move the shelves in memory.
            shelf = &page.shelves.back();
        }
        const int x = shelf->x, y = shelf->y;
        shelf->x += pw;
        // The picture with its edge pixels repeated once around it.
        std::vector<uint8_t> padded(static_cast<size_t>(pw) * ph * 4);
        for (int yy = 0; yy < ph; ++yy) {
            // The outermost rows repeat the picture's edge: for a height of 4, rows 0 to 5 read 0,
            // 0, 1, 2, 3, 3. Linear filtering at the rim then blends with the same picture instead
            // of its neighbour on the page.
            const int sy = std::clamp(yy - 1, 0, h - 1);
            for (int xx = 0; xx < pw; ++xx) {
                const int sx = std::clamp(xx - 1, 0, w - 1);
                std::memcpy(&padded[(static_cast<size_t>(yy) * pw + xx) * 4],
                            &rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4);
            }
        }
        glBindTexture(GL_TEXTURE_2D, page.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
        out.texture = page.texture;
        // The region leaves the border out: a picture 100 wide at column 0 spans 1/2048 to
        // 101/2048.
        out.u0 = (x + 1.0f) / kPageSize;
        out.v0 = (y + 1.0f) / kPageSize;
        out.u1 = (x + 1.0f + w) / kPageSize;
        out.v1 = (y + 1.0f + h) / kPageSize;
        return true;
    }
    std::vector<Page> pages_;
};

}  // namespace

// Holds the GL objects and the caches of pictures and glyphs. The context must be current when it
// is built, used and destroyed.
struct UiRenderer::Impl {
    std::shared_ptr<TtfFont> font;
    std::shared_ptr<TtfFont> display;  ///< titles and numbers (texts whose font is "display")
    GLuint program = 0, flatProgram = 0, vao = 0, vbo = 0;
    GLint uScreen = -1, uTex = -1, uFlatScreen = -1;
    Atlas atlas;
    struct TexEntry {
        // Weak, so the cache does not keep a picture alive; ResetAtlas uses it to find pictures
        // that are gone.
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        Region region;
        // Stays 0 for a picture in the atlas, whose page belongs to Atlas.
        GLuint own = 0;  // a texture of its own
    };
    std::unordered_map<uint64_t, TexEntry> textures;
    struct Glyph {
        Region region;
        int w = 0, h = 0;
        float advance = 0;
        // Nothing to draw, as for a space; only the advance counts.
        bool blank = false;
    };
    /// By code point, pixel size, bold, outline width and face (1: display).
    std::map<std::tuple<char32_t, int, bool, int, int>, Glyph> glyphs;
    // Stands in for the texture of commands that have none.
    Region white;
    std::vector<Vertex> batch;
    GLuint batchTexture = 0;
    bool batchFlat = false;
    int drawCalls = 0;
    // Laid out ahead (Prepare): the batches, their vertices one after another,
    // handed over by the next Draw of the same size.
    struct Batch {
        GLuint texture;
        bool flat;
        // A range of vertices in laidOut: batches of 6 and 12 vertices start at 0 and 6.
        size_t first, count;
    };
    // While set, Flush stores batches instead of drawing them.
    bool deferring = false;
    bool deferFailed = false;  ///< the atlas was reset while laying out: drawn as it goes instead
    std::vector<Batch> batches;
    std::vector<Vertex> laidOut;
    int preparedW = 0, preparedH = 0;
    // Set by a successful Prepare and used up by the next Draw.
    bool prepared = false;

    bool Init() {
        program = BuildProgram(kUiShader);
        if (!program) return false;
        uScreen = glGetUniformLocation(program, "uScreen");
        uTex = glGetUniformLocation(program, "uTex");
        // Optional, unlike the program above: when it cannot be built, its handle stays 0 and Init
        // still succeeds.
        flatProgram = BuildProgram(kUiFlatShader);
        if (flatProgram) uFlatScreen = glGetUniformLocation(flatProgram, "uScreen");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        // The vertex array remembers the layout and the buffer each attribute reads, so drawing
        // later only has to bind it and refill the buffer.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glBindVertexArray(0);
        // Places the white block, which must exist before the first command without a texture.
        ResetAtlas();
        return true;
    }
    ~Impl() {
        // Only textures of their own are deleted here; the atlas frees its pages in its own
        // destructor, which runs after this body.
        for (auto& [id, e] : textures)
            if (e.own) glDeleteTextures(1, &e.own);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (program) glDeleteProgram(program);
        if (flatProgram) glDeleteProgram(flatProgram);
    }

    // Forgets everything that had a place in the atlas, since a cached region would otherwise name
    // a deleted page. Pictures with a texture of their own survive while their owner lives; this
    // is also where the textures of vanished pictures are freed during a run.
    void ResetAtlas() {
        // Batches laid out so far read the pages about to go.
        if (deferring) deferFailed = true;
        atlas.Clear();
        for (auto it = textures.begin(); it != textures.end();) {
            if (!it->second.own || it->second.owner.expired()) {
                if (it->second.own) glDeleteTextures(1, &it->second.own);
                it = textures.erase(it);
            } else
                ++it;
        }
        glyphs.clear();
        const std::vector<uint8_t> px(4 * 4 * 4, 255);
        // Goes first into an empty atlas, so there is always room.
        atlas.Insert(4, 4, px.data(), white);
        // Sample the middle of the white block.
        const float cu = (white.u0 + white.u1) * 0.5f, cv = (white.v0 + white.v1) * 0.5f;
        // Both corners collapse to the centre: the block spans texels 1 to 5, so u becomes 3/2048.
        // Whatever uv a vertex carries, Map lands there, and filtering meets only white.
        white.u0 = white.u1 = cu;
        white.v0 = white.v1 = cv;
        white.flat = true;
    }

    // Where a texture lives on the GPU (uploading it when new or changed).
    bool RegionOf(const TexturePtr& t, Region& out) {
        if (!t) {
            out = white;
            return true;
        }
        if (t->width() <= 0 || t->height() <= 0) return false;
        auto it = textures.find(t->id());
        // The version tells whether the pixels changed since the upload; if not, nothing is sent
        // to the GPU.
        if (it != textures.end() && it->second.version == t->version()) {
            out = it->second.region;
            return true;
        }
        // A changed picture in the atlas gets a new place, and the old one stays occupied until
        // the next reset.
        TexEntry e;
        e.owner = t;
        e.version = t->version();
        if (t->width() > kOwnTextureAbove || t->height() > kOwnTextureAbove) {
            // A changed large picture keeps its GL texture; glTexImage2D below replaces both size
            // and content.
            e.own = it != textures.end() ? it->second.own : 0;
            if (!e.own) glGenTextures(1, &e.own);
            glBindTexture(GL_TEXTURE_2D, e.own);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            e.region = Region{.texture = e.own, .u0 = 0, .v0 = 0, .u1 = 1, .v1 = 1};
        } else if (!atlas.Insert(t->width(), t->height(), t->pixels().data(), e.region)) {
            // Vertices already batched hold coordinates in the old pages, so they must be drawn
            // before those go. During a layout Flush merely stores them, and ResetAtlas marks the
            // layout as failed.
            Flush();
            ResetAtlas();
            if (!atlas.Insert(t->width(), t->height(), t->pixels().data(), e.region)) return false;
        }
        e.region.flat = AllWhite(*t);
        textures[t->id()] = e;
        out = e.region;
        return true;
    }

    /// The face a glyph of a text comes from: the display face when asked for and
    /// it has the glyph (it has no Chinese), else the interface font.
    TtfFont* FaceFor(char32_t cp, bool wantDisplay) {
        if (wantDisplay && display && display->HasGlyph(cp)) return display.get();
        return font.get();
    }

    const Glyph* GlyphOf(char32_t cp, int px, bool bold, int outline = 0, TtfFont* face = nullptr) {
        if (!face) face = font.get();
        // The last part keeps the two faces apart, because the same character at the same size
        // looks different in each.
        auto key = std::make_tuple(cp, px, bold, outline, face == display.get() ? 1 : 0);
        if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
        Glyph g;
        GlyphBitmap bmp;
        // Failures are cached like real glyphs, so a character that cannot be rendered is not
        // tried again for every frame.
        if (!face || !face->Render(cp, px, bold, bmp, outline) || bmp.width <= 0 || bmp.height <= 0) {
            g.blank = true;
            // Text still moves on past a blank glyph; with no face at all it takes half the pixel
            // size, 10 for 20.
            g.advance = face ? face->Advance(cp, static_cast<float>(px), bold) : px * 0.5f;
        } else {
            g.w = bmp.width;
            g.h = bmp.height;
            g.advance = bmp.advance;
            if (!atlas.Insert(bmp.width, bmp.height, bmp.rgba.data(), g.region)) {
                // Same order as in RegionOf: draw what reads the old pages, empty them, then
                // insert again.
                Flush();
                ResetAtlas();
                atlas.Insert(bmp.width, bmp.height, bmp.rgba.data(), g.region);
            }
        }
        return &(glyphs[key] = g);
    }

    void Flush() {
        if (batch.empty()) return;
        if (deferring) {
            // The texture and the flat switch must be stored with the range, as the next Use
            // overwrites them.
            batches.push_back({batchTexture, batchFlat, laidOut.size(), batch.size()});
            laidOut.insert(laidOut.end(), batch.begin(), batch.end());
            batch.clear();
            return;
        }
        const bool flat = batchFlat && flatProgram;
        glUseProgram(flat ? flatProgram : program);
        if (!flat) glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Giving the buffer new storage each time lets the driver keep the old data for draws
        // still under way.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        ++drawCalls;
        batch.clear();
    }
    // Must be called before a command adds its vertices: on a change it first flushes those
    // collected under the old texture. Only neighbouring commands are merged, so the drawing order
    // is kept and later commands cover earlier ones.
    void Use(GLuint texture, bool flat = false) {
        if (flat && batchFlat) return;  // a flat batch reads no texture: any flat picture joins it
        if (texture != batchTexture || flat != batchFlat) {
            Flush();
            batchTexture = texture;
            batchFlat = flat;
        }
    }

    void Triangles(const DrawCommand& c) {
        Region r;
        // A picture without area, or one that finds no place, drops the whole command.
        if (!RegionOf(c.texture, r)) return;
        Use(r.texture, r.flat);
        for (const UIVertex& v : c.vertices) {
            const Vec2 uv = r.Map(v.uv);
            batch.push_back(
                {v.position.x, v.position.y, uv.x, uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
        }
    }

    void TextRun(const DrawCommand& c) {
        if (!font) return;
        // Glyphs exist only at whole pixel sizes: 13.6 is drawn at 14, and tiny sizes at 1.
        const int px = std::max(1, static_cast<int>(std::lround(c.fontSize)));
        const auto text = fonts::DecodeUtf8(c.text);
        // BreakLines is not told which face will be used, so the width of each line is measured
        // again below.
        const auto lines = fonts::BreakLines(text, static_cast<float>(px), c.bold, c.wrap ? c.rect.width : 0);
        // The interface font sets the line height for display text too, so lines mixing both faces
        // keep one spacing.
        const float lineH = font->LineHeight(static_cast<float>(px)) * c.lineSpacing;
        const float total = lineH * static_cast<float>(lines.size());
        // Alignments count row by row, three to a row: 0 to 2 top, 3 to 5 middle, 6 to 8 bottom,
        // each left, centre, right. So 4 is row 1, column 1, the centre.
        const int row = static_cast<int>(c.alignment) / 3, col = static_cast<int>(c.alignment) % 3;
        // The upper edge of the first line, with y pointing up. For two lines of 20 in a box from
        // 0 to 100 it is 100 at the top, 50 + 20 = 70 in the middle and 0 + 40 = 40 at the bottom.
        float top = row == 0   ? c.rect.yMax()
                    : row == 1 ? c.rect.center().y + total * 0.5f
                               : c.rect.yMin() + total;
        const bool wantDisplay = c.font == "display";
        // An invisible colour, or a width that rounds to 0, skips the outline pass.
        const int outline = c.outlineColor.a > 0 ? static_cast<int>(std::lround(c.outlineWidth)) : 0;
        // Tabular digits: each takes the widest digit's advance, centred in it.
        float digitAdvance = 0;
        if (c.tabularDigits)
            for (char32_t d = U'0'; d <= U'9'; ++d)
                digitAdvance =
                    std::max(digitAdvance, GlyphOf(d, px, c.bold, 0, FaceFor(d, wantDisplay))->advance);
        // Other characters keep their own advance, and so do digits when tabularDigits is off and
        // digitAdvance stays 0.
        auto advanceOf = [&](char32_t cp, const Glyph* g) {
            return digitAdvance > 0 && cp >= U'0' && cp <= U'9' ? digitAdvance : g->advance;
        };
        for (const auto& line : lines) {
            // The line's width with the faces and advances actually drawn.
            float width = 0;
            for (size_t i = line.begin; i < line.end; ++i) {
                TtfFont* face = FaceFor(text[i], wantDisplay);
                width += advanceOf(text[i], GlyphOf(text[i], px, c.bold, 0, face));
            }
            float x = col == 0   ? c.rect.x
                      : col == 1 ? c.rect.center().x - width * 0.5f
                                 : c.rect.xMax() - width;
            // Glyph bitmaps are drawn texel for pixel, so a fractional position would blur them
            // through linear filtering.
            x = std::round(x);
            // Only this copy is rounded; top keeps its fraction, so errors do not add up. With
            // lines of 20.4 from 100, the tops 100, 79.6 and 59.2 become 100, 80 and 59.
            const float lineTop = std::round(top);
            // The outlines first, under every glyph of the line, then the glyphs.
            for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
                float pen = x;
                const Color& k = pass == 0 ? c.outlineColor : c.color;
                for (size_t i = line.begin; i < line.end; ++i) {
                    TtfFont* face = FaceFor(text[i], wantDisplay);
                    const Glyph* fill = GlyphOf(text[i], px, c.bold, 0, face);
                    const Glyph* g = pass == 0 ? GlyphOf(text[i], px, c.bold, outline, face) : fill;
                    // Both passes step by the filled glyph's advance, otherwise the outlines would
                    // drift away from their letters.
                    const float step = advanceOf(text[i], fill);
                    if (!g->blank) {
                        Use(g->region.texture);
                        // An outline bitmap is larger by its width on every side, so a width of 2
                        // moves it 2 pixels left and 2 up to surround the glyph.
                        const float shift = pass == 0 ? static_cast<float>(outline) : 0.0f;
                        // Centres a narrow digit in its slot: with 12 for the widest and 8 for
                        // this one, it starts 2 pixels in.
                        const float x0 = std::round(pen + (step - fill->advance) * 0.5f) - shift,
                                    x1 = x0 + g->w;
                        // The bitmap hangs down from the top of the line. Its rows run from the
                        // top while y points up, so y1 goes with v0 and y0 with v1.
                        const float y1 = lineTop + shift, y0 = y1 - g->h;
                        const Region& r = g->region;
                        batch.insert(batch.end(), {{x0, y0, r.u0, r.v1, k.r, k.g, k.b, k.a},
                                                   {x1, y0, r.u1, r.v1, k.r, k.g, k.b, k.a},
                                                   {x1, y1, r.u1, r.v0, k.r, k.g, k.b, k.a},
                                                   {x0, y0, r.u0, r.v1, k.r, k.g, k.b, k.a},
                                                   {x1, y1, r.u1, r.v0, k.r, k.g, k.b, k.a},
                                                   {x0, y1, r.u0, r.v0, k.r, k.g, k.b, k.a}});
                    }
                    pen += step;
                }
            }
            top -= lineH;
        }
    }

    // Both programs told the screen's size; the textured one left in use.
    void BeginPrograms(int w, int h) {
        // A uniform is set on the program in use, so each program has to be selected in turn.
        if (flatProgram) {
            glUseProgram(flatProgram);
            glUniform2f(uFlatScreen, static_cast<float>(w), static_cast<float>(h));
        }
        glUseProgram(program);
        glUniform2f(uScreen, static_cast<float>(w), static_cast<float>(h));
        glUniform1i(uTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao);
    }
    void EndPrograms() {
        glBindVertexArray(0);
        glUseProgram(0);
    }

    // The list's commands in batches, each drawn (or laid out) as it is done.
    void Append(const pe::DrawList& list) {
        for (const DrawCommand& c : list.commands()) {
            if (c.kind == DrawCommand::Kind::Triangles)
                Triangles(c);
            else
                TextRun(c);
            // Batches stored before the reset point at deleted pages, so laying out the rest would
            // be wasted.
            if (deferFailed) break;
        }
        Flush();
        // Back to no batch, so the next list does not start with a leftover texture or flat state.
        batchTexture = 0;
        batchFlat = false;
    }

    /// Lays the list out into batches without drawing; false when that could not be done.
    bool Layout(const pe::DrawList& list) {
        batches.clear();
        laidOut.clear();
        // Glyphs and pictures are still uploaded during a layout, so the context must be current;
        // only the drawing waits.
        deferring = true;
        deferFailed = false;
        Append(list);
        deferring = false;
        // Clears the flag as it reads it. Append checks it on direct draws too, and a leftover
        // true would stop the next list after one command.
        return !std::exchange(deferFailed, false);
    }

    /// Draws what Layout laid out.
    void DrawLaidOut(int w, int h) {
        if (batches.empty()) return;
        BeginPrograms(w, h);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // One upload serves all batches, where drawing directly uploads once for each.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(laidOut.size() * sizeof(Vertex)),
                     laidOut.data(), GL_STREAM_DRAW);
        // BeginPrograms leaves the textured program in use. Tracking it from here limits
        // glUseProgram to real changes between flat and textured batches.
        GLuint used = program;
        for (const Batch& b : batches) {
            const bool flat = b.flat && flatProgram;
            if (flat != (used == flatProgram)) {
                used = flat ? flatProgram : program;
                glUseProgram(used);
            }
            if (!flat) glBindTexture(GL_TEXTURE_2D, b.texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++drawCalls;
        }
        EndPrograms();
    }

    void Draw(const pe::DrawList& list, int w, int h) {
        BeginPrograms(w, h);
        Append(list);
        EndPrograms();
    }
};

UiRenderer::UiRenderer(std::shared_ptr<TtfFont> font, std::shared_ptr<TtfFont> display)
    : impl_(std::make_unique<Impl>()) {
    impl_->font = std::move(font);
    impl_->display = std::move(display);
    if (!impl_->Init()) {
        Log::Error("desktop: the interface shader cannot be built; the interface is not drawn");
        // From here on a missing Impl means the renderer is off: ok() is false and the drawing
        // methods return at once.
        impl_.reset();
    }
}

UiRenderer::~UiRenderer() = default;
bool UiRenderer::ok() const {
    return impl_ != nullptr;
}
int UiRenderer::lastDrawCalls() const {
    return impl_ ? impl_->drawCalls : 0;
}

void UiRenderer::DrawList(const pe::DrawList& list, int w, int h) {
    // The shader divides by the screen size, so a size of 0 must not get there.
    if (!impl_ || w <= 0 || h <= 0) return;
    impl_->drawCalls = 0;
    impl_->Draw(list, w, h);
}

namespace {

/// What the running engine's interface draws this frame.
pe::DrawList FrameList() {
    Engine& e = Engine::Get();
    // The GUI pass (labels above creatures) belongs to the world: it is drawn
    // first, so the game's canvases (the HUD, dialogs) cover it, and the host's
    // overlay covers everything.
    pe::DrawList list;
    for (const auto& c : e.gui().drawList().commands()) list.commands().push_back(c);
    e.ui().BuildDrawList(list, INT_MIN, INT_MAX);
    return list;
}

}  // namespace

void UiRenderer::Prepare(int w, int h) {
    if (!impl_ || !Engine::Exists() || w <= 0 || h <= 0) return;
    // If the layout failed, this stays false and Draw builds and draws the list afresh.
    impl_->prepared = impl_->Layout(FrameList());
    impl_->preparedW = w;
    impl_->preparedH = h;
}

void UiRenderer::Draw(int w, int h) {
    if (!impl_ || !Engine::Exists()) return;
    // Takes the layout whether or not it fits, so one made for an earlier frame or another size
    // cannot be drawn later.
    const bool prepared = std::exchange(impl_->prepared, false);
    if (prepared && w == impl_->preparedW && h == impl_->preparedH) {
        impl_->drawCalls = 0;
        impl_->DrawLaidOut(w, h);
        return;
    }
    DrawList(FrameList(), w, h);
}

ImageDecoder SdlImageDecoder() {
    return [](const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgba) {
        // Reads the caller's bytes in place without a copy; they are needed only until the load on
        // the next line is done.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_image close the stream, on failure as well.
        SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!s) return false;
        // SDL names this format by its packed 32-bit value. On a little-endian machine the bytes
        // in memory are R, G, B, A, as the GL_RGBA uploads above read them.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        // Freed before the result is checked, so a failed conversion does not leak the loaded
        // surface.
        SDL_FreeSurface(s);
        if (!c) return false;
        w = c->w;
        h = c->h;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        // Copied row by row, because a surface row may be padded: pitch can exceed w * 4, while
        // the result is tightly packed.
        for (int y = 0; y < h; ++y)
            std::memcpy(&rgba[static_cast<size_t>(y) * w * 4],
                        static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                        static_cast<size_t>(w) * 4);
        SDL_FreeSurface(c);
        return true;
    };
}

void InstallImageDecoder(Engine& engine) {
    engine.SetImageDecoder(SdlImageDecoder());
}

void InstallInterfaceBackend(Engine& engine, const std::string& fontPath) {
    InstallImageDecoder(engine);
    std::shared_ptr<TtfFont> font = TtfFont::Open(FindFontFile(fontPath));
    engine.SetFontMetrics(font);
    // Stays empty when no display face is found or opened, and FaceFor then falls back to the
    // interface font.
    std::shared_ptr<TtfFont> display;
    const std::string displayPath = FindDisplayFontFile();
    if (displayPath.empty())
        Log::Warning(
            "font: League Spartan not found (install fonts-league-spartan or set PRIMORDIAL_DISPLAY_FONT); "
            "titles use the interface font");
    else
        display = TtfFont::Open(displayPath);
    // Only a factory is handed over, since the renderer needs a GL context to be built. It shares
    // ownership of the fonts, so they stay loaded for every renderer it makes.
    engine.SetOverlayPass([font, display] { return std::make_unique<UiRenderer>(font, display); });
}

}  // namespace pe::desktop
