// SpeiesItem: one species of the tree. Shows the species' picture, its lock
// when the level is still locked and the selection mark on the current
// level. A tap on an unlocked item makes it the saved level; a tap on a
// locked one unlocks and selects it through a watched rewarded video.
#pragma once
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/texture.h"

namespace pe {

class Image;

class SpeiesItem : public Behaviour<SpeiesItem> {
    PE_COMPONENT(SpeiesItem)
  public:
    /// The level this item stands for, 0 to 18 (scene).
    int index = 0;
    /// The species picture.
    Ref<Image> speies;
    /// The mark of the current species.
    Ref<Object> select;
    /// The lock cover.
    Ref<Object> itemLock;
    /// Species pictures by level; the item shows entry `index`.
    std::vector<SpritePtr> speiesSprArr;
    /// The container of this item and its siblings (each with a SpeiesItem).
    Ref<Object> itemParent;
    /// The saved current level, read on the first frame.
    int currentLevel = 0;

    void Start() override;
    /// The item's tap.
    void OnSelectItem();

  private:
    /// Hides the selection mark of every item under `itemParent`.
    void ClearMarks();
};

}  // namespace pe
