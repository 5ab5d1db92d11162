// Materials: a shader name, named colour and float properties, shader
// keywords, a render queue and an optional texture. The backend reads:
//   "_Color"          base colour (multiplies vertex colours and the texture)
//   "_EmissionColor"  added light, only while the keyword "_EMISSION" is on
//   "_SrcBlend", "_DstBlend"  blend factors (BlendMode numbers); One/Zero is opaque
//   "_ZWrite"         1 writes depth, 0 does not
//   "_Cull"           2 back faces culled (default), 0 two-sided, 1 front culled
//   keyword "_ALPHAPREMULTIPLY_ON"  colour multiplied by alpha before blending
//   `detailTexture` with "_MacroScale", "_DetailScale", "_DetailStrength"  ground
//                     texturing: world units per repeat of a second, turned copy of the
//                     main texture and of the fine detail, and how strong the detail is
//   keyword "_DETAIL_IN_ALPHA"  with "_MacroScale" and "_DetailStrength": ground texturing
//                     whose fine detail is the main texture's alpha, laid as its colour is
// Render queues above 2500 are transparent: drawn after the opaque ones, back to front.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace pe {

/// Blend factors, numbered as materials store them in "_SrcBlend" / "_DstBlend".
enum class BlendMode {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

/// Well-known render queues.
namespace RenderQueue {
/// The shader's own queue (2000).
constexpr int FromShader = -1;
/// Drawn first (backdrops).
constexpr int Background = 1000;
/// The ground under the scene: opaque, over most of the screen, drawn before
/// the rest of the opaque geometry.
constexpr int Ground = 1900;
/// Opaque geometry.
constexpr int Geometry = 2000;
/// Cut-out geometry, after the opaque.
constexpr int AlphaTest = 2450;
constexpr int GeometryLast = 2500;  ///< Queues above this are transparent.
/// Blended geometry, back to front.
constexpr int Transparent = 3000;
/// Drawn last.
constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material;
/// A shared material (renderers share it until one copies it).
using MaterialPtr = std::shared_ptr<Material>;

class Material {
  public:
    /// Shaders: "Standard" (lit; every property above), "Unlit" (no lighting; same
    /// properties), "Unlit/Texture" (texture only: no "_Color", no emission).
    explicit Material(std::string shader = "Standard");
    /// A copy with the same properties, keywords, queue and texture.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    /// A new lit material of one colour.
    static MaterialPtr Create(const Color& color, std::string shader = "Standard");
    /// A copy of another material (the original is unchanged by edits to it).
    static MaterialPtr CopyOf(const Material& other) { return std::make_shared<Material>(other); }

    /// Name for logs and tools.
    std::string name;
    /// The shader's name.
    const std::string& shader() const { return shader_; }

    /// True when the shader declares the property (or it was set explicitly on a shader that takes any).
    bool HasProperty(const std::string& property) const;

    /// Sets a colour property ("_Color", "_EmissionColor").
    void SetColor(const std::string& property, const Color& c);
    /// The colour property; black when it is unset or undeclared.
    Color GetColor(const std::string& property) const;
    /// Sets a float property ("_SrcBlend", "_DstBlend", "_ZWrite", ...).
    void SetFloat(const std::string& property, float v);
    /// The float property; 0 when it is unset.
    float GetFloat(const std::string& property) const;
    /// Integer properties are stored as floats.
    void SetInt(const std::string& property, int v) { SetFloat(property, static_cast<float>(v)); }
    int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }

    /// The base colour ("_Color").
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

    /// The render queue; the shader's own (2000) while it is set to -1.
    int renderQueue() const { return renderQueue_ < 0 ? RenderQueue::Geometry : renderQueue_; }
    /// The queue as set (-1: the shader's own).
    int rawRenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool isTransparent() const { return renderQueue() > RenderQueue::GeometryLast; }

    /// Optional texture ("_MainTex"), multiplied into the colour by the mesh's coordinates.
    TexturePtr mainTexture;
    /// Optional fine detail for ground materials (grey 0.5 is neutral); see the banner.
    TexturePtr detailTexture;

    /// Whether the shader is lit (false for the unlit shaders).
    bool isLit() const { return shader_ == "Standard"; }
    /// The emission colour in effect: "_EmissionColor" while "_EMISSION" is on, else black.
    Color effectiveEmission() const;

  private:
    std::string shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::set<std::string> keywords_;
    int renderQueue_ = RenderQueue::FromShader;
};

}  // namespace pe
