// The 3D camera: a perspective view along its object's forward (+z) axis,
// y up, x right. Screen points are pixels with the origin at the bottom-left
// of the screen (the engine's screen size) and z the distance in world units
// in front of the camera.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace pe {

class Camera : public Behaviour<Camera> {
    PE_COMPONENT(Camera)
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Nearest distance drawn (world units).
    float nearClipPlane = 0.3f;
    /// Farthest distance drawn (world units).
    float farClipPlane = 1000.0f;
    /// Colour the view is cleared to (without a backdrop).
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1);
    /// A world offset added to the view only, not to the camera's placement:
    /// presentation moves (a shake, a step back) that whatever steers the camera never sees.
    Vec3 viewOffset = Vec3(0);
    /// Cameras draw in ascending depth order; the main camera is drawn alone when there is one.
    float depth = 0;

    /// The scene's main camera: the first enabled camera on an object tagged
    /// "MainCamera", else the first enabled camera; nullptr when there is none.
    static Camera* main();

    /// A world point to the screen: x, y in pixels (origin bottom-left), z the
    /// distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// A screen point (pixels, z = distance in front) back to the world.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// Screen width in pixels (the engine's).
    int pixelWidth() const;
    /// Screen height in pixels.
    int pixelHeight() const;
    /// Width over height of the screen.
    float aspect() const;

    /// Where the view is taken from: the camera's position plus `viewOffset`.
    Vec3 viewPosition() const;
    /// World to view (OpenGL convention: the camera looks along -z of view space).
    Mat4 viewMatrix() const;
    /// Perspective projection for the given aspect (width / height).
    Mat4 projectionMatrix(float aspect) const;
    Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    // The view and the view-projection, kept while the camera's placement and
    // its projection stay the same.
    mutable Mat4 view_{1}, viewProjection_{1};
    mutable uint64_t viewVersion_ = ~0ull;
    mutable Vec3 viewOffsetUsed_{0};
    mutable float projectionKey_[4] = {-1, -1, -1, -1};
    const Mat4& ViewProjection() const;
};

}  // namespace pe
