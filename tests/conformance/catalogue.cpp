// catalogue.cpp: the whole list, group by group, and the calibration module.
#include "tests/conformance/catalogue.h"

#include "tests/conformance/build.h"

namespace conform {

const std::vector<Entry>& catalogue() {
    static const std::vector<Entry> list = [] {
        std::vector<Entry> out;
        add_note_entries(&out);
        add_effect_entries(&out);
        add_envelope_entries(&out);
        add_mixing_entries(&out);
        add_pass_entries(&out);
        return out;
    }();
    return list;
}

xmw::Module calibration_module() {
    xmw::Module m = song(1, 16);
    put(m, 0, 0, {C4, 1, 0, 0, 0});
    return m;
}

}  // namespace conform
