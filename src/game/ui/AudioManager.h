// AudioManager: loads every clip of the resource folder "Sound" by name and
// plays music on its object's first sound source and effects on the second
// and third, so that a streak sound can ring over an eating sound.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace pe {

class AudioSource;
class AudioClip;

class AudioManager : public Behaviour<AudioManager> {
    PE_COMPONENT(AudioManager)
  public:
    /// The live instance; set when the component is created.
    inline static Ref<AudioManager> _instance;

    /// Every loaded clip under its own name.
    std::map<std::string, std::shared_ptr<AudioClip>> soundDic;
    /// The sound sources of this object (AudioSource components), in their order on it.
    std::vector<Ref<Component>> audioSources;
    /// Music (looping), effects, second effects.
    Ref<Component> bgAudionSource;
    Ref<Component> effectAudioSource;
    Ref<Component> effectAudioSource_1;

    void Awake() override;

    /// Fills soundDic from the folder "Sound".
    void LoadAudio();
    /// Plays the named clip as music from its start; unknown names are ignored.
    void PlayBgAudio(const std::string& audioName);
    /// Plays the named clip on the effect source; unknown names are ignored.
    void PlayEffectAudio(const std::string& audioName);
    /// Plays the named clip on the second effect source; unknown names are ignored.
    void PlayEffectAudio_1(const std::string& audioName);
    /// The phone-vibration hook (milliseconds); the desktop has nothing to shake.
    void PhoneVibrate(float time);

  private:
    void PlayOn(const Ref<Component>& source, const std::string& audioName);
};

}  // namespace pe
