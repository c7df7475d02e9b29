// loader.cpp: the 336-byte XM header, the "Exte" test, song_title and xm_load
// (patterns, instruments and their samples into the player's heap).
//
//   source_select(kind, size);   // source.cpp
//   module_load(data);           // 1: `song` holds the header fields and the tables
//
// Two layouts, one set of tables. Version 0x0104 (and any version not named
// below): the patterns, then each instrument with its sample headers and
// their data. Versions 0x0102 and 0x0103: the instruments with their sample
// headers first, then the patterns, then the data of every sample in
// instrument order; 0x0102's pattern header is 8 bytes, its row count one
// byte holding rows - 1.
//
// Every header's stored size is honoured: the module header's size (at 60),
// each pattern's and each instrument's own first field, and the instrument's
// sample header size. Fields past the stored size read as zero and bytes
// past the fields are stepped over, so a tracker's larger or smaller headers
// land on the next structure where it wrote it.
//
// An instrument may hold up to 255 samples (only the count's low byte
// counts); more than 16 are taken only when all their headers are in the
// data, so a hostile count fails the load instead of making 255 empty records.
//
// Every count and size in the file is trusted only as far as memory goes:
// sizes are computed in 64 bits and refused past the heap's limit, reads
// into fresh zeroed buffers (so what lies past the end of the data reads as
// zero bytes), and the order table is scanned no further than its 256
// entries. Everything else is taken as it comes: a truncated module loads
// with the bytes it has.
#include "music/loader.h"

#include <bit>
#include <cstring>

#include "music/bytes.h"
#include "music/magic.h"
#include "music/samples.h"
#include "music/source.h"
#include "music/state.h"
#include "platform/heap.h"

namespace music {

namespace {

static_assert(std::endian::native == std::endian::little, "instrument bytes are kept in the file's byte order");

constexpr uint32_t header_bytes = 336;
constexpr uint32_t header_fields_end = 60 + 276;  // the fields a module header size of 276 covers
constexpr uint32_t instrument_bytes = 208;  // sample_map .. fadeout
constexpr uint32_t instrument_head_bytes = 33;  // size, name, type, sample count, sample header size
constexpr uint32_t pattern_head_bytes = 9;      // 8 in 0x0102
constexpr uint32_t size_field_bytes = 4;
constexpr int32_t empty_pattern_rows = 64;
constexpr uint32_t inline_sample_limit = 16;  // counts above it must fit in the data

enum class Layout { current, older, oldest };  // 0x0104 and others; 0x0103; 0x0102

Layout layout_of(uint16_t version) {
    if (version == 0x0102) return Layout::oldest;
    if (version == 0x0103) return Layout::older;
    return Layout::current;
}

// The header as read, for the title.
uint8_t header[header_bytes];

void* alloc64(uint64_t size) { return size > platform::heap_limit ? nullptr : player_alloc(uint32_t(size)); }

// Reads a structure stored in `stored` bytes whose fields take `fixed`: the
// fields the stored size covers into h (the caller zeroed it, so the others
// read as zero), then steps over any stored bytes past the fields.
void read_fields(uint8_t* h, uint32_t fixed, uint32_t stored) {
    source.read(h, stored < fixed ? stored : fixed);
    if (stored > fixed) source.seek(int64_t(stored) - int64_t(fixed), 1);
}

// The same for a structure whose first field is its own size; returns it.
uint32_t read_sized(uint8_t* h, uint32_t fixed) {
    source.read(h, size_field_bytes);
    const uint32_t stored = le32(h);
    read_fields(h + size_field_bytes, fixed - size_field_bytes,
                stored > size_field_bytes ? stored - size_field_bytes : 0);
    return stored;
}

uint8_t read_byte() {
    uint8_t b = 0;
    source.read(&b, 1);
    return b;
}

// The printable characters of a name field of `size` bytes into out (size + 1
// bytes), zero-filled behind them.
void copy_printable(char* out, const uint8_t* field, int32_t size) {
    int32_t n = 0;
    for (int32_t i = 0; i < size; ++i) {
        const uint8_t c = field[i];
        if (c >= 0x20 && c <= 0x7F) out[n++] = char(c);
    }
    std::memset(out + n, 0, size_t(size + 1 - n));
}

void copy_title() { copy_printable(song_title, header + 17, 20); }

// Unpacks rows x channels cells: a byte with bit 7 set is a mask of the
// fields that follow (note, instrument, volume, effect, parameter), any other
// byte is the note of a plain five-byte cell.
void unpack_cells(Cell* cells, uint64_t count, uint8_t instrument_count) {
    for (uint64_t i = 0; i < count; ++i) {
        Cell& c = cells[i];
        const uint8_t b = read_byte();
        if (b & 0x80) {
            if (b & 0x01) c.note = read_byte();
            if (b & 0x02) c.instrument = read_byte();
            if (b & 0x04) c.volume = read_byte();
            if (b & 0x08) c.effect = read_byte();
            if (b & 0x10) c.parameter = read_byte();
        } else {
            uint8_t rest[4] = {};
            source.read(rest, sizeof rest);
            c.note = b;
            c.instrument = rest[0];
            c.volume = rest[1];
            c.effect = rest[2];
            c.parameter = rest[3];
        }
        if (c.instrument > instrument_count) c.instrument = 0;
    }
}

int32_t load_patterns(uint32_t stored, uint32_t highest, int32_t channels, uint8_t instrument_count, Layout layout) {
    for (uint32_t k = 0; k < stored; ++k) {
        // Header size, packing type (unused), rows, packed size.
        uint8_t h[pattern_head_bytes] = {};
        PatternSlot& slot = song.pattern_table[k];
        if (layout == Layout::oldest) {
            read_sized(h, pattern_head_bytes - 1);
            slot.rows = uint16_t(h[5] + 1);
            slot.packed_size = le16(h + 6);
        } else {
            read_sized(h, pattern_head_bytes);
            slot.rows = le16(h + 5);
            slot.packed_size = le16(h + 7);
        }
        const uint64_t count = uint64_t(slot.rows) * uint64_t(channels);
        if (count == 0) continue;
        slot.cells = static_cast<Cell*>(alloc64(count * sizeof(Cell)));
        if (!slot.cells) return 0;
        if (slot.packed_size == 0) continue;
        unpack_cells(slot.cells, count, instrument_count);
    }
    // Slots named by the order table beyond the stored patterns.
    for (uint32_t k = stored; k <= highest && k < song.pattern_slots; ++k) {
        PatternSlot& slot = song.pattern_table[k];
        slot.rows = empty_pattern_rows;
        slot.packed_size = 0;
        if (channels == 0) continue;
        slot.cells = static_cast<Cell*>(alloc64(uint64_t(empty_pattern_rows) * uint64_t(channels) * sizeof(Cell)));
        if (!slot.cells) return 0;
    }
    return 1;
}

// Bytes from the position to the end of the source (below 0 once reads ran past it).
int64_t bytes_left() { return source_state.size - source.seek(0, 1); }

// The instrument header and its sample headers; the data come later.
int32_t load_instrument_head(Instrument& ins) {
    uint8_t h[instrument_head_bytes + instrument_bytes] = {};
    read_sized(h, sizeof h);
    const uint8_t count = h[27];  // low byte of the sample count
    const uint32_t sample_header_size = le32(h + 29);
    const int64_t left = bytes_left();
    if (count > inline_sample_limit && int64_t(count) * int64_t(sample_header_size) > (left > 0 ? left : 0)) return 0;
    std::memcpy(ins.sample_map, h + instrument_head_bytes, instrument_bytes);
    copy_printable(ins.name, h + 4, 22);
    for (size_t n = std::strlen(ins.name); n > 0 && ins.name[n - 1] == ' ';) ins.name[--n] = 0;
    // Doubled; above 0x7FFF it saturates: doubling in 16 bits would wrap a fast fade to a slow one or none.
    ins.fadeout = ins.fadeout > 0x7FFF ? 0xFFFF : uint16_t(ins.fadeout * 2);
    if (ins.volume_points < 2) ins.volume_type = 0;
    if (ins.panning_points < 2) ins.panning_type = 0;
    if (count == 0) return 1;

    ins.samples = static_cast<SampleRecord**>(alloc64(uint64_t(count) * sizeof(SampleRecord*)));
    if (!ins.samples) return 0;
    ins.sample_count = count;
    for (int32_t i = 0; i < count; ++i) {
        ins.samples[i] = sample_read_head(sample_header_size);
        if (!ins.samples[i]) return 0;
    }
    return 1;
}

int32_t load_instrument_data(const Instrument& ins) {
    for (int32_t i = 0; i < ins.sample_count; ++i)
        if (!sample_read_data(ins.samples[i])) return 0;
    return 1;
}

}  // namespace

int32_t module_load(const void* data) {
    void* handle = source.open(data);
    // A source that delivers nothing leaves a zeroed header, which fails the
    // magic test instead of passing with an earlier module's bytes.
    std::memset(header, 0, sizeof header);
    source.read(header, header_bytes);
    int32_t result = 0;
    if (xm_magic_matches(header, header_bytes)) {
        song = SongState{};
        song.header_size = le32(header + 60);
        // A shorter module header leaves the fields past it at zero.
        const uint64_t fields_end = 60 + uint64_t(song.header_size > size_field_bytes ? song.header_size : size_field_bytes);
        if (fields_end < header_fields_end) std::memset(header + fields_end, 0, header_fields_end - fields_end);
        song.song_length = le16(header + 64);
        song.restart = le16(header + 66);
        song.channels = le16(header + 68);
        song.pattern_slots = le16(header + 70);
        song.instrument_count = le16(header + 72);
        song.flags = le16(header + 74);
        song.default_speed = le16(header + 76);
        song.default_bpm = le16(header + 78);
        std::memcpy(song.order_table, header + 80, sizeof song.order_table);
        result = xm_load();
    }
    source.close(handle);
    return result;
}

int32_t xm_load() {
    copy_title();
    source.seek(60 + int64_t(song.header_size), 0);

    // Pattern slots: the stored ones, and any the order table names beyond them.
    const uint32_t stored = song.pattern_slots;
    const uint32_t scanned = song.song_length < 256 ? song.song_length : 256;
    uint32_t highest = 0;
    for (uint32_t i = 0; i < scanned; ++i)
        if (song.order_table[i] > highest) highest = song.order_table[i];
    uint32_t slots = stored;
    if (scanned > 0 && highest + 1 > slots) slots = highest + 1;
    song.pattern_slots = uint16_t(slots);

    // Only the low byte counts; keep the count of the records that exist.
    const uint8_t instrument_count = uint8_t(song.instrument_count);
    song.instrument_count = instrument_count;
    const uint64_t table_bytes = uint64_t(slots) * sizeof(PatternSlot) + uint64_t(instrument_count) * sizeof(Instrument);
    uint8_t* block = static_cast<uint8_t*>(alloc64(table_bytes));
    if (!block) return 0;
    song.pattern_table = reinterpret_cast<PatternSlot*>(block);
    song.instruments = reinterpret_cast<Instrument*>(block + uint64_t(slots) * sizeof(PatternSlot));

    const uint8_t channel_byte = uint8_t(song.channels);
    song.channels = channel_byte > max_channels ? max_channels : channel_byte;

    const Layout layout = layout_of(le16(header + 58));
    const uint32_t last = scanned > 0 ? highest : 0;
    Instrument* const ins = song.instruments;
    if (layout == Layout::current) {
        if (!load_patterns(stored, last, song.channels, instrument_count, layout)) return 0;
        for (int32_t i = 0; i < instrument_count; ++i)
            if (!load_instrument_head(ins[i]) || !load_instrument_data(ins[i])) return 0;
        return 1;
    }
    for (int32_t i = 0; i < instrument_count; ++i)
        if (!load_instrument_head(ins[i])) return 0;
    if (!load_patterns(stored, last, song.channels, instrument_count, layout)) return 0;
    for (int32_t i = 0; i < instrument_count; ++i)
        if (!load_instrument_data(ins[i])) return 0;
    return 1;
}

}  // namespace music
