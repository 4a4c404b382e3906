// A header that is accepted names no file outside its package, and can be written and read again.
#include "package/pack_file.h"
#include "packagefiles/header_xml.h"

using namespace partora;

namespace {

class HeaderPackage : public Package {
public:
    explicit HeaderPackage(PackageHeader header)
    {
        // The items are moved out of the header before they are attached, and the group record is
        // rebuilt last, when every item already belongs to this package.
        m_state.items = std::move(header.items);
        for (const auto& item : m_state.items)
            item->AttachToPackage(*this);
        GetGroupRecord()->Rebuild();
    }

private:
    bool PrepareFolder(std::string_view) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PackageHeader header;
    // ReadHeader answers something true when it fails, so a rejected input stops here.
    if (ReadHeader({reinterpret_cast<const char*>(data), size}, header))
        return 0;
    const HeaderPackage package(std::move(header));
    for (const TDFRefModel* component : package.GetItems<TDFRefModel>()) {
        if (!IsPackageFileName(component->secondText) || !IsPackageFileName(component->GetMainFile()))
            std::abort();
    }
    PackageHeader again;
    // The same convention makes a true answer fatal here: a header just written from an accepted
    // package has to be readable.
    if (ReadHeader(WriteHeader(package, PackageCondition::Full), again))
        std::abort();
    return 0;
}
