/*
 * Ties a component to its files: where they lie, whether the main one is there, and how it is
 * opened. A component has to be attached to its package first, since the later steps ask the owner
 * for paths and loading. Opening runs from the availability check through `Prepare`, which has a
 * pending descriptor loaded, to `ProvideFile` and then an outside program. The free functions at
 * the end make and split the file names that descriptors and packs use.
 */
#include "package/component.h"

#include "base/external_programs.h"
#include "base/prompts.h"
#include "base/text.h"
#include "package/package.h"

#include <algorithm>

namespace partora {
namespace {

/// The sort of program that opens a component's file outside, by the component's kind.
ProgramSlot ProgramFor(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Audio: return ProgramSlot::AudioPlayer;
    case ItemKind::Image: return ProgramSlot::ImageWatermarker;
    case ItemKind::Document: return ProgramSlot::TextEditor;
    default: return ProgramSlot::VideoPlayer;
    }
}

}  // namespace

TDFRefModel::TDFRefModel(ItemKind kind, std::string itemName, std::string descriptorName)
    : TDFTreeItemData(kind, std::move(itemName))
{
    secondText = std::move(descriptorName);
}

void TDFRefModel::AttachToPackage(Package& package)
{
    TDFTreeItemData::AttachToPackage(package);
    m_scoreId = m_identification.objectId = package.GetObjectId();
}

bool TDFRefModel::CheckAvailability()
{
    // The answer is stored as well as returned: `Prepare` later goes by `available` and does not
    // look for the file again.
    return available = GetOwner().LocateFile(*this, GetMainFile());
}

bool TDFRefModel::UnpackItem()
{
    if (!GetOwner().IsPacked())
        return true;
    // Stops at the first file that cannot be provided, so after a false answer the files behind it
    // have not been asked for.
    return std::ranges::all_of(GetFiles(),
                               [&](const std::string& name) { return !GetOwner().ProvideFile(*this, name).empty(); });
}

std::vector<std::string> TDFRefModel::GetFiles() const
{
    return {secondText};
}

Path TDFRefModel::GetComponentFile() const
{
    return GetOwner().ProvideFile(*this, GetMainFile());
}

bool TDFRefModel::Prepare(const std::string& caption)
{
    if (!available) {
        MessageBox("Sorry! the component:\n" + GetName() + "\nis not available.", caption, Icon::Warning);
        return false;
    }
    return GetOwner().LoadComponentIfNeeded(*this);
}

bool TDFRefModel::OpenInOtherProgram(const std::string& caption)
{
    if (!Prepare(caption))
        return false;
    const Path file = GetOwner().ProvideFile(*this, GetMainFile());
    if (!file.empty())
        TdfSettings::OpenWithAssociatedProgram(file, ProgramFor(GetKind()));
    return !file.empty();
}

bool ExtKF::PrepareFile(const std::string& caption)
{
    CheckAvailability();
    return Prepare(caption);
}

bool ExtKF::OpenFileInOtherProgram(const std::string& caption)
{
    CheckAvailability();
    return OpenInOtherProgram(caption);
}

Path ExtKF::GetComponentFile() const
{
    const Package& package = GetOwner();
    if (!package.IsPacked())
        return package.ProvideFile(*this, fileName);

    const std::optional<Path> copy = SafeJoin(package.GetWorkDir(), fileName);
    if (!copy)
        return {};
    // What no group holds is packed with the symbolic score. When it is not there either, the path names a file
    // that whoever opens it finds missing.
    const ComponentGroup* group = package.FindExtractionGroup(*this);
    const auto stream = package.OpenFileIn(*this, fileName, group ? group->packName : kSymbolicPack);
    if (!stream)
        return group ? Path() : *copy;

    // The players read recordings from the pack themselves.
    const std::string path = PathToText(*copy);
    // The search covers the whole path. For a name without a dot, "a.b/song" gives "B/SONG", which
    // matches none of the three extensions.
    const std::size_t dot = path.rfind('.');
    const std::string extension = dot == path.npos ? "" : ToUpper(path.substr(dot + 1));
    if (extension == "WAV" || extension == "MP3" || extension == "MID")
        return *copy;
    return package.ExtractFile(*stream, fileName, *copy);
}

std::vector<std::string> ExtKF::GetFiles() const
{
    // An empty content name is left out, so that `UnpackItem` does not ask for a file without a
    // name.
    return fileName.empty() ? std::vector{secondText} : std::vector{secondText, fileName};
}

std::string DescriptorNameFor(std::string_view fileName, std::string_view extension)
{
    return ReplaceAll(fileName, ".", "-").append(extension);
}

std::string NormaliseSlashes(std::string path)
{
    for (const std::string_view pair : {"//", "\\/", "/\\", "\\\\"}) {
        // One pass can leave a new pair behind: "a///b" becomes "a//b" and then "a/b". Each
        // replacement shortens the text, so the loop ends.
        while (path.find(pair) != path.npos)
            path = ReplaceAll(path, pair, "/");
    }
    return path;
}

std::string BaseNameOf(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    // Without a dot the count is 0 and the result empty, which `PackNameOf` takes as the sign to
    // use the identifier instead.
    return std::string(fileName.substr(0, dot == fileName.npos ? 0 : dot));
}

}  // namespace partora
