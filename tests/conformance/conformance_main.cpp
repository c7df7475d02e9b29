// conformance_main.cpp: renders XM modules with xmrender (FastTracker 2's
// rules) and with openmpt123 (the reference, run as a black box for its
// output only) and compares the two renders (measure.h).
//
//   conformance --xmrender PATH [--openmpt PATH] [--known FILE] [--work DIR] [FOLDER]
//   conformance --xmp PATH [--openmpt PATH] [FOLDER]
//   conformance --write DIR
//
// Without FOLDER it writes the catalogue's modules (catalogue.h) into the
// work folder and checks those; with FOLDER it checks every .xm file there
// (a held-out set, a folder of songs). With --xmp, Debian's xmp program
// (also a black box) renders in xmrender's place, for a figure to set
// beside ours. Prints one line per module that
// disagrees, naming the measures, then "conformance: N of M modules agree".
// Modules named in the known-disagreement file (one name a line, "#"
// comments) are reported but do not fail the run; exit code 0 when every
// other module agrees, 1 when one does not, 2 for a usage error, 77 when
// openmpt123 is not installed (ctest counts that as skipped).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/conformance/catalogue.h"
#include "tools/soundcheck/measure.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program with its output thrown away; true when it exits with 0.
bool run_quiet(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1 /* O_WRONLY */, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    pid_t pid;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

struct Programs {
    std::string xmrender{}, openmpt{}, xmp{};
};

// Both renders of one module; false with *error set.
bool render_both(const Programs& p, const fs::path& module, const fs::path& work, conform::Audio* ours,
                 conform::Audio* ref, std::string* error) {
    const std::string stem = module.stem().string();
    const fs::path our_wav = work / (stem + ".ours.wav");
    const fs::path ref_module = work / (stem + ".ref.xm");
    // openmpt123 writes its render beside the module, so it gets a copy.
    std::error_code ec;
    fs::copy_file(module, ref_module, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *error = "cannot copy the module: " + ec.message();
        return false;
    }
    if (!p.xmp.empty()) {
        if (!run_quiet({p.xmp, "-q", "-i", "linear", "-f", "44100", "-o", our_wav.string(), module.string()})) {
            *error = "xmp failed";
            return false;
        }
    } else if (!run_quiet({p.xmrender, module.string(), our_wav.string(), "--rules", "ft2"})) {
        *error = "xmrender failed";
        return false;
    }
    if (!run_quiet({p.openmpt, "--quiet", "--render", "--samplerate", "44100", "--filter", "2", "--no-float",
                    "--dither", "0", "--force", ref_module.string()})) {
        *error = "openmpt123 failed";
        return false;
    }
    return conform::wav_read(our_wav.string(), ours, error) &&
           conform::wav_read(ref_module.string() + ".wav", ref, error);
}

// How much louder our render is than the reference for the same note.
bool calibrate(const Programs& p, const fs::path& work, double* gain, std::string* error) {
    const fs::path module = work / "calibration.xm";
    if (!write_file(module, xmw::xm_write(conform::calibration_module()))) {
        *error = "cannot write " + module.string();
        return false;
    }
    conform::Audio ours, ref;
    if (!render_both(p, module, work, &ours, &ref, error)) return false;
    const std::vector<double> a = conform::loudness(ours, 2), b = conform::loudness(ref, 2);
    double sa = 0, sb = 0;
    for (size_t i = 2; i + 2 < std::min(a.size(), b.size()); ++i) sa += a[i], sb += b[i];
    if (sa <= 0 || sb <= 0) {
        *error = "the calibration note is silent";
        return false;
    }
    *gain = sa / sb;
    return true;
}

std::set<std::string> read_known(const std::string& path) {
    std::set<std::string> names;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);) {
        line = line.substr(0, line.find('#'));
        const size_t a = line.find_first_not_of(" \t\r"), b = line.find_last_not_of(" \t\r");
        if (a != std::string::npos) names.insert(line.substr(a, b - a + 1));
    }
    return names;
}

const char* const usage =
    "usage: conformance --xmrender PATH [--openmpt PATH] [--known FILE] [--work DIR] [FOLDER]\n"
    "       conformance --xmp PATH [--openmpt PATH] [--work DIR] [FOLDER]\n"
    "       conformance --write DIR\n";

}  // namespace

int main(int argc, char** argv) {
    Programs programs{"", "openmpt123"};
    std::string known_file, folder, work_dir, write_dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--xmrender" && has_value) programs.xmrender = argv[++i];
        else if (a == "--openmpt" && has_value) programs.openmpt = argv[++i];
        else if (a == "--xmp" && has_value) programs.xmp = argv[++i];
        else if (a == "--known" && has_value) known_file = argv[++i];
        else if (a == "--work" && has_value) work_dir = argv[++i];
        else if (a == "--write" && has_value) write_dir = argv[++i];
        else if (a[0] != '-' && folder.empty()) folder = a;
        else {
            std::fputs(usage, stderr);
            return 2;
        }
    }

    std::vector<std::pair<std::string, std::vector<uint8_t>>> modules;
    if (folder.empty())
        for (const conform::Entry& e : conform::catalogue()) modules.push_back({e.group + "-" + e.name, xmw::xm_write(e.build())});
    if (!write_dir.empty()) {
        fs::create_directories(write_dir);
        for (const auto& [name, bytes] : modules)
            if (!write_file(fs::path(write_dir) / (name + ".xm"), bytes)) return 1;
        std::printf("conformance: %zu modules written to %s\n", modules.size(), write_dir.c_str());
        return 0;
    }
    if (programs.xmrender.empty() && programs.xmp.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (!run_quiet({programs.openmpt, "--version"})) {
        std::printf("conformance: %s cannot be run; skipped\n", programs.openmpt.c_str());
        return 77;
    }

    const fs::path work = work_dir.empty() ? fs::temp_directory_path() / ("conformance." + std::to_string(getpid()))
                                           : fs::path(work_dir);
    fs::create_directories(work);
    std::vector<fs::path> paths;
    if (folder.empty()) {
        for (const auto& [name, bytes] : modules) {
            paths.push_back(work / (name + ".xm"));
            if (!write_file(paths.back(), bytes)) {
                std::printf("conformance: cannot write %s\n", paths.back().c_str());
                return 1;
            }
        }
    } else {
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (e.is_regular_file() && ext == ".xm") paths.push_back(e.path());
        }
        std::sort(paths.begin(), paths.end());
    }

    std::string error;
    double gain = 1;
    if (!calibrate(programs, work, &gain, &error)) {
        std::printf("conformance: calibration failed: %s\n", error.c_str());
        return 1;
    }
    const std::set<std::string> known = known_file.empty() ? std::set<std::string>{} : read_known(known_file);
    int agree = 0, unexpected = 0;
    for (const fs::path& path : paths) {
        const std::string name = path.stem().string();
        const bool listed = known.count(name) > 0;
        conform::Audio ours, ref;
        conform::Verdict v;
        if (!render_both(programs, path, work, &ours, &ref, &error)) {
            v.agree = false;
            v.faults = error;
        } else {
            v = conform::compare(ours, ref, gain);
        }
        if (v.agree) {
            ++agree;
            if (listed) std::printf("agrees now (listed as a known disagreement): %s\n", name.c_str());
        } else {
            if (!listed) ++unexpected;
            std::printf("%s %s: %s\n", listed ? "known" : "DISAGREES", name.c_str(), v.faults.c_str());
        }
    }
    if (work_dir.empty()) fs::remove_all(work);
    std::printf("conformance: %d of %zu modules agree (render gain %.3f of the reference's)\n", agree, paths.size(),
                gain);
    if (unexpected) std::printf("conformance: %d disagreements not in the known list\n", unexpected);
    return unexpected ? 1 : 0;
}
