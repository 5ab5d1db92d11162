#include "game/ui/AudioManager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace pe {

void AudioManager::Awake() {
    _instance = this;
    LoadAudio();
    audioSources.clear();
    for (AudioSource* s : gameObject()->GetComponents<AudioSource>()) audioSources.emplace_back(s);
    // Fewer than three sources leave a channel without one; its sounds then fail alone.
    auto setUp = [&](size_t i, Ref<Component>& slot, bool music) {
        if (i >= audioSources.size()) return;
        slot = audioSources[i];
        auto* s = static_cast<AudioSource*>(slot.Get());
        s->playOnAwake = music;
        s->loop = music;
    };
    setUp(0, bgAudionSource, true);
    setUp(1, effectAudioSource, false);
    setUp(2, effectAudioSource_1, false);
}

void AudioManager::LoadAudio() {
    soundDic.clear();
    for (auto& clip : Engine::Get().audio().LoadAllClips("Sound"))
        if (clip) soundDic.emplace(clip->name, clip);  // a second clip of one name is not held
}

void AudioManager::PlayOn(const Ref<Component>& source, const std::string& audioName) {
    auto it = soundDic.find(audioName);
    if (it == soundDic.end()) return;
    auto* s = static_cast<AudioSource*>(source.Get());
    s->clip = it->second;
    s->Play();  // from the start, cutting off what this source was playing
}

void AudioManager::PlayBgAudio(const std::string& audioName) {
    PlayOn(bgAudionSource, audioName);
}
void AudioManager::PlayEffectAudio(const std::string& audioName) {
    PlayOn(effectAudioSource, audioName);
}
void AudioManager::PlayEffectAudio_1(const std::string& audioName) {
    PlayOn(effectAudioSource_1, audioName);
}
void AudioManager::PhoneVibrate(float) {}

}  // namespace pe
