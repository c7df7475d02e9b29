// frame_scene.h: the frame the benchmarks time (frame_bench, web_bench),
// composed by render::draw_frame, the function the viewer's frame loop calls.
// Its inputs are the viewer's own at one moment: page 1 of the built-in issue
// at its top, the pointer hovering over menu row 2 (and the cursor there),
// and the ticker with the first message entering its window, as frame 821
// after start-up shows them. tests/viewer/frame_test.cpp checks that this
// frame and the viewer's are the same pixels.
//
//   frame_scene::start_up();   // once: the renderer's tables
//   frame_scene::compose();    // one frame into render::Framebuffer
#pragma once
#include <cstdint>

#include "render/frame.h"

namespace frame_scene {

// The viewer's frame (after start-up, no key pressed) that the scene is.
constexpr int viewer_frame = 821;
// The pointer, from the second frame on: over menu row 2, not pressed.
constexpr int32_t pointer_x = 700, pointer_y = 25;

void start_up();
// The scene's inputs.
const render::Frame& frame();
// The scene drawn whole (as the first frame, or after redraw_whole_frame).
void compose();
// The scene as the next frames draw it when only the ticker moves (a reader
// reading): the ticker's window `step` pixels on, drawn over the last frame.
void compose_next(int32_t step);

}  // namespace frame_scene
