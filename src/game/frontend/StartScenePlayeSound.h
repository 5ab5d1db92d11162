// StartScenePlayeSound: the start scene's music on the first sound source of
// its object and the button click on the second.
#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace pe {

class AudioSource;

class StartScenePlayeSound : public Behaviour<StartScenePlayeSound> {
    PE_COMPONENT(StartScenePlayeSound)
  public:
    /// The latest created instance.
    inline static Ref<StartScenePlayeSound> instance;
    /// Background music (scene).
    AudioClipPtr bgMusic;
    /// Button click (scene).
    AudioClipPtr btnSound;
    /// The sound sources of this object, in their order on it (at least two).
    std::vector<Ref<AudioSource>> audioSources;
    /// The first source: the music (looping).
    Ref<AudioSource> bgMusicSource;
    /// The second source: the click.
    Ref<AudioSource> btnSoundSource;

    void Awake() override;
    void Start() override;
    /// Plays the click from its start (a new click restarts it).
    void PlayBtnSound();
};

}  // namespace pe
