// Procedural art of the game scene's interface: species pictures rendered from
// the creature models (bright and grey), the two digit sets of the gain label,
// the orb, icons and the gradient buttons. One palette for the whole interface:
// deep sea-blue panels with a pale aqua rim, warm gold accents, green for
// growth. Every picture is made once per process and shared.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/texture.h"

namespace pe::content::ui_art {

// The palette.
inline const Color kPanel{0.07f, 0.17f, 0.27f, 0.96f};
inline const Color kPanelRim{0.55f, 0.90f, 0.95f, 1};
inline const Color kGold{1.0f, 0.80f, 0.28f, 1};
inline const Color kGrowth{0.36f, 0.86f, 0.42f, 1};
inline const Color kInk{0.04f, 0.09f, 0.15f, 1};
inline const Color kTextLight{0.96f, 0.98f, 1.0f, 1};

/// Bright (unlocked) or grey (locked) species pictures for levels 0 to 19
/// (entry 19 is the crown of a completed chain), made when first drawn.
const std::vector<SpritePtr>& SpeciesPictures(bool grey);
/// Pixels a side of a species picture.
inline constexpr int kSpeciesPictureSize = 160;
/// Species pictures of the creatures (levels 0 to 18; the crown follows them).
inline constexpr int kSpeciesPictures = 19;
/// Where the build's rendering of a level's species picture lies among the resources.
std::string SpeciesPicturePath(int level);
/// A level's species picture rendered from its creature model (what the build
/// writes there): RGBA, rows from the top.
std::vector<uint8_t> RenderSpeciesPicture(int level);
/// A level's bright species picture, made when first drawn: the build's
/// picture when the resources have one of its size that decodes, else rendered.
TexturePtr SpeciesPictureTexture(int level);
/// Digit pictures: entry 0 the plus sign, entry d + 1 digit d. `high` is the
/// gold set for large gains.
const std::vector<SpritePtr>& DigitSprites(bool high);
/// The glowing experience orb.
SpritePtr Orb();
/// A panel of the given size (rounded, rimmed, shaded).
SpritePtr Panel(int width, int height);
/// A pill-shaped button with a vertical gradient of `top` to `bottom`.
SpritePtr Button(int width, int height, const Color& top, const Color& bottom);
/// Icons drawn white on transparent (tinted by the image colour).
SpritePtr IconPlay(int size);     ///< A play triangle (rewarded video).
SpritePtr IconRestart(int size);  ///< A circular arrow.
SpritePtr IconHome(int size);     ///< A house (back to the start scene).
SpritePtr IconHeart(int size);    ///< Revival.
SpritePtr IconShield(int size);   ///< Invincibility.
SpritePtr IconStar(int size);     ///< Praise and completion.
SpritePtr IconInfo(int size);     ///< Species information "i".
/// The health bar drawn above the player creature: an empty background and
/// three fills for 3, 2 and 1 health, each as wide as the health it shows
/// (the fills are drawn at their own pixel widths over the background).
struct HealthBar {
    TexturePtr background;  ///< blood_black
    TexturePtr full;        ///< blood_red (3 health)
    TexturePtr twoThirds;   ///< blood_red_1 (2 health)
    TexturePtr oneThird;    ///< blood_red_2 (1 health)
};
/// The health bar pictures, made once per process.
const HealthBar& HealthBarTextures();
/// The background of the level labels above creatures ("LV.3").
TexturePtr LevelLabelBackground();
/// The flying advert button's two offers: a cyan badge with a shield
/// (invincibility) and a gold badge with a star and "x2" (double experience),
/// each with a small play mark (a rewarded video).
SpritePtr AdOfferInvincible(int size);
SpritePtr AdOfferDoubleExp(int size);
/// A red-ready vignette: clear in the middle, opaque white towards the edges.
SpritePtr Vignette(int size);
/// The sprite made by `make` under `key`, made once per process.
SpritePtr Cached(const std::string& key, const std::function<SpritePtr()>& make);
/// A soft radial glow (white, fading out).
SpritePtr Glow(int size);

}  // namespace pe::content::ui_art
