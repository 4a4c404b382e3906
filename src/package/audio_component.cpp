#include "package/audio_component.h"

#include "base/external_programs.h"
#include "base/service.h"
#include "base/text.h"
#include "package/component_viewer.h"
#include "package/package.h"

namespace partora {

bool AudioKF::Open()
{
    // The file may have gone since the package was read; the user is then told that it is not available.
    CheckAvailability();
    if (!Prepare("Open"))
        return false;
    return (SuitsPlayer() && Use<ComponentViewer>().PlayAudio(*this, GetComponentFile())) || OpenInOtherProgram("Open");
}

std::unique_ptr<TDFDecryptStream> AudioKF::GetAudioStream() const
{
    return GetCheckedInputStream(&GetOwner(), *this, fileName);
}

std::unique_ptr<TDFDecryptStream> AudioKF::GetAudioStreamByFileName(const Package& package, std::string_view file)
{
    return GetCheckedInputStream(&package, GetAudioComponentByFileName(package, file), file);
}

std::unique_ptr<TDFDecryptStream> AudioKF::GetCheckedInputStream(const Package* package, const AudioKF& component,
                                                                 std::string_view file)
{
    if (!package)
        throw AudioStreamError("Null tdf member in AudioKF::GetCheckedInputStream()!");
    if (package->IsPacked())
        return CheckAudioStream(GetDecryptedAudioStream(*package, component));
    // A file that is missing is said so here, rather than handed on as a stream that reads nothing.
    return CheckAudioStream(package->OpenFile(component, GetFileNamePart(file)));
}

std::unique_ptr<TDFDecryptStream> AudioKF::GetDecryptedAudioStream(const Package& package, const AudioKF& component)
{
    const ComponentGroup* group = package.GetGroupRecord()->FindComponentGroup(component.GetComponentId());
    if (!group)
        throw AudioStreamError("Null macro object in AudioKF::GetDecryptedAudioStream()!");
    return package.OpenEntryStream(group->packName, component.fileName);
}

std::unique_ptr<TDFDecryptStream> AudioKF::CheckAudioStream(std::unique_ptr<TDFDecryptStream> stream)
{
    if (!stream)
        throw AudioStreamError("No stream found in AudioKF::CheckAudioStream()!");
    return stream;
}

AudioKF& AudioKF::GetAudioComponentByFileName(const Package& package, std::string_view file)
{
    ExtKF* audio = package.FindComponentByFile(kKind, GetFileNamePart(file));
    if (!audio)
        throw AudioStreamError("Audio component not found in AudioKF::GetAudioComponentByFileName()!");
    return static_cast<AudioKF&>(*audio);
}

bool AudioKF::ProbeAudioStream() const
{
    if (!GetOwner().IsPacked())
        return true;
    const ComponentGroup* group = GetOwner().GetGroupRecord()->FindComponentGroup(GetComponentId());
    if (group)
        GetOwner().OpenEntryStream(group->packName, fileName);
    return group != nullptr;
}

bool AudioKF::HasExtension(std::string_view text) const
{
    return ToLower(fileName).find(text) != std::string::npos;
}

bool AudioKF::Edit()
{
    CheckAvailability();
    return OpenInOtherProgram("Edit");
}

bool AudioKF::SuitsPlayer() const
{
    return EndsWithNoCase(fileName, "mp3") || EndsWithNoCase(fileName, "wav") || EndsWithNoCase(fileName, "mid");
}

}  // namespace partora
