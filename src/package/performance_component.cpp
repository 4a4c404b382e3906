#include "package/performance_component.h"

#include "base/prompts.h"
#include "package/component_viewer.h"
#include "package/package.h"

namespace partora {

const std::string& ExecKF::GetAudioFile() const
{
    return slideShow && !slideShow->audioFile.empty() ? slideShow->audioFile : fileName;
}

bool ExecKF::Open()
{
    if (!GetOwner().LoadComponentIfNeeded(*this))
        return false;
    if (!IsSlideShow())
        Use<ComponentViewer>().ExecuteScore(*this);
    else if (PrepareForExecution())
        Use<ComponentViewer>().PlaySlideShow(*this);
    else
        MessageBox("Failed the initialization of " + name);
    return true;
}

void ExecKF::UpdateLink(const ComponentId& oldId, const ComponentId& newId)
{
    if (slideShow)
        slideShow->RelinkSlides(oldId, newId);
}

void ExecKF::ReadSync(std::string_view file)
{
    const SyncHeader header = SyncHeader::Parse(file);
    fileName = header.audioFile;
    scoreKind = header.kind == "sym" ? SyncedScore::Symbolic : SyncedScore::Image;
    slideShow.reset();
    if (header.kind == SlideShow::kSyncKind)
        slideShow.emplace().ReadSync(file);
}

void ExecKF::ResolveSlides()
{
    if (!slideShow)
        return;
    for (Slide& slide : slideShow->slides) {
        ComponentId ours = slide.componentId;
        if (!GetOwner().FindComponentById(ours))
            ours.publisher = GetOwner().GetObjectId().publisher;
        if (const TDFRefModel* image = GetOwner().FindComponentById(ours)) {
            slide.componentId = ours;
            slide.file = image->GetMainFile();
            slide.label = "File: " + image->name;
        }
    }
}

bool ExecKF::PrepareForExecution()
{
    Package& package = GetOwner();
    if (!package.LoadComponentIfNeeded(*this))
        return false;
    if (!package.IsPacked() && !package.IsRemote())
        return true;

    if (slideShow) {
        for (const Slide& slide : slideShow->slides) {
            const TDFRefModel* image = package.FindComponentById(slide.componentId);
            if (!image || image->GetComponentFile().empty())
                return false;
        }
    }
    // A score may have been timed against the metronome alone.
    const ExtKF* audio = package.FindComponentByFile(ItemKind::Audio, GetAudioFile());
    const bool canSound = audio ? package.OpenFile(*audio, audio->fileName) != nullptr : !slideShow;
    return canSound && !GetComponentFile().empty();
}

}  // namespace partora
