/*
 * Hands out the desktop program's implementations of the interfaces that the editor, printing,
 * links, MIDI and dialogs ask for. The classes here are thin adapters: a call comes in through an
 * interface and goes on to the main frame, its tree, viewer or media canvas, or to the package.
 * Serving ties an adapter's registration to its lifetime, and Providers holds the adapters as
 * fields. Creating Services therefore registers them in the order of those fields, and destroying
 * it withdraws them in reverse. The frame is held by reference and has to outlive Services.
 */
#include "app/services.h"

#include "analysis/ui/analysis_menu.h"
#include "analysis/ui/result_window.h"
#include "app/main_frame.h"
#include "base/external_programs.h"
#include "dialogs/records/record_dialogs.h"
#include "dialogs/toolkit_dialogs.h"
#include "editor/editor_services.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"
#include "media/audio_sync_frame.h"
#include "media/image/image.h"
#include "media/image_sequence_dlg.h"
#include "media/recording_sounds.h"
#include "midi/midi_error.h"
#include "midi/playback/midi_output.h"
#include "midi/score_midi.h"
#include "midi/ui/midi_orch_dlg.h"
#include "package/image_score_component.h"
#include "packagefiles/score/image_pages.h"
#include "packagefiles/score/symbolic_score.h"
#include "print/print_pages.h"
#include "textformat/score_text.h"

namespace partora {
namespace {

/// Serves the interface for as long as it lives.
template <class Interface, class Base = Interface>
class Serving : public Base {
    // Built after Base but before the derived class's own fields, so a field such as m_frame is
    // not yet set when the interface is registered. Nothing may call through the interface until
    // the whole object is built.
    Provide<Interface> m_provided{*this};
};

class TreeUpdater : public Serving<PackageObserver> {
public:
    explicit TreeUpdater(TDFFrame& frame) : m_frame(frame) {}

    void OnItemAdded(TDFTreeItemData& item) override { m_frame.GetTree().AppendComponentItem(item); }
    void OnItemsReordered() override { m_frame.GetTree().RequestRefill(); }
    void SetItemBold(TDFTreeItemData& item, bool bold) override { m_frame.GetTree().SetItemBold(&item, bold); }
    void OnPackageClosing() override { m_frame.CloseContentWindows(); }

    // Only the viewer learns which item goes; the tree and the views are renewed as a whole after
    // it.
    void OnItemRemoving(TDFTreeItemData& item) override
    {
        m_frame.GetViewer().OnItemRemoving(item);
        m_frame.GetTree().RequestRefill();
        Views().RefreshAll();
    }

private:
    TDFFrame& m_frame;
};

class EditorSurroundings : public Serving<EditorHost> {
public:
    explicit EditorSurroundings(TDFFrame& frame) : m_frame(frame) {}

    bool MediaViewOn() const override { return m_frame.GetViewer().IsMediaViewOn(); }
    void Undock() override { m_frame.GetMediaCanvas().Undock(); }
    void EnableResizeGrip(bool enabled) override { m_frame.SetMediaViewResizable(enabled); }
    void ShowCounter(int value) override { m_frame.GetMediaCanvas().ShowCounter(std::to_string(value)); }
    void SavePackage() override { m_frame.SavePackage(); }
    void OpenScore(int part, int measure) override { m_frame.GetViewer().OpenScoreAt(part, measure); }
    void OpenImageScore(int part, int measure) override { m_frame.GetViewer().OpenImageScoreAt(part, measure); }
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no argument, and hides the free function.
    void PrintPages() override { partora::PrintPages(CurPartitura()); }
    void ShowHelpContents() override { m_frame.ShowHelpContents(); }

    // The cast is not checked at run time, so the editor may pass nothing but a wxVORozodFrame
    // here.
    void Dock(wxFrame& frame) override { m_frame.GetMediaCanvas().Dock(static_cast<wxVORozodFrame&>(frame)); }

    std::unique_ptr<FrameMenu> MakeAnalysisMenu(wxVORozodFrame& frame, Package* package, Partitura& score,
                                                int part) override
    {
        return std::make_unique<analysis::AnalysisMenu>(frame, package, score, part);
    }

    // The kind of score is read from the current window at the moment of the call, not from the
    // frame passed in.
    void OpenSynchroniser(wxFrame& frame, AudioKF& recording, int measures) override
    {
        AudioSyncFrame::OpenForScore(&frame, recording, measures,
                                     CurWindow().GetImageScore() ? SyncedScore::Image : SyncedScore::Symbolic);
    }

private:
    TDFFrame& m_frame;
};

class PackageOfScore : public Serving<ScorePackage, EditorPackage> {
public:
    explicit PackageOfScore(TDFFrame& frame) : m_frame(frame) {}

    void NotifyPartShown(int place, bool shown) override
    {
        if (shown)
            m_frame.GetTree().MarkPartShown(place);
        else
            m_frame.GetTree().MarkPartHidden(place);
    }

    // A component with that file name, in any case of letters, wins over a file that merely lies
    // in the folder. Without one, an unpacked package gives the name joined to its folder. The
    // path is empty if the package is packed or the join yields nothing, so callers have to expect
    // an empty path.
    PackageFile FindPicture(const std::string& name) override
    {
        const Package& package = m_frame.GetPackage();
        const ExtKF* image = package.FindComponentByFile(ItemKind::Image, name, NameMatch::AnyCase);
        if (image)
            return {image->GetComponentFile(), package.IsPacked()};
        return {package.IsPacked() ? Path() : SafeJoin(package.GetFolder(), name).value_or(Path())};
    }

    ImageIndex FindImageIndex(const std::string& indexName) override
    {
        return partora::FindImageIndex(m_frame.GetPackage(), indexName);
    }

    std::optional<Picture> ReadPicture(const Path& file, int width, int height) override
    {
        return partora::ReadPicture(file, width, height);
    }

private:
    TDFFrame& m_frame;
};

class PackageOfPrinting : public Serving<PrintHost> {
public:
    explicit PackageOfPrinting(Package& package) : m_package(package) {}

    // Without a symbolic score for the part, the code comes back as constructed. An empty
    // distributor is widened to blanks of the fixed width; SetWatermarkCode trims them off again,
    // so the blanks are never stored.
    WatermarkCode GetWatermarkCode(int part) override
    {
        WatermarkCode code;
        if (const SymKFMainScore* score = m_package.GetSymbolicScore(part)) {
            const std::string& distributor = m_package.GetIdentification()->localDistributorId;
            code.SetPublisher(score->GetComponentId().publisher);
            code.SetKind(score->GetComponentId().kind);
            code.SetNumber(score->GetComponentId().number);
            code.SetDistributor(distributor.empty() ? std::string(WatermarkCode::kDistributorWidth, ' ') : distributor);
            // The stored type is a number; any but 0 hides the code in the angles of the lines.
            code.SetType(static_cast<WatermarkCode::Type>(LeadingInt(score->GetWatermark().algorithm)));
        }
        return code;
    }

    // Does nothing for a part without a symbolic score, a package that cannot be written, or a
    // code equal to the stored one. The last test keeps an unchanged code from marking the package
    // as modified.
    void SetWatermarkCode(int part, const WatermarkCode& code) override
    {
        SymKFMainScore* score = m_package.GetSymbolicScore(part);
        if (!score || !m_package.IsWritable() || TextOf(code) == TextOf(GetWatermarkCode(part)))
            return;
        m_package.GetIdentification()->localDistributorId = Trim(code.GetDistributor());
        // Taken before the change, because only the type is replaced: the mark's code and
        // parameter are handed back as they were.
        const WatermarkInfo mark = score->GetWatermark();
        score->SetWatermark(mark.code, Format("%d", code.GetType()), mark.parameter);
        // The three parts form the new component id. If it is invalid or already found in the
        // package, the score keeps its id, though the distributor and the type are stored all the
        // same.
        const ComponentId id(code.GetPublisher() + code.GetKind() + code.GetNumber());
        if (id.IsValid() && !m_package.FindComponentById(id))
            m_package.ChangeComponentId(*score, id);
        m_package.SetModified();
    }

    bool RunPrintDialog(PrintJobSettings& settings, WatermarkCode& code) override
    {
        return ShowPrintingDialog(settings, code, !m_package.IsPacked());
    }

    std::optional<std::string> ReadFontFile(const std::string& name) override { return m_package.ReadFontFile(name); }

private:
    // One string of all five parts, so that two codes can be compared at once.
    static std::string TextOf(const WatermarkCode& code)
    {
        return code.GetPublisher() + code.GetKind() + code.GetNumber() + code.GetDistributor() +
               Format("%d", code.GetType());
    }

    Package& m_package;
};

class Links : public Serving<LinkOpener> {
public:
    explicit Links(TDFFrame& frame) : m_frame(frame) {}

    // Opening waits until the current event is done. The position is worked out now, since the
    // measure is only a reference and may be gone by then; the frame is captured itself, so the
    // deferred call does not need this object.
    void OpenImageScore(int part, const Battuta& measure) override
    {
        m_frame.CallAfter([&frame = m_frame, part, position = measure.Position()] {
            frame.GetViewer().OpenImageScoreAt(part, position);
        });
    }

    /// It opens once the click is over, since it may take the score's place in the media view.
    bool OpenComponent(const std::string& id) override
    {
        // The handle is tested again when the deferred call runs. The result, however, is given at
        // once: it says that the component was found, not that it has opened.
        const Handle component(m_frame.GetPackage().FindComponentById(ComponentId(id)));
        m_frame.CallAfter([component] {
            if (component)
                component->Open();
        });
        return component.Get() != nullptr;
    }

    void OpenWithAssociatedProgram(const std::string& address) override
    {
        TdfSettings::OpenWithAssociatedProgram(PathFromText(address), ProgramSlot::Browser);
    }

private:
    TDFFrame& m_frame;
};

// The overrides are private here, which does not hinder a virtual call made through the interface.
class AllScoreFiles : public Serving<ScoreFiles, StandardScoreFiles> {
    bool ImportMidi(ScoreContent& score, const Path& file, int track, int key) override
    {
        return ImportMidiInto(score, file, track, key);
    }
    bool ExportMidi(ScoreContent& score) override { return partora::ExportMidi(score); }
};

/// The playing thread's failures reach the user on the windows' thread.
class DesktopMidiOutput : public Serving<MidiOutput> {
    void ReportFailure(const std::string& text) override
    {
        // The lambda copies the text, because it runs after this method has returned and the
        // caller's string may no longer exist.
        wxTheApp->CallAfter([text] { MidiError(text).Show(); });
    }
};

class AllItemDialogs : public Serving<ItemDialogs, ToolkitItemDialogs> {
    void OpenSlideShowDialog(ExecKF& performance) override { partora::OpenSlideShowDialog(performance); }
};

}  // namespace

// The order of the fields is the order of registration, and the reverse order that of withdrawal,
// so moving a field changes which interfaces are already there when another is built.
struct Services::Providers {
    // Has to stay first: the initialisers below read it, and it is the one value given in the
    // braces of the Services constructor.
    TDFFrame& frame;

    Serving<ScoreStore, SymbolicScoreStore> scoreStore{};
    AllScoreFiles scoreFiles{};
    PackageOfScore scorePackage{frame};
    // Bound to the package object that the frame has now, whereas the adapters that hold the frame
    // ask it for the package at each call.
    PackageOfPrinting printHost{frame.GetPackage()};
    Links links{frame};

    EditorServices editor{};
    EditorSurroundings editorHost{frame};
    Serving<PerformanceSounds, RecordingSounds> sounds{};
    DesktopMidiOutput midiOutput{};
    TreeUpdater tree{frame};
    // The viewer implements this interface itself, so it is registered directly and needs no
    // adapter.
    Provide<ComponentViewer> viewer{frame.GetViewer()};

    ToolkitDialogs scoreDialogs{};
    AllItemDialogs itemDialogs{};
    Serving<OrchestrationEditor, OrchestrationMixer> mixer{};
    Serving<analysis::PageFrames, analysis::ResultFrames> resultFrames{};
};

Services::Services(TDFFrame& frame) : m_providers(new Providers{frame}) {}

// Defined here, where Providers is complete; in the header, unique_ptr could not delete it.
Services::~Services() = default;

}  // namespace partora
