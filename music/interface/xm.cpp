// xm.cpp: the C library's loading, settings and rendering (quillon/xm.h) on
// the player's frame render (music/frames.h).
//
// The settings are the library's own (settings.h) and reach the player at
// every load: FastTracker 2's rules are this interface's default, where the
// player's own default is the viewer's. A rule set, interpolation or rate
// set while a module is open loads it again from its beginning.
#include <quillon/xm.h>

#include <vector>

#include "music/frames.h"
#include "music/mixer.h"
#include "music/module_check.h"
#include "music/module_read.h"
#include "music/offline.h"
#include "music/player.h"
#include "music/state.h"
#include "music/interface/settings.h"
#include "quillon/version.h"

namespace qxm {

Settings settings;

namespace {

// What a load takes from the settings: the rule set (in the player's
// numbers), the interpolation and the rate.
void apply_load_settings() {
    music::player_set_rules(settings.rules == QXM_RULES_VIEWER ? 0 : 1);
    music::player_set_interpolation(settings.interpolation);
    music::offline_set_rate(settings.rate);
}

}  // namespace

void interface_apply() {
    apply_load_settings();
    music::player_set_volume(settings.volume);
    music::frames_set_passes(settings.passes);  // for the next load: none is open here
}

namespace {

void unmute_all() {
    for (int32_t k = 0; k < music::max_channels; ++k) music::mixer_mute_channel(k, 0);
}

void restart() {
    if (!music::frames_is_open()) return;
    apply_load_settings();
    music::frames_restart();
}

}  // namespace

}  // namespace qxm

using qxm::settings;

extern "C" {

const char* qxm_version(void) { return QUILLON_VERSION_STRING; }

int qxm_open(const void* data, size_t size) {
    qxm_close();
    if (!data || size == 0) return 0;
    qxm::interface_apply();
    qxm::unmute_all();
    return music::frames_open(data, size);
}

int qxm_open_file(const char* path) {
    qxm_close();
    if (!path) return 0;
    std::vector<uint8_t> bytes;
    int error_number = 0;
    if (music::module_read_file(path, &bytes, &error_number) != music::ModuleRead::ok) return 0;
    return qxm_open(bytes.data(), bytes.size());
}

void qxm_close(void) { music::frames_close(); }

int qxm_set_rate(int frames_per_second) {
    if (frames_per_second < music::min_rate || frames_per_second > music::max_rate) return 0;
    if (frames_per_second == settings.rate) return 1;
    settings.rate = frames_per_second;
    qxm::restart();
    return 1;
}

void qxm_set_rules(int rules) {
    if (rules != QXM_RULES_FT2 && rules != QXM_RULES_VIEWER) return;
    if (rules == settings.rules) return;
    settings.rules = rules;
    qxm::restart();
}

void qxm_set_interpolation(int interpolation) {
    if (interpolation != QXM_LINEAR && interpolation != QXM_CUBIC && interpolation != QXM_SINC) return;
    if (interpolation == settings.interpolation) return;
    settings.interpolation = interpolation;
    qxm::restart();
}

void qxm_set_volume(int volume) {
    settings.volume = volume < 0 ? 0 : (volume > 64 ? 64 : volume);
    music::player_set_volume(settings.volume);
}

void qxm_set_passes(int passes) {
    if (passes < 0) return;
    settings.passes = passes;
    music::frames_set_passes(passes);
}

void qxm_mute_channel(int channel, int muted) {
    if (channel < 0 || channel >= qxm_channels()) return;
    music::mixer_mute_channel(channel, muted != 0);
}

static_assert(sizeof(short) == sizeof(int16_t));

long qxm_render(short* frames, long count) {
    return long(music::frames_render(reinterpret_cast<int16_t*>(frames), count));
}

long qxm_render_float(float* frames, long count) { return long(music::frames_render_float(frames, count)); }

}  // extern "C"
