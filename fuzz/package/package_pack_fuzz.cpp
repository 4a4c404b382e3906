// Every entry of a pack that is accepted has a name inside the package, and can be read and sought in.
#include "package/pack_file.h"

using namespace partora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TemporaryFolder folder;
    const Path pack = folder / "input.tmo";
    std::ofstream(pack, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    for (const PackEntry& entry : ReadPackDirectory(pack).value_or(std::vector<PackEntry>())) {
        if (!SafeJoin(folder.GetPath(), entry.name))
            std::abort();
        const auto stream = TDFDecryptStream::Open(pack, entry.data);
        stream->Seek(stream->GetSize() / 2);
        stream->ReadAll();
    }
    return 0;
}
