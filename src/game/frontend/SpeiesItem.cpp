/*
 * Shows one item of the species tree from saved progress and handles its tap. An unlocked item
 * takes the mark and becomes the saved level at once; a locked one does so only inside the
 * callback handed to the advert manager. Marks are cleared across all siblings before one is set,
 * which keeps a single item marked.
 */
#include "game/frontend/SpeiesItem.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/ads/ADManager.h"
#include "game/data/DataSave.h"

namespace pe {

void SpeiesItem::Start() {
    DataSave& save = DataSave::getInstance();
    currentLevel = save.GetCurrentLevel();
    Log::Info("当前关卡" + std::to_string(currentLevel));
    // at() throws when the picture list has no entry for this index.
    speies->sprite = speiesSprArr.at(index);
    if (save.GetLevelUnLockState(index)) {
        itemLock->SetActive(false);
        select->SetActive(currentLevel == index);
    } else {
        itemLock->SetActive(true);
        select->SetActive(false);
    }
    Button* button = GetComponent<Button>();
    if (!button) throw MissingReferenceError("SpeiesItem needs a Button on \"" + name() + "\"");
    Ref<SpeiesItem> self(this);
    button->onClick.AddListener([self] { self->OnSelectItem(); });
}

void SpeiesItem::OnSelectItem() {
    DataSave& save = DataSave::getInstance();
    if (save.GetLevelUnLockState(index)) {
        ClearMarks();
        select->SetActive(true);
        save.SetCurrentLevel(index);
        return;
    }
    // The callback can run after this item is gone, so it carries a Ref to test and its own copy
    // of the level instead of reading the member.
    Ref<SpeiesItem> self(this);
    const int level = index;
    ADManager::_instance->showVideo(
        [self, level] {
            // The watched video's reward is saved even if the tree has gone meanwhile.
            if (SpeiesItem* item = self.TryGet()) {
                item->ClearMarks();
                item->itemLock->SetActive(false);
                item->select->SetActive(true);
            }
            DataSave& s = DataSave::getInstance();
            s.SetLevelUnLock(level);
            s.SetCurrentLevel(level);
        },
        nullptr);
}

void SpeiesItem::ClearMarks() {
    Object* parent = itemParent.Get();
    for (int i = 0; i < parent->childCount(); ++i) {
        SpeiesItem* item = parent->GetChild(i)->GetComponent<SpeiesItem>();
        if (!item) continue;
        // A sibling whose mark has been destroyed is skipped, so it cannot stop the others from
        // being cleared.
        if (Object* mark = item->select.TryGet()) mark->SetActive(false);
    }
}

}  // namespace pe
