// Every entry point called out of turn: before a module is open, after
// qxm_close, after a refused open, with null pointers and values out of
// range. Each refuses as the header says; none crashes (the sanitizer build
// runs this too). qxm_open refuses exactly what xmrender refuses.
#include <gtest/gtest.h>
#include <quillon/xm.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "cli/common/module_file.h"
#include "modules.h"
#include "tools/xmwriter/fixtures.h"

namespace {

// What every call gives with no module open.
void expect_closed(const char* when) {
    SCOPED_TRACE(when);
    short s[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    float f[8] = {};
    EXPECT_EQ(qxm_render(s, 4), 0);
    EXPECT_EQ(s[0], 1) << "nothing written";
    EXPECT_EQ(qxm_render_float(f, 4), 0);
    EXPECT_STREQ(qxm_title(), "");
    EXPECT_STREQ(qxm_instrument_name(1), "");
    EXPECT_EQ(qxm_channels(), 0);
    EXPECT_EQ(qxm_orders(), 0);
    EXPECT_EQ(qxm_instruments(), 0);
    EXPECT_EQ(qxm_pass_seconds(), 0.0);
    int order = 7, row = 7;
    double seconds = 7;
    qxm_position(&order, &row, &seconds);
    EXPECT_EQ(order, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(seconds, 0.0);
    qxm_position(nullptr, nullptr, nullptr);
    EXPECT_EQ(qxm_seek_order(0, 0), 0);
    EXPECT_EQ(qxm_seek_seconds(0.0), 0);
    qxm_mute_channel(0, 1);
    qxm_mute_channel(0, 0);
    qxm_close();
}

TEST(XmCalls, WithNoModuleOpen) {
    EXPECT_GT(std::strlen(qxm_version()), 4u);
    expect_closed("before any open");
    const std::vector<uint8_t> bytes = tests::builtin();
    ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
    qxm_close();
    expect_closed("after qxm_close");
    ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(qxm_open(bytes.data(), 3), 0);
    expect_closed("after a refused open replaced a module");
}

TEST(XmCalls, SettingsOutOfRange) {
    // Rates: 8,000 .. 192,000; a refusal keeps the rate.
    const struct {
        int rate, ok;
    } rates[] = {{8000, 1}, {192000, 1}, {7999, 0}, {192001, 0}, {0, 0}, {-44100, 0}, {INT_MAX, 0}, {44100, 1}};
    for (const auto& r : rates) EXPECT_EQ(qxm_set_rate(r.rate), r.ok) << r.rate;
    for (int v : {INT_MIN, -1, 2, QXM_RULES_FT2}) qxm_set_rules(v);
    for (int v : {INT_MIN, -1, 3, QXM_LINEAR}) qxm_set_interpolation(v);
    for (int v : {INT_MIN, -1, 65, INT_MAX, 64}) qxm_set_volume(v);
    for (int v : {INT_MIN, -1, 0}) qxm_set_passes(v);

    // The settings stand: a render equals the default one.
    const std::vector<uint8_t> bytes = tests::builtin();
    ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
    const std::vector<int16_t> after = tests::render_all(50000);
    qxm_set_volume(-5);  // clamped to 0: silence from the next block
    const std::vector<int16_t> quiet = tests::render_all(5000);
    EXPECT_TRUE(std::all_of(quiet.begin() + 2 * 2000, quiet.end(), [](int16_t v) { return v == 0; }));
    qxm_set_volume(1000);  // clamped to 64
    ASSERT_EQ(qxm_set_rate(48000), 1);
    ASSERT_EQ(qxm_set_rate(44100), 1);  // back: the module starts again
    EXPECT_TRUE(tests::render_all(50000) == after);
    qxm_close();
}

TEST(XmCalls, ValuesOutOfRangeWithAModuleOpen) {
    const std::vector<uint8_t> bytes = tests::builtin();
    ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
    const int orders = qxm_orders(), channels = qxm_channels(), instruments = qxm_instruments();
    ASSERT_GT(orders, 1);
    short s[8];
    EXPECT_EQ(qxm_render(nullptr, 4), 0);
    EXPECT_EQ(qxm_render_float(nullptr, 4), 0);
    EXPECT_EQ(qxm_render(s, 0), 0);
    EXPECT_EQ(qxm_render(s, -4), 0);
    EXPECT_EQ(qxm_render(s, LONG_MIN), 0);
    const struct {
        int order, row;
    } rows[] = {{-1, 0}, {orders, 0}, {INT_MAX, 0}, {INT_MIN, 0}, {0, -1}, {0, 256}, {0, INT_MAX}};
    for (const auto& r : rows) EXPECT_EQ(qxm_seek_order(r.order, r.row), 0) << r.order << ":" << r.row;
    const double inf = std::numeric_limits<double>::infinity();
    for (double t : {-1.0, -0.001, qxm_pass_seconds() + 0.01, 1e300, inf, -inf, std::nan("")})
        EXPECT_EQ(qxm_seek_seconds(t), 0) << t;
    for (int k : {0, -1, instruments + 1, INT_MAX, INT_MIN}) EXPECT_STREQ(qxm_instrument_name(k), "") << k;
    for (int k : {-1, channels, 32, 1000, INT_MIN}) qxm_mute_channel(k, 1);
    qxm_position(nullptr, nullptr, nullptr);
    int order = -1;
    qxm_position(&order, nullptr, nullptr);
    EXPECT_EQ(order, 0) << "refusals leave the song where it was";
    // Nothing was muted: the render is the plain one.
    const std::vector<int16_t> now = tests::render_all(30000);
    ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
    EXPECT_TRUE(tests::render_all(30000) == now);
    qxm_close();
}

// The modules xmrender refuses and those it takes, each given to qxm_open
// (and as a file to qxm_open_file): the same verdict.
TEST(XmCalls, OpenRefusesWhatXmrenderRefuses) {
    const std::vector<uint8_t> good = tests::builtin();
    std::vector<uint8_t> not_xm = good;
    not_xm[0] = 'X';
    xmw::Module huge = tests::tone();
    huge.patterns[0].rows = 256;
    huge.channels = 32;
    huge.instruments[0].samples[0].length_field = 0x7FFFFFF0;  // more sample data than the heap allows
    xmw::Module many = tests::tone();
    many.instrument_count = 255;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"the built-in module", good},
        {"cut to its first half", std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2))},
        {"cut within its header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"the id alone", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
        {"three bytes of the id", std::vector<uint8_t>(good.begin(), good.begin() + 3)},
        {"another first byte", not_xm},
        {"a sample claiming 2 GiB", xmw::xm_write(huge)},
        {"255 instruments claimed", xmw::xm_write(many)},
        {"a resized module", xmw::xm_write(xmw::resized_module())},
        {"an overfull module", xmw::xm_write(xmw::overfull_module())},
    };
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "quillon_xm_interface_open.xm";
    for (const auto& c : cases) {
        qxm_close();  // the check runs on the player's one global state
        cli::ModuleFile m;
        m.bytes = c.bytes;
        std::string error;
        const int expected = cli::module_file_check(c.name, &m, &error);
        EXPECT_EQ(qxm_open(c.bytes.data(), c.bytes.size()), expected) << c.name << ": " << error;
        if (!expected) {
            EXPECT_EQ(qxm_orders() + qxm_channels() + qxm_instruments(), 0) << "no module open after a refusal";
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        EXPECT_EQ(qxm_open_file(path.string().c_str()), expected) << c.name;
    }
    std::filesystem::remove(path);
    // Files that cannot be had.
    const std::string dir = std::filesystem::temp_directory_path().string();
    for (const char* p : {static_cast<const char*>(nullptr), "", "/nonexistent/quillon.xm", dir.c_str(), "/dev/null"}) {
        EXPECT_EQ(qxm_open_file(p), 0) << (p ? p : "null");
        EXPECT_EQ(qxm_channels(), 0);
    }
    EXPECT_EQ(qxm_open(nullptr, 100), 0);
    EXPECT_EQ(qxm_open(good.data(), 0), 0);
    qxm_close();
}

}  // namespace

extern "C" long c_render_rest(const void* data, size_t size, unsigned long* sum);

namespace {

// A C89 program's render from order 1 to the pass's end is the one made here.
TEST(XmCalls, FromC) {
    const std::vector<uint8_t> bytes = tests::builtin();
    unsigned long sum = 0;
    const long frames = c_render_rest(bytes.data(), bytes.size(), &sum);
    qxm_set_passes(1);
    ASSERT_EQ(qxm_open(bytes.data(), bytes.size()), 1);
    ASSERT_EQ(qxm_seek_order(1, 0), 1);
    const std::vector<int16_t> rest = tests::render_all();
    unsigned long expected = 0;
    for (int16_t v : rest) expected += unsigned(v < 0 ? -v : v);
    EXPECT_EQ(frames, long(rest.size() / 2));
    EXPECT_EQ(sum, expected);
    EXPECT_GT(frames, 44100);
    qxm_close();
    qxm_set_passes(0);
}

}  // namespace
