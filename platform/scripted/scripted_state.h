// scripted_state.h: the scripted back end's one state record, shared by its
// files. Windows, messages and keys are the emulated window system's
// (platform/emulated/), which the scripted input feeds.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/emulated/emulated.h"
#include "platform/scripted.h"
#include "platform/surfaces.h"
#include "platform/window.h"

namespace platform {

struct Surface {
    bool primary;
    bool back;
    uint32_t width, height, bytes_per_pixel;
    int32_t pitch;
    std::vector<uint8_t> memory;
    Surface* attached;  // back buffer of a flipping primary
    bool locked;
};

namespace script::detail {

struct State {
    Config config;
    std::vector<CallRecord> calls;
    bool keep_calls = true;
    int call_counts[int(Call::Count)] = {};
    std::vector<int> fail_at[int(Call::Count)];

    int frame = 0;
    bool pumping = false;
    std::map<int, std::vector<Message>> posted;
    struct Held {
        int vk, first, last;
    };
    std::vector<Held> held;
    std::map<int, std::vector<int>> taps;
    struct MouseAt {
        int x, y;
        bool left;
    };
    std::map<int, MouseAt> mouse;
    bool mouse_left = false;

    std::vector<std::unique_ptr<Surface>> surfaces;
    bool activation_sent = false;

    bool keep_presented = true;
    std::vector<Presented> presented;
    int presented_count = 0;
    Presented last;
    std::function<void(const Presented&)> on_present;

    int paced = 0;
    int cursor_counter = 0;
    int screensaver = -1;
};

State& state();
void record(const char* name, int64_t a = 0, int64_t b = 0, int64_t c = 0, int64_t d = 0);
bool failing(Call call);  // counts the call and says whether it fails
void start_frame();       // moves to the next frame (called by the first peek of a pump)
void present(const Surface* source);

}  // namespace script::detail
}  // namespace platform
