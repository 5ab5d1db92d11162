/*
 * Holds the lists a backend reads to draw a frame. Components add and remove themselves as they
 * are enabled and disabled, while DrawMesh entries last until the next BeginFrame. The component
 * lists hold plain pointers and own nothing, so a component must be removed before it is
 * destroyed.
 */
#include "engine/render/render_world.h"

#include "engine/core/object.h"

#include <algorithm>

namespace pe {

namespace {
// Adding an item twice leaves one entry, so a single removal is enough.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
    // Keeps the order of the rest; an item not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

RenderWorld::RenderWorld() = default;
RenderWorld::~RenderWorld() = default;

void RenderWorld::BeginFrame() {
    frameDraws_.clear();
}

void RenderWorld::DrawMesh(MeshPtr mesh, const Mat4& matrix, MaterialPtr material, int layer) {
    if (!mesh || !material) return;
    // The entry shares ownership, keeping mesh and material alive until the list is cleared.
    frameDraws_.push_back(MeshDraw{std::move(mesh), matrix, std::move(material), layer});
}

void RenderWorld::Add(Camera* c) {
    AddOnce(cameras_, c);
    Object::TouchHierarchy();  // Camera::main keeps its answer per epoch
}
void RenderWorld::Remove(Camera* c) {
    RemoveItem(cameras_, c);
    Object::TouchHierarchy();
}
void RenderWorld::Add(Light* l) {
    AddOnce(lights_, l);
}
void RenderWorld::Remove(Light* l) {
    RemoveItem(lights_, l);
}
void RenderWorld::Add(Renderer* r) {
    AddOnce(renderers_, r);
}
void RenderWorld::Remove(Renderer* r) {
    RemoveItem(renderers_, r);
}
void RenderWorld::Add(GroundDecal* d) {
    AddOnce(decals_, d);
}
void RenderWorld::Remove(GroundDecal* d) {
    RemoveItem(decals_, d);
}

}  // namespace pe
