#pragma once
// Gives an ambient loop a random one of its clips and a random start point within it, so
// copies of one loop in a scene do not sound in step. The source's own settings decide
// whether it plays; this only picks what and from where.
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SetRandomAudioAndOffset : public platform::Component {
public:
    static void Register();

    void Start() override;

private:
    void Report(const char* problem) const;

    std::vector<std::string> _audioClips;  // recipe names in assets/sounds
    platform::Ref<platform::AudioSource> _audioSource;
};
