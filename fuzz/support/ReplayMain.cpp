// The fuzz targets as plain programs: every file named on the command line, or found below a
// folder named there, is fed once to LLVMFuzzerTestOneInput. This is how the normal build runs
// each seed corpus, with every crash ever found kept in it, as a test.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path &path)
{
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto &entry : std::filesystem::recursive_directory_iterator(path)) {
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        }
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(path)) {
        inputs.push_back(path);
    }
    return inputs;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    // One input taking longer than this counts as a hang (sanitizer builds are slower).
    const char *limitText = std::getenv("QUILL_FUZZ_SLOW_SECONDS");
    const double slowLimit = limitText ? std::atof(limitText) : 5.0;

    int replayed = 0;
    double slowest = 0;
    std::string slowestName;
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::filesystem::path> inputs = inputsOf(argv[i]);
        if (inputs.empty()) {
            std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[i]);
            return 1;
        }
        for (const auto &input : inputs) {
            std::ifstream stream(input, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            std::fprintf(stderr, "replaying %s\n", input.c_str());
            const auto start = std::chrono::steady_clock::now();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (seconds > slowest) {
                slowest = seconds;
                slowestName = input.string();
            }
            ++replayed;
        }
    }
    std::printf("replayed %d inputs; slowest %.3f s (%s)\n", replayed, slowest, slowestName.c_str());
    if (slowest > slowLimit) {
        std::fprintf(stderr, "%s took over %.1f s: a hang\n", slowestName.c_str(), slowLimit);
        return 1;
    }
    return 0;
}
