// The advert and sound calls of the interface, in one place: an interstitial
// request or a sound with no advert bridge or sound player in the scene is
// skipped; a rewarded video needs the bridge.
#pragma once
#include <functional>
#include <string>

namespace pe::ui_links {

/// An interstitial request one second later (subject to the bridge's cooldown).
void ShowInsert();
/// An interstitial request now.
void ShowInsertB();
/// A rewarded video; `reward` runs when it has been watched. No failure action.
void ShowVideo(std::function<void()> reward);
/// One effect sound on the effect channel.
void PlayEffect(const std::string& name);
/// Music, looping.
void PlayMusic(const std::string& name);

}  // namespace pe::ui_links
