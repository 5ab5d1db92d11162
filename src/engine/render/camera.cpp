/*
 * Turns a camera object's placement and lens settings into view and projection matrices, and
 * converts points between world and screen pixels with them. World-to-screen goes through a cached
 * view-projection; screen-to-world undoes the lens by hand and then inverts the view. Both caches
 * are refreshed inside const getters, when a getter finds its inputs changed. Enabling a camera
 * lists it in the render world, where the main camera is looked up.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_world.h"

namespace pe {

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    // Looked up again only when objects, components or tags changed.
    struct Cache {
        const RenderWorld* world = nullptr;
        uint64_t epoch = 0;
        Camera* camera = nullptr;
    };
    static thread_local Cache cache;
    const RenderWorld& world = Engine::Get().render();
    if (cache.world == &world && cache.epoch == Object::hierarchyEpoch()) return cache.camera;
    static const Object::TagId kMainCamera = Object::InternTag("MainCamera");
    const auto& cams = world.cameras();
    // The first enabled camera stands in unless the loop finds a tagged one; with no cameras the
    // result is null, and that is cached too.
    Camera* found = cams.empty() ? nullptr : cams.front();
    for (Camera* c : cams)
        if (c->gameObject() && c->gameObject()->CompareTag(kMainCamera)) {
            found = c;
            break;
        }
    cache = {&world, Object::hierarchyEpoch(), found};
    return found;
}

int Camera::pixelWidth() const {
    return Engine::Exists() ? Engine::Get().screenWidth() : 1;
}
int Camera::pixelHeight() const {
    return Engine::Exists() ? Engine::Get().screenHeight() : 1;
}
float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vec3 Camera::viewPosition() const {
    const Object* o = gameObject();
    return o ? o->position() + viewOffset : viewOffset;
}

Mat4 Camera::viewMatrix() const {
    const Object* o = gameObject();
    if (!o) return Mat4(1);
    const uint64_t v = o->transformVersion();
    if (v != viewVersion_ || viewOffset != viewOffsetUsed_) {
        // Camera space with +z forward, then z flipped for OpenGL's -z forward.
        const Mat4 world = glm::translate(Mat4(1), viewPosition()) * glm::mat4_cast(o->rotation());
        // Only translation and rotation enter `world`, so the object's scale cannot distort the
        // view. A point 5 units ahead is at z = 5 after the inverse and -5 after the flip.
        view_ = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
        viewVersion_ = v;
        viewOffsetUsed_ = viewOffset;
        // The key must be spoiled here because other callers also refresh the view; ViewProjection
        // would otherwise see an unchanged lens and keep a product made with the old view.
        projectionKey_[0] = -1;  // the view-projection follows
    }
    return view_;
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    return glm::perspective(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

const Mat4& Camera::ViewProjection() const {
    // Has to run before the key is compared, since it may reset the key.
    const Mat4 view = viewMatrix();
    const float a = aspect();
    const float key[4] = {fieldOfView, nearClipPlane, farClipPlane, a};
    if (!std::equal(std::begin(key), std::end(key), std::begin(projectionKey_))) {
        viewProjection_ = projectionMatrix(a) * view;
        std::copy(std::begin(key), std::end(key), std::begin(projectionKey_));
    }
    return viewProjection_;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    // A perspective projection's clip w is the view depth: the distance in front.
    const Vec4 clip = ViewProjection() * Vec4(world, 1);
    const float distance = clip.w;
    // A point level with the camera has no projection; the screen centre is returned instead of
    // dividing by almost zero.
    if (std::abs(clip.w) < 1e-12f) return Vec3(pixelWidth() * 0.5f, pixelHeight() * 0.5f, distance);
    const Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3((ndc.x * 0.5f + 0.5f) * pixelWidth(), (ndc.y * 0.5f + 0.5f) * pixelHeight(), distance);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const Vec2 ndc(screen.x / w * 2 - 1, screen.y / h * 2 - 1);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // View space (OpenGL convention) at depth z.
    const Vec3 view(ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, -screen.z);
    return Vec3(glm::inverse(viewMatrix()) * Vec4(view, 1));
}

// The order of these calls decides which camera main() falls back to.
void Camera::OnEnable() {
    Engine::Get().render().Add(this);
}
void Camera::OnDisable() {
    Engine::Get().render().Remove(this);
}

}  // namespace pe
