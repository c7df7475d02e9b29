// mute.cpp: the per-channel mute flags (mixer.h) that mix_voices honours.
#include "music/mixer.h"
#include "music/state.h"

namespace music {

void mixer_mute_channel(int32_t channel, int32_t muted) {
    if (channel < 0 || channel >= max_channels) return;
    const uint32_t bit = uint32_t(1) << channel;
    stream.muted_channels = muted ? stream.muted_channels | bit : stream.muted_channels & ~bit;
}

bool mixer_channel_muted(int32_t channel) {
    return channel >= 0 && channel < max_channels && ((stream.muted_channels >> channel) & 1) != 0;
}

}  // namespace music
