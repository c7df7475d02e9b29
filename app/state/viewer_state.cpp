// viewer_state.cpp: the one ViewerState of the program and the start-up step
// that fills its fixed geometry.
#include "app/state/viewer_state.h"

namespace app {

ViewerState viewer;

void set_fixed_geometry() {
    ViewerState& v = viewer;
    v.ticker_left = layout::ticker_left;
    v.ticker_right = layout::ticker_right;
    v.pane_left = layout::pane_left;
    v.pane_right = layout::pane_right;
    v.pane_top = layout::pane_top;
    v.pane_bottom = layout::pane_bottom;
}

}  // namespace app
