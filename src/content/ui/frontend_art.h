// Procedural art of the start and loading scenes, in the interface's palette:
// the sea backdrop with its light shafts, the drifting fog, the twinkling
// star, the species tree's cards, lock and selection marks, the track tabs and
// the loading bar. Every picture is made once per process and shared.
#pragma once
#include <string>

#include "engine/ui/texture.h"

namespace pe::content::frontend_art {

/// The deep-water backdrop: a vertical gradient with soft shafts of light (stretched full screen).
SpritePtr SeaBackdrop();
/// One of three soft fog banks (variant 0 to 2), white with alpha, wide.
SpritePtr Fog(int variant);
/// A four-pointed sparkle with a glow.
SpritePtr Sparkle(int size);
/// A species card: rounded square, deep blue with a pale rim.
SpritePtr ItemCard(int size);
/// The lock cover of a locked card: a dark veil with a padlock.
SpritePtr LockCover(int size);
/// The selection mark: a gold ring round the card with a tick badge.
SpritePtr SelectRing(int size);
/// A tick in a green disc.
SpritePtr TickBadge(int size);
/// Track tab faces: `selected` gold, else deep blue; `fish` gives the sea tab its own tint.
SpritePtr TrackTab(bool fish, bool selected);
/// The small triangle under a selected track tab.
SpritePtr TabPointer(int size);
/// The loading bar's track and its fill.
SpritePtr BarTrack(int width, int height);
SpritePtr BarFill(int width, int height);
/// A left-pointing arrow (back button).
SpritePtr IconBack(int size);
/// A branching tree (the species-tree button).
SpritePtr IconTree(int size);
/// A picture with words painted by the build ("Textures/<name>.png", its Chinese
/// version under the same name in the language manager's folder); nullptr when
/// the build has none or pictures cannot be decoded here.
SpritePtr WordPicture(const std::string& name);

}  // namespace pe::content::frontend_art
