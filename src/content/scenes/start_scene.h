// The start scene "StartScene": the start panel (title, star, start and
// species-tree buttons) over the sea with three drifting fog layers, and the
// species-tree panel with the cells' and the sea's tracks, each a draggable
// strip of species items. The builder works in named sections; each returns
// the objects the next ones (and other features of the scene) attach to.
#pragma once

namespace pe {
class Engine;
class Object;
class StartScene;
}  // namespace pe

namespace pe::content {

/// The objects of the start scene that features attach to.
struct StartSceneParts {
    Object* canvas = nullptr;           ///< "Canvas", the interface root (translated on its first frame).
    StartScene* scene = nullptr;        ///< The StartScene component (on the canvas).
    Object* startPanel = nullptr;       ///< "StartPanel".
    Object* speiesTreePanel = nullptr;  ///< "SpeiesTreePanel" (inactive at first).
};

/// Registers the builder of the scene "StartScene".
void RegisterStartScene(pe::Engine& engine);
/// Builds the start scene into the scene being built (the registered builder).
StartSceneParts BuildStartScene();

}  // namespace pe::content
