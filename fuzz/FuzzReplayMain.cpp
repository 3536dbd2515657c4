// Runs a fuzz target once over every file of the folders and files given, as libFuzzer does with
// -runs=0: the normal build's way to replay the corpora as a test. A crash names the input.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// Supplied by the fuzz target linked with this main, which calls it once per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Path of the input now running, in a fixed buffer so that the signal handler reads it without
// allocating; snprintf truncates longer paths.
char g_current[4096] = "";

// Writes the current path using write alone, then restores the default action and raises the
// signal again so that the process still ends by that signal.
extern "C" void reportInput(int signal)
{
    static constexpr char kPrefix[] = "\nfuzz replay: crashed on input ";
    [[maybe_unused]] auto a = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    [[maybe_unused]] auto b = write(STDERR_FILENO, g_current, std::strlen(g_current));
    [[maybe_unused]] auto c = write(STDERR_FILENO, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::vector<fs::path> inputsOf(const fs::path &argument)
{
    std::vector<fs::path> inputs;
    // A folder gives every regular file below it, a file gives itself, and anything else gives
    // nothing.
    if (fs::is_directory(argument)) {
        for (const auto &entry : fs::recursive_directory_iterator(argument))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    } else if (fs::is_regular_file(argument)) {
        inputs.push_back(argument);
    }
    // Sorting makes the replay order the same on every run.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

int main(int argc, char **argv)
{
    for (const int signal : {SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS})
        std::signal(signal, reportInput);

    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> inputs = inputsOf(argv[i]);
        // An argument that gives no inputs stops the run with status 1.
        if (inputs.empty()) {
            std::fprintf(stderr, "fuzz replay: no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const fs::path &input : inputs) {
            std::ifstream file(input, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            // Recorded before the call, so a crash inside the target reports this file.
            std::snprintf(g_current, sizeof g_current, "%s", input.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    // Nothing was replayed only when no arguments were given, so the usage is printed.
    if (replayed == 0) {
        std::fprintf(stderr, "usage: %s corpus-folder-or-file...\n", argv[0]);
        return 1;
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
