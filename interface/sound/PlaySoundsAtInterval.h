#pragma once
// Idle scenery that makes itself heard now and then: an attack sound of the board every few
// seconds. The first one comes after 1, 2 or 3 whole seconds, so copies placed in one scene do
// not all start together; later ones come a random pause of _timerMin to _timerMax apart.
#include "platform/core/Component.h"

class PlaySoundsAtInterval : public platform::Component {
public:
    static void Register();

    // The first pause is a whole number of seconds from 1 to 3.
    static constexpr int kFirstDelayMin = 1;
    static constexpr int kFirstDelayMax = 3;

    void Start() override;
    void Update() override;

private:
    int _soundsGroup = 0;  // index into the board's attack groups
    float _timerMin = 3;
    float _timerMax = 7;
    float _timer = 0;      // seconds since the last request
    float _nextDelay = 0;  // the pause before the next request
};
