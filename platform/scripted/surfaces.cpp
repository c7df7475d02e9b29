// surfaces.cpp: the scripted DirectDraw-style surfaces, the configured display
// modes and pixel format (the rest of DirectDraw is platform/emulated/'s).
// Surfaces are plain memory in the configured pixel format; a flip or a blit
// to the primary surface "presents" the source surface, which the test reads
// back through script::presented().
#include "platform/scripted/scripted_state.h"
#include "platform/surfaces.h"

namespace platform {

using script::Call;
using script::detail::failing;
using script::detail::record;
using script::detail::state;

int32_t dd_set_cooperative_level(DirectDraw* dd, Window*, uint32_t flags) {
    // The call is logged before the failure check, so failed calls show in the log too.
    record("SetCooperativeLevel", flags);
    if (failing(Call::SetCooperativeLevel)) return DDERR_GENERIC;
    dd->cooperative = flags;
    return 0;
}

int32_t dd_set_display_mode(DirectDraw* dd, uint32_t width, uint32_t height, uint32_t bits) {
    record("SetDisplayMode", width, height, bits);
    bool offered = false;
    for (uint32_t b : state().config.display_modes) offered |= b == bits;
    // failing() runs first, so every call is counted. Only the bit depth must be among the
    // configured modes; width and height are taken as given.
    if (failing(Call::SetDisplayMode) || !offered) return DDERR_GENERIC;
    dd->mode_width = width;
    dd->mode_height = height;
    dd->mode_bits = bits;
    return 0;
}

// The surface is value-initialized, so primary, back, locked and attached start false or null.
// State owns it; the raw pointer stays valid until reset().
static Surface* make_surface(uint32_t width, uint32_t height) {
    auto& s = state();
    auto surf = std::make_unique<Surface>();
    uint32_t bits = s.config.pixel_format.rgb_bit_count;
    // Only 16, 24 and 32 bits give their own byte counts; any other count uses 4. For example, 640
    // wide at 16 bits with padding 32 gives pitch 1312.
    surf->bytes_per_pixel = (bits == 16 || bits == 24 || bits == 32) ? bits / 8 : 4;
    surf->width = width;
    surf->height = height;
    surf->pitch = int32_t(width * surf->bytes_per_pixel) + s.config.pitch_padding;
    // Memory is filled with a fixed byte pattern rather than zeros.
    surf->memory.assign(size_t(surf->pitch) * height, 0xCD);
    Surface* raw = surf.get();
    s.surfaces.push_back(std::move(surf));
    return raw;
}

int32_t dd_create_surface(DirectDraw* dd, const SurfaceDesc* desc, Surface** out, void*) {
    record("CreateSurface", desc->flags, desc->caps, desc->back_buffer_count);
    // Either the current descriptor size or 108 is accepted.
    if (desc->size != sizeof(SurfaceDesc) && desc->size != 108) return DDERR_GENERIC;
    if (failing(Call::CreateSurface)) return DDERR_GENERIC;
    auto& s = state();
    if (desc->caps & DDSCAPS_PRIMARYSURFACE) {
        bool flipping = (desc->caps & DDSCAPS_FLIP) != 0;
        // A flipping primary needs the back-buffer flag and a count from 1 to max_back_buffers,
        // yet only one back surface is made.
        if (flipping && ((desc->flags & DDSD_BACKBUFFERCOUNT) == 0 || desc->back_buffer_count == 0 ||
                         desc->back_buffer_count > s.config.max_back_buffers))
            return DDERR_GENERIC;
        bool fullscreen = (dd->cooperative & DDSCL_FULLSCREEN) != 0;
        // Fullscreen uses the mode from dd_set_display_mode; otherwise the configured screen size
        // is used.
        uint32_t w = fullscreen ? dd->mode_width : uint32_t(s.config.screen_width);
        uint32_t h = fullscreen ? dd->mode_height : uint32_t(s.config.screen_height);
        Surface* primary = make_surface(w, h);
        primary->primary = true;
        if (flipping) {
            primary->attached = make_surface(w, h);
            primary->attached->back = true;
        }
        *out = primary;
        return 0;
    }
    // An off-screen surface needs both the width and the height flag.
    if ((desc->flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_GENERIC;
    *out = make_surface(desc->width, desc->height);
    return 0;
}

int32_t surface_get_attached(Surface* surface, uint32_t caps, Surface** out) {
    record("GetAttachedSurface", caps);
    // Only a flipping primary has an attachment, and it is handed out only for a back-buffer
    // request.
    if (failing(Call::GetAttachedSurface) || !surface->attached || !(caps & DDSCAPS_BACKBUFFER)) return DDERR_GENERIC;
    *out = surface->attached;
    return 0;
}

int32_t surface_get_pixel_format(Surface*, PixelFormat* format) {
    record("GetPixelFormat");
    // The caller must set size to 32; the configured format overwrites the whole struct, so size
    // is set again.
    if (failing(Call::GetPixelFormat) || format->size != 32) return DDERR_GENERIC;
    *format = state().config.pixel_format;
    format->size = 32;
    return 0;
}

int32_t surface_restore(Surface* surface) {
    record("Restore", surface->primary ? 1 : 0);
    return 0;
}

int32_t surface_lock(Surface* surface, const Rect*, SurfaceDesc* desc, uint32_t flags, void*) {
    record("Lock", flags);
    // A second lock before unlock fails. The rectangle is ignored, and the whole surface is always
    // returned.
    if (failing(Call::Lock) || surface->locked) return DDERR_GENERIC;
    surface->locked = true;
    desc->width = surface->width;
    desc->height = surface->height;
    desc->pitch = surface->pitch;
    desc->surface = surface->memory.data();
    return 0;
}

int32_t surface_unlock(Surface* surface, void*) {
    record("Unlock");
    // Unlock succeeds even on a surface that was not locked.
    surface->locked = false;
    return 0;
}

int32_t surface_flip(Surface* surface, Surface*, uint32_t flags) {
    record("Flip", flags);
    // Flip presents the back buffer without swapping, so the same surface is drawn into every
    // frame.
    if (surface->attached) script::detail::present(surface->attached);
    return 0;
}

int32_t surface_blt(Surface* surface, const Rect* dest, Surface* source, const Rect*, uint32_t flags, void*) {
    record("Blt", dest ? dest->left : 0, dest ? dest->top : 0, flags);
    // Only a blit onto the primary presents, and it presents the whole source regardless of
    // rectangles.
    if (surface->primary && source) script::detail::present(source);
    return 0;
}

uint32_t surface_release(Surface* surface) {
    // Nothing is freed here; the memory lives until reset().
    record("ReleaseSurface", surface->primary ? 1 : 0);
    return 0;
}

}  // namespace platform
