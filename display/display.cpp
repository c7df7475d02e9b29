// display.cpp: opening, presenting and closing the display through the
// platform's window system and DirectDraw-style surfaces, and the window
// procedure that captures the mouse, the activation state and close requests.
#include "display/display.h"

#include <cstddef>

#include "display/display_state.h"
#include "platform/keys.h"
#include "platform/pacing.h"
#include "platform/surfaces.h"
#include "platform/threads.h"
#include "platform/window.h"

namespace display {

using namespace platform;

// The one state every function here shares, reached through ds, including the window procedure
// that dispatch_message calls from inside display_update.
DisplayState display_state;

namespace {
DisplayState& ds = display_state;
// The size field each SurfaceDesc carries; it is set again before every create and lock, since a
// zeroed desc would leave it 0.
constexpr uint32_t desc_size = 108;
}  // namespace

// With ask nonzero, windowed is left alone, for display_open to decide; display_open only asks
// when ask is exactly 1. A null or empty question falls back to the default text.
void display_set_question(uint8_t ask, const char* question, int32_t windowed, uint8_t borderless) {
    ds.ask = ask;
    ds.question = (question && question[0]) ? question : "Fullscreen Mode ?";
    if (!ask) ds.windowed = windowed;
    ds.borderless = borderless;
}

void display_set_close_allowed(uint8_t flag) { ds.close_allowed = flag; }
// Nonzero makes the full-screen flip in display_update wait (DDFLIP_WAIT); zero flips with
// DDFLIP_NOVSYNC.
void display_set_flip_wait(int32_t flag) { ds.flip_wait = flag; }

int32_t display_mouse_x() { return ds.mouse_x; }
int32_t display_mouse_y() { return ds.mouse_y; }
int32_t display_mouse_left() { return ds.mouse_left; }
int32_t display_mouse_right() { return ds.mouse_right; }
// Reset to 0 at the start of each display_update, so it holds only the sum of the wheel messages
// that update dispatched.
int32_t display_mouse_wheel() { return ds.mouse_wheel; }
// Consulted only by WM_NCHITTEST, and only in a borderless window.
void display_set_drag_test(DragTest test) { ds.drag_test = test; }

// Exclusive full screen: depths are tried 32, then 24, then 16 bits, and the first that succeeds
// is kept. The primary is asked for with two back buffers, then one, then alone. Returns 0 at the
// first failure, leaving what was made for close_mode or display_close to release.
static int open_fullscreen(const char* title) {
    WindowClass wc{0, display_window_proc, false, title};
    register_class(&wc);
    set_cursor(nullptr);
    ds.window = create_window(0, title, title, WS_POPUP, 0, 0, 0, 0);
    if (dd_set_cooperative_level(ds.direct_draw, ds.window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) < 0) return 0;
    if (dd_set_display_mode(ds.direct_draw, uint32_t(ds.width), uint32_t(ds.height), 32) < 0 &&
        dd_set_display_mode(ds.direct_draw, uint32_t(ds.width), uint32_t(ds.height), 24) < 0 &&
        dd_set_display_mode(ds.direct_draw, uint32_t(ds.width), uint32_t(ds.height), 16) < 0)
        return 0;

    SurfaceDesc desc{};
    desc.size = desc_size;
    desc.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.back_buffer_count = 2;
    desc.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
    if (dd_create_surface(ds.direct_draw, &desc, &ds.primary, nullptr) < 0) {
        desc.back_buffer_count = 1;
        if (dd_create_surface(ds.direct_draw, &desc, &ds.primary, nullptr) < 0) {
            SurfaceDesc lone{};
            lone.size = desc_size;
            lone.flags = DDSD_CAPS;
            lone.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
            if (dd_create_surface(ds.direct_draw, &lone, &ds.primary, nullptr) < 0) return 0;
        }
    }
    // Frames are drawn into the attached back buffer and shown by surface_flip; without one the
    // mode fails.
    if (surface_get_attached(ds.primary, DDSCAPS_BACKBUFFER, &ds.drawing_surface) < 0) return 0;
    return 1;
}

// Windowed: the window is centred using the size adjust_window_rect gives for the framed style,
// e.g. a 1920-pixel screen and a 656-pixel outer width give x = (1920 - 656) >> 1 = 632.
static int open_window(const char* title) {
    WindowClass wc{CS_HREDRAW | CS_VREDRAW, display_window_proc, true, title};
    register_class(&wc);
    Rect r{0, 0, ds.width, ds.height};
    adjust_window_rect(&r, WS_OVERLAPPEDWINDOW, 0);
    int outer_w = r.right - r.left;
    int outer_h = r.bottom - r.top;
    int x = (get_system_metrics(SM_CXSCREEN) - outer_w) >> 1;
    int y = (get_system_metrics(SM_CYSCREEN) - outer_h) >> 1;
    if (!ds.borderless) {
        ds.window = create_window(0, title, title, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, outer_w, outer_h);
    } else {
        // A pop-up has no frame, so its size is the client size. Taking two
        // dialog frames and a caption off the framed size would leave more
        // wherever the sizing frame is wider than a dialog frame (on Windows
        // it always is), and every frame would then be stretched.
        outer_w = ds.width;
        outer_h = ds.height;
        ds.window = create_window(0, title, title, WS_POPUP | WS_VISIBLE, x, y, outer_w, outer_h);
    }
    show_window(ds.window, SW_SHOWNORMAL);
    // Normal cooperative level: frames go to an offscreen surface of the display's size, then are
    // blitted to the screen's primary surface. The clipper bound to the window keeps that blit
    // within the window's visible parts.
    if (dd_set_cooperative_level(ds.direct_draw, ds.window, DDSCL_NORMAL) < 0) return 0;

    SurfaceDesc desc{};
    desc.size = desc_size;
    desc.flags = DDSD_CAPS;
    desc.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
    if (dd_create_surface(ds.direct_draw, &desc, &ds.primary, nullptr) < 0) return 0;
    desc.flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.caps = DDSCAPS_OFFSCREENPLAIN;
    desc.width = uint32_t(ds.width);
    desc.height = uint32_t(ds.height);
    if (dd_create_surface(ds.direct_draw, &desc, &ds.offscreen, nullptr) < 0) return 0;
    if (dd_create_clipper(ds.direct_draw, 0, &ds.clipper, nullptr) < 0) return 0;
    if (clipper_set_hwnd(ds.clipper, 0, ds.window) < 0) return 0;
    if (surface_set_clipper(ds.primary, ds.clipper) < 0) return 0;
    ds.drawing_surface = ds.offscreen;
    return 1;
}

// The window or the full screen, as `windowed` says, and the converter for
// the pixel format it shows.
static int open_mode() {
    // ds.windowed decides; the converter is chosen afterwards because the pixel format is only
    // known once the primary exists.
    if (ds.windowed == 0) {
        if (!open_fullscreen(ds.title)) return 0;
    } else {
        if (!open_window(ds.title)) return 0;
    }

    PixelFormat pf{};
    pf.size = 32;
    if (surface_get_pixel_format(ds.primary, &pf) < 0) return 0;
    // Only RGB formats matching one of the eight converter masks open; a 16-bit mode with any
    // other masks leaves converter null and fails here.
    if (!(pf.flags & DDPF_RGB)) return 0;
    ds.converter = pick_row_converter(pf.rgb_bit_count, pf.r_mask, pf.g_mask, pf.b_mask);
    if (!ds.converter) return 0;
    return 1;
}

// Undoes open_mode: the surfaces, the display mode and the window go; the
// DirectDraw object stays.
static void close_mode() {
    // Each pointer is nulled after release, so running this after a partly failed open_mode
    // releases only what was made.
    if (ds.offscreen) {
        surface_release(ds.offscreen);
        ds.offscreen = nullptr;
    }
    if (ds.primary) {
        surface_release(ds.primary);
        ds.primary = nullptr;
    }
    ds.drawing_surface = nullptr;
    dd_restore_display_mode(ds.direct_draw);
    // The cooperative level goes back to normal before the window it names is destroyed.
    dd_set_cooperative_level(ds.direct_draw, ds.window, DDSCL_NORMAL);
    if (ds.window) {
        destroy_window(ds.window);
        ds.window = nullptr;
    }
}

// Closes the current mode and opens the other. If that fails, the partial state is closed,
// windowed flipped back and the previous mode reopened, whose result is not checked; 0 is returned
// either way. Returns 0 at once when DirectDraw was never created.
int32_t display_switch_mode() {
    if (!ds.direct_draw) return 0;
    close_mode();
    ds.windowed = ds.windowed ? 0 : 1;
    if (open_mode()) return 1;
    close_mode();
    ds.windowed = ds.windowed ? 0 : 1;
    open_mode();
    return 0;
}

// Loads ddraw.dll and creates the DirectDraw object, asks the question if ask is 1 (No means
// windowed), then opens the mode. On any failure 0 is returned with what was made left for
// display_close.
int32_t display_open(const char* title, int32_t width, int32_t height) {
    ds.title = title;
    ds.width = width;
    ds.height = height;
    ds.library = load_library("ddraw.dll");
    if (!ds.library) return 0;
    auto create = reinterpret_cast<DirectDrawCreateFn>(get_proc_address(ds.library, "DirectDrawCreate"));
    if (!create) return 0;
    if (create(nullptr, &ds.direct_draw, nullptr) < 0) return 0;

    if (ds.ask == 1) {
        int answer = message_box(nullptr, ds.question, title, MB_YESNO | MB_ICONQUESTION);
        ds.windowed = answer == IDNO ? 1 : 0;
    }
    if (!open_mode()) return 0;
    // Turned off only on success; display_close turns it back on.
    system_parameters_info(SPI_SETSCREENSAVEACTIVE, 0, nullptr, 0);
    return 1;
}

void display_blit_window() {
    if (!ds.primary || !ds.offscreen) return;
    Rect client{};
    get_client_rect(ds.window, &client);
    Point origin{0, 0};
    client_to_screen(ds.window, &origin);
    // The client rectangle starts at 0,0, so adding the client's screen origin gives its screen
    // position, which the whole-screen primary needs; the whole width×height offscreen is blitted
    // there.
    Rect dest{client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
    Rect source{0, 0, ds.width, ds.height};
    surface_blt(ds.primary, &dest, ds.offscreen, &source, DDBLT_WAIT, nullptr);
}

int32_t display_update(const uint32_t* pixels) {
    Message msg;
    ds.mouse_wheel = 0;
    // Messages first, so the window procedure has updated the mouse, active and switch_pending
    // before this frame uses them.
    while (peek_message(&msg, ds.window, 0, 0, PM_REMOVE)) {
        translate_message(&msg);
        dispatch_message(&msg);
    }
    if (ds.switch_pending) {
        ds.switch_pending = 0;
        // Carried out here rather than in the window procedure, where close_mode would destroy the
        // window whose message is being handled.
        display_switch_mode();
    }
    // An inactive application draws nothing but still keeps the frame pace below.
    if (ds.active != 0) {
        // Restored every frame before the lock, so surfaces lost while away are usable again.
        surface_restore(ds.primary);
        if (ds.windowed) surface_restore(ds.offscreen);
        SurfaceDesc desc{};
        desc.size = desc_size;
        if (surface_lock(ds.drawing_surface, nullptr, &desc, DDLOCK_WAIT, nullptr) < 0) {
            // A lost frame keeps the beat too, or the loop would run unchecked
            // while the surface stays lost.
            pace_frame();
            return 0;
        }
        uint8_t* memory = static_cast<uint8_t*>(desc.surface);
        // Source rows are width pixels packed end to end; destination rows step by desc.pitch,
        // which may exceed width times the bytes per pixel.
        for (int32_t r = 0; r < ds.height; ++r)
            ds.converter(pixels + size_t(r) * size_t(ds.width), memory + size_t(r) * size_t(desc.pitch), ds.width);
        surface_unlock(ds.drawing_surface, desc.surface);
        if (ds.windowed)
            display_blit_window();
        else
            surface_flip(ds.primary, nullptr, ds.flip_wait ? DDFLIP_WAIT : DDFLIP_NOVSYNC);
        sleep_ms(0);
    }
    if (ds.windowed) sleep_ms(1);
    // Frames keep a steady pace of at most 60 a second, presented or not, so
    // that every per-frame motion runs at the same speed on every machine.
    pace_frame();
    return 1;
}

void display_close() {
    // Only windowed mode creates an offscreen surface; in full screen drawing_surface is the back
    // buffer owned by the primary, so it is only nulled.
    if (ds.windowed && ds.offscreen) {
        surface_release(ds.offscreen);
        ds.offscreen = nullptr;
    }
    if (ds.primary) {
        surface_release(ds.primary);
        ds.primary = nullptr;
        ds.drawing_surface = nullptr;
    }
    if (ds.direct_draw) {
        dd_restore_display_mode(ds.direct_draw);
        dd_set_cooperative_level(ds.direct_draw, ds.window, DDSCL_NORMAL);
        dd_release(ds.direct_draw);
        ds.direct_draw = nullptr;
    }
    if (ds.window) {
        destroy_window(ds.window);
        ds.window = nullptr;
    }
    if (ds.library) {
        free_library(ds.library);
        ds.library = nullptr;
    }
    // Runs on every call, even when nothing was open; the other steps do nothing once their
    // pointers are null.
    system_parameters_info(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0);
}

intptr_t display_window_proc(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
        case WM_PAINT:
            // Repaints from the offscreen copy; before the primary exists (messages sent while the
            // window is created) nothing is blitted.
            if (ds.primary) display_blit_window();
            return def_window_proc(window, message, wparam, lparam);
        case WM_CLOSE:
            // Returning 0 without the default procedure ignores the close request when closing is
            // not allowed.
            if (ds.close_allowed) {
                display_close();
                exit_process(0);
            }
            return 0;
        case WM_ACTIVATEAPP:
            // Nonzero when the application is activated, zero when it loses activation;
            // display_update draws only while nonzero.
            ds.active = int32_t(wparam);
            return 0;
        case WM_KEYDOWN:
            // Escape, by its 8-bit key code, closes only when closing is allowed.
            if ((wparam & 0xFF) == 27 && ds.close_allowed) {
                display_close();
                exit_process(0);
            }
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Enter, with the repeat bit excluded so a held key switches once; only a flag is
            // set, for display_update to act on.
            if ((wparam & 0xFF) == uintptr_t(VK_RETURN) && (uint32_t(lparam) & KF_ALT_DOWN) &&
                !(uint32_t(lparam) & KF_REPEAT)) {
                ds.switch_pending = 1;
                return 0;
            }
            return def_window_proc(window, message, wparam, lparam);
        case WM_SYSCHAR:
            // Alt+Enter's character: taken, or the default procedure would beep.
            if ((wparam & 0xFF) == '\r' && (uint32_t(lparam) & KF_ALT_DOWN)) return 0;
            return def_window_proc(window, message, wparam, lparam);
        // The wheel delta is the signed high word of wparam, summed over the frame.
        case WM_MOUSEWHEEL: ds.mouse_wheel += int16_t(uint16_t(wparam >> 16)); return 0;
        case WM_NCHITTEST:
            // The borderless window's grip: the frame pixels the drag test names.
            if (ds.windowed && ds.borderless && ds.drag_test) {
                Point origin{0, 0};
                client_to_screen(window, &origin);
                // The hit test's coordinates are signed screen words (negative left of or above
                // the primary monitor), made client-relative by subtracting the client's screen
                // origin.
                const int32_t x = int16_t(uint32_t(lparam) & 0xFFFF) - origin.x;
                const int32_t y = int16_t((uint32_t(lparam) >> 16) & 0xFFFF) - origin.y;
                // HTCAPTION lets the system drag the window by the pixels the test names; points
                // outside the client area go to the default procedure.
                if (x >= 0 && y >= 0 && x < ds.width && y < ds.height && ds.drag_test(x, y)) return HTCAPTION;
            }
            return def_window_proc(window, message, wparam, lparam);
        case WM_NCLBUTTONDBLCLK:
            // A double click on the grip would maximise the window: the
            // cover is only for moving it.
            if (wparam == uintptr_t(HTCAPTION)) return 0;
            return def_window_proc(window, message, wparam, lparam);
        case WM_MOUSEMOVE:
            // Client coordinates from lparam's two words, taken unsigned, unlike the hit test's
            // signed ones.
            ds.mouse_x = int32_t(uint32_t(lparam) & 0xFFFF);
            ds.mouse_y = int32_t((uint32_t(lparam) >> 16) & 0xFFFF);
            return 0;
        case WM_LBUTTONDOWN: ds.mouse_left = 1; return 0;
        case WM_LBUTTONUP: ds.mouse_left = 0; return 0;
        case WM_RBUTTONDOWN: ds.mouse_right = 1; return 0;
        case WM_RBUTTONUP: ds.mouse_right = 0; return 0;
        default: return def_window_proc(window, message, wparam, lparam);
    }
}

}  // namespace display
