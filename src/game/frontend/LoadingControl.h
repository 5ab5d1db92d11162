// LoadingControl: loads the scene named in GameUtil::sceneName in the
// background behind a progress bar and lets it open only when the bar is
// full. The bar moves towards the load's progress at `loadingSpeed` fill
// units a second, so the loading scene shows for at least 1 / loadingSpeed s.
#pragma once
#include <memory>

#include "engine/core/engine.h"

namespace pe {

class Image;
class Text;

class LoadingControl : public Behaviour<LoadingControl> {
    PE_COMPONENT(LoadingControl)
  public:
    /// The bar: its fill amount (0 to 1) is the progress shown (scene).
    Ref<Image> slider;
    /// The percentage label (scene).
    Ref<Text> loadingValue;
    /// The running load of the target scene.
    std::shared_ptr<AsyncOperation> operation;
    /// Greatest change of the bar per second of frame time.
    float loadingSpeed = 0.4f;
    /// The value the bar moves towards in the current frame.
    float targetValue = 0;

    void Start() override;
    void Update() override;

  private:
    Coroutine LoadScene();
};

}  // namespace pe
