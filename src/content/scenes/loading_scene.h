// The loading scene "Loading": the sea backdrop, the game's title, the
// loading bar with its percentage and a tip; in domestic builds the age
// rating and, once per run, the health notice. LoadingControl on the canvas
// loads the scene named in GameUtil::sceneName behind the bar.
#pragma once

namespace pe {
class Engine;
}

namespace pe::content {

/// Registers the builder of the scene "Loading".
void RegisterLoadingScene(pe::Engine& engine);
/// Builds the loading scene into the scene being built.
void BuildLoadingScene();

}  // namespace pe::content
