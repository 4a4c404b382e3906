// Packing and unpacking a recording. The peak of memory should not follow its size.
#include "base/directories.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/talvo_file.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace partora {
namespace {

void PackAndUnpack(benchmark::State& state)
{
    const TemporaryFolder home;
    setenv("XDG_CONFIG_HOME", home.GetPath().c_str(), 1);
    // `FolderFor` is asked only after this, so that the package lies in the temporary folder.
    StoreDirVariable(kScoreDirVariable, home.GetPath());
    TalvoFile package;
    const Path recording = TalvoFile::FolderFor("Long") / "take.wav";
    if (!package.CreateNew("Long") || !WriteFile(recording, ""))
        return state.SkipWithError("cannot make the package");
    const std::int64_t size = state.range(0) << 20;
    // The file grows without a buffer of its size, which would itself raise the peak that is
    // measured.
    std::filesystem::resize_file(recording, size);
    DropFiles(package, {recording});

    for (auto _ : state) {
        if (!package.Pack("Long") || !package.Unpack("Long"))
            return state.SkipWithError("cannot write the package");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_kB"] = static_cast<double>(usage.ru_maxrss);
    // The size counts once for packing and unpacking together.
    state.SetBytesProcessed(state.iterations() * size);
}

// The small size has to run first: the peak belongs to the whole process, and after 1024 MB it
// could not show what 1 MB needs.
BENCHMARK(PackAndUnpack)->ArgName("MB")->Arg(1)->Arg(1024)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace partora

BENCHMARK_MAIN();
