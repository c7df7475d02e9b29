// pass.h: the music programs' pass rule: the player's own (music/pass.h), at
// the programs' fixed rate of 44,100 frames a second.
//
//   cli::PassLimits limits{1, 0};               // one pass
//   cli::PassPlan plan;
//   if (!cli::pass_plan(bytes, size, 1, limits, &plan)) fail;   // kinds as player_start
//   render plan.frames frames
#pragma once
#include <cstdint>

#include "music/format.h"
#include "music/pass.h"

namespace cli {

constexpr int64_t frames_per_second = music::output_rate;
constexpr int64_t hard_limit_frames = music::hard_limit_seconds * frames_per_second;

using music::pass_plan;
using music::pass_walk_after;
using music::pass_walk_before;
using music::pass_walk_start;
using music::PassLimits;
using music::PassPlan;
using music::PassWalk;

}  // namespace cli
