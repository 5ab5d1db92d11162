/*
 * Assigns the object's audio sources by position, the first to looping music and the second to
 * clicks. Awake must bind them before Start or PlayBtnSound assigns a clip and plays it.
 */
#include "game/frontend/StartScenePlayeSound.h"

#include "engine/audio/audio_source.h"

namespace pe {

void StartScenePlayeSound::Awake() {
    instance = Ref<StartScenePlayeSound>(this);
    audioSources.clear();
    for (AudioSource* s : gameObject()->GetComponents<AudioSource>()) audioSources.emplace_back(s);
    // at() throws std::out_of_range when the object carries fewer than two sources.
    bgMusicSource = audioSources.at(0);
    btnSoundSource = audioSources.at(1);
    bgMusicSource->playOnAwake = true;
    bgMusicSource->loop = true;
    btnSoundSource->playOnAwake = false;
    btnSoundSource->loop = false;
}

void StartScenePlayeSound::Start() {
    bgMusicSource->clip = bgMusic;
    bgMusicSource->Play();
}

void StartScenePlayeSound::PlayBtnSound() {
    btnSoundSource->clip = btnSound;
    btnSoundSource->Play();
}

}  // namespace pe
