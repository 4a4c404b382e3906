// Reads the input as the descriptor of every kind of component, and as the other small files of a package.
#include "package/component_groups.h"
#include "package/identification.h"
#include "package/image_score_component.h"
#include "package/package.h"
#include "package/performance_component.h"
#include "packagefiles/header_xml.h"

using namespace partora;

namespace {

/// What a component read here belongs to: an image score's descriptor names its part and lists the pages of its
/// index, which it asks of its package. This one is held only in memory, with its two records.
struct MemoryPackage : Package {
    MemoryPackage()
    {
        Add(std::make_unique<TDFIdentificationR>());
        Add(std::make_unique<GroupRecord>());
    }
    bool PrepareFolder(std::string_view) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (const ItemKind kind : {ItemKind::SymbolicScore, ItemKind::ImageScore, ItemKind::OtherScore, ItemKind::Audio,
                                ItemKind::Video, ItemKind::Document, ItemKind::Image}) {
        MemoryPackage package;
        TDFRefModel& component = package.Add(MakeComponent(kind));
        const bool whole = !ReadDescriptor(file, component) && kind != ItemKind::SymbolicScore;
        if (whole && ReadDescriptor(*SaveDescriptor(component), *MakeComponent(kind)))
            std::abort();
    }
    TDFClassificationR record;
    ReadClassificationFile(file, record);
    ParseImageIndex(file);
    ExecKF performance;
    performance.ReadSyncText(file);
    if (performance.slideShow)
        (void)performance.slideShow->SyncText(performance.slideShow->GetAudioFile());
    return 0;
}
