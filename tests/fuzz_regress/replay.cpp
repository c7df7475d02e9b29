// replay.cpp: runs saved inputs through the xmfuzz target's own check
// (tools/xmfuzz/xmfuzz.cpp: load, walk the tables, render), outside libFuzzer,
// as a regression test: a fixture that once crashed, hung or tripped a check
// fails its ctest case again if the fault comes back. Under the sanitizer
// preset AddressSanitizer sees reads past the input, which is handed over in
// a buffer of exactly its size.
//
//   xmfuzz_replay FILE...    exit 0 when every file played through
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "xmfuzz_replay: cannot read '%s'\n", argv[i]);
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        std::printf("%s: %zu bytes\n", argv[i], bytes.size());
        LLVMFuzzerTestOneInput(exact.get(), bytes.size());
    }
    return 0;
}
