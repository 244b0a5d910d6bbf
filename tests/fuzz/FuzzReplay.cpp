// Replays every kept input of one fuzz target (its corpus folder) through the target's
// LLVMFuzzerTestOneInput, so that what the fuzzer once found stays fixed in every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzReplay, EveryKeptInputRunsClean) {
  namespace fs = std::filesystem;
  const fs::path corpus = ZELVANE_FUZZ_CORPUS;
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    ++count;
  }
  EXPECT_GT(count, 0u) << "no inputs in " << corpus;
  std::cout << "replayed " << count << " inputs from " << corpus << "\n";
}
