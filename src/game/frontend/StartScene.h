// StartScene: the title screen. A start panel over three drifting fog layers
// with a twinkling star and a pulsing start button, and the species-tree
// panel with its two tracks (`baoZi` the cells, `fish` the sea creatures),
// one strip of species items shown at a time. Starting stores "game" as the
// scene to load and opens the loading scene.
#pragma once
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/texture.h"

namespace pe {

class Image;

class StartScene : public Behaviour<StartScene> {
    PE_COMPONENT(StartScene)
  public:
    /// Fog layers that drift right and wrap round.
    Ref<Object> fog_1, fog_2, fog_3;
    /// The star whose alpha fades in and out.
    Ref<Image> star;
    /// Fog drift, world units a second along x (editor).
    float fogMoveSpeed = 5;
    /// One star fade, seconds; the start button's pulse takes half (editor).
    float flickerTime = 2;
    /// Local position a fog layer jumps to when it wraps.
    Vec3 startPos{-3240, 0, 0};
    /// A fog layer wraps when its local x reaches this x.
    Vec3 endPos{1920, 0, 0};
    Ref<Object> startPanel;
    /// The start button (pulses).
    Ref<Object> startBtn;
    Ref<Object> speiesTreePanel;
    /// The strips of the two tracks.
    Ref<Object> baoZi, fish;
    /// The track buttons: child 0 carries the face, child 1 the selected mark.
    Ref<Object> fishBtn, baoZiBtn;
    /// Track button faces: 0 baoZi idle, 1 fish idle, 2 baoZi selected, 3 fish selected.
    std::vector<SpritePtr> selectSprArr;

    void Start() override;
    void Update() override;

    /// Start button: "game" through the loading scene.
    void StartGame();
    /// Species-tree button: the tree panel on the cells' track.
    void ShowSpeiesPanel();
    /// Back button of the tree panel.
    void ReturnStartPanel();
    /// Track buttons: 0 the cells (`baoZi`), 1 the sea (`fish`); other indexes only click.
    void OnSelectSpeies(int index);
    /// An interstitial now (the delayed call one second after the first frame).
    void ys();

    /// Local x at which a selected track's strip is shown (its right limit).
    static constexpr float kStripShownX = 544.5454f;
};

}  // namespace pe
