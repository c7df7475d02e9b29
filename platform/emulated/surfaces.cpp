// surfaces.cpp: the DirectDraw calls that are the same for every emulated
// display: "ddraw.dll" loads when the back end can reach a display
// (open_display), "DirectDrawCreate" hands out the one DirectDraw object, the
// one clipper only remembers its window, and restoring the display mode or
// releasing the object and the clipper does nothing. The surfaces are the back
// end's own (its surfaces.cpp).
#include <cstring>

#include "platform/emulated/emulated.h"
#include "platform/surfaces.h"

namespace platform {

using emulated::call_hook;
using emulated::Call;

namespace {

struct DisplayObjects {
    Library library;
    bool loaded;
    DirectDraw dd;
    Clipper clipper;
};

DisplayObjects objects;

int32_t direct_draw_create(void*, DirectDraw** out, void*) {
    if (!call_hook(Call::DirectDrawCreate)) return DDERR_GENERIC;
    objects.dd = DirectDraw{};
    *out = &objects.dd;
    return 0;
}

}  // namespace

DirectDraw& emulated::direct_draw() { return objects.dd; }

Library* load_library(const char*) {
    if (!call_hook(Call::LoadLibrary) || !emulated::open_display()) return nullptr;
    objects.loaded = true;
    return &objects.library;
}

void* get_proc_address(Library* library, const char* name) {
    if (!call_hook(Call::GetProcAddress) || !library || std::strcmp(name, "DirectDrawCreate") != 0) return nullptr;
    return reinterpret_cast<void*>(&direct_draw_create);
}

int free_library(Library* library) {
    call_hook(Call::FreeLibrary);
    if (library != &objects.library || !objects.loaded) return 0;
    emulated::close_display();
    objects.loaded = false;
    return 1;
}

int32_t dd_create_clipper(DirectDraw*, uint32_t flags, Clipper** out, void*) {
    if (!call_hook(Call::CreateClipper, flags)) return DDERR_GENERIC;
    objects.clipper = Clipper{};
    *out = &objects.clipper;
    return 0;
}

int32_t dd_restore_display_mode(DirectDraw*) {
    call_hook(Call::RestoreDisplayMode);
    return 0;
}

uint32_t dd_release(DirectDraw*) {
    call_hook(Call::ReleaseDirectDraw);
    return 0;
}

int32_t clipper_set_hwnd(Clipper* clipper, uint32_t, Window* window) {
    if (!call_hook(Call::ClipperSetHwnd)) return DDERR_GENERIC;
    clipper->window = window;
    return 0;
}

int32_t surface_set_clipper(Surface*, Clipper*) { return call_hook(Call::SetClipper) ? 0 : DDERR_GENERIC; }

}  // namespace platform
