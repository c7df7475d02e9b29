// catalogue.h: the conformance modules: tiny XM modules, each a few rows
// that show one FastTracker 2 playback behaviour, grouped by behaviour.
//
//   for (const conform::Entry& e : conform::catalogue())
//       write e.group + "-" + e.name + ".xm" with xmw::xm_write(e.build());
//
// The shared pieces (build.h) give every module the same sound: a looped
// sine of 32 frames (C-4 sounds at 261 Hz), so the pitch measure reads the
// played note directly; a behaviour needing more (an envelope, a long
// unlooped sample, a second sample) adds it to its own module.
#pragma once
#include <string>
#include <vector>

#include "tools/xmwriter/xmwriter.h"

namespace conform {

struct Entry {
    std::string group, name;
    xmw::Module (*build)();
};

const std::vector<Entry>& catalogue();
// The calibration module: one C-4 at full volume in the middle, two seconds.
xmw::Module calibration_module();

// Each group's entries, appended to the list (catalogue_*.cpp).
void add_note_entries(std::vector<Entry>* out);
void add_effect_entries(std::vector<Entry>* out);
void add_envelope_entries(std::vector<Entry>* out);
void add_mixing_entries(std::vector<Entry>* out);
void add_pass_entries(std::vector<Entry>* out);

}  // namespace conform
