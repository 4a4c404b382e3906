#include "packagefiles/commands/add_file.h"

#include "base/external_programs.h"
#include "base/prompts.h"
#include "base/text.h"
#include "package/file_types.h"
#include "package/media_components.h"
#include "package/score_components.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/header_xml.h"

#include <algorithm>
#include <iterator>

namespace partora {
namespace {

/// The component whose file has this name, the component itself when its descriptor has it.
const TDFRefModel* FindLinkedUser(const Package& package, const std::string& name, const TDFRefModel* except)
{
    const TDFRefModel* user = package.FindUserOfFile(name, except);
    return !user && except && EqualsNoCase(except->secondText, name) ? except : user;
}

struct FileKind {
    ItemKind kind;
    const char* addedExtension;    ///< Of the descriptor of a dropped file.
    const char* browsedExtension;  ///< Of that of a chosen one.
    const char* wildcard;
};

constexpr FileKind kFileKinds[] = {
    {ItemKind::OtherScore, ".XKF", nullptr, nullptr},
    {ItemKind::Audio, ".AKF", ".akf", "MP3 files (*.mp3)|*.mp3|WAV files (*.wav)|*.wav|MID files (*.mid)|*.mid"},
    {ItemKind::Video, ".vKF", ".vkf", "AVI files (*.avi)|*.avi|MPEG files (*.mpeg)|*.mpeg"},
    {ItemKind::Lyrics, nullptr, ".lkf", "TXT files (*.txt)|*.txt"},
    {ItemKind::Document, ".dKF", ".dkf",
     "HTML files (*.html)|*.html|HTM files (*.htm)|*.htm|PDF files (*.pdf)|*.pdf|TXT files (*.txt)|*.txt|"
     "XML files (*.xml)|*.xml|PS files (*.ps)|*.ps|EPS files (*.eps)|*.eps|XSL files (*.xsl)|*.xsl"},
    {ItemKind::Image, ".bkf", ".bkf",
     "BMP files (*.bmp)|*.bmp|GIF files (*.gif)|*.gif|JPG files (*.jpg)|*.jpg|TGA files (*.tga)|*.tga|"
     "TIF files (*.tif)|*.tif"},
};

constexpr std::pair<const char*, ExtraKind> kFontSet[] = {
    {".fon", ExtraKind::ScreenFont}, {".tbl", ExtraKind::FontTable}, {".pfa", ExtraKind::PostScriptFont}};

FileKind FileKindOf(ItemKind kind)
{
    const auto* found = std::ranges::find(kFileKinds, kind, &FileKind::kind);
    return found == std::end(kFileKinds) ? FileKind{kind} : *found;
}

std::string NameOfFile(const Path& file)
{
    return PathToText(file.filename());
}

/// `extensions` has an entry for each enumerator, in their order.
template <class Enum>
void SetTypeByExtension(Enum& type, const std::string& file, std::initializer_list<std::string_view> extensions)
{
    const std::string extension = ToLower(GetFileExtension(file));
    const auto* found = std::ranges::find_if(extensions, [&](auto start) { return extension.starts_with(start); });
    if (found != extensions.end())
        type = static_cast<Enum>(found - extensions.begin());
}

void SetFile(ExtKF& component, const std::string& file, const char* descriptorExtension)
{
    component.fileName = file;
    component.secondText = DescriptorNameFor(file, descriptorExtension);
    component.available = true;
    if (auto* audio = dynamic_cast<AudioKF*>(&component))
        SetTypeByExtension(audio->audioType, file, {"mp3", "wav", "mid"});
    else if (auto* video = dynamic_cast<VideoKF*>(&component))
        SetTypeByExtension(video->videoType, file, {"avi", "mp"});
    else if (auto* image = dynamic_cast<BitmapKF*>(&component))
        SetTypeByExtension(image->imageType, file, {"bmp", "gif", "jp", "tga", "tif"});
    else if (auto* document = dynamic_cast<DocKF*>(&component))
        SetTypeByExtension(document->documentType, file, {"doc", "htm", "pdf", "txt", "xml", "ps", "eps", "xsl"});
}

bool HasExtra(const Package& package, const Path& file)
{
    const TDFRefModel* user = package.FindUserOfFile(NameOfFile(file));
    return user && user->GetKind() == ItemKind::Extra;
}

/// Whether the package holds a file of one of these kinds under this base name.
bool HasExtraNamed(const Package& package, const std::string& base, std::initializer_list<ExtraKind> kinds)
{
    return std::ranges::any_of(package.GetItems<SymKFExtra>(), [&](const SymKFExtra* extra) {
        return std::ranges::find(kinds, extra->subKind) != kinds.end() &&
               EqualsNoCase(BaseNameOf(extra->GetName()), base);
    });
}

/// Adds all of them or none.
void AddExtras(Package& package, std::vector<std::pair<Path, ExtraKind>> files)
{
    std::erase_if(files, [&](const auto& file) { return HasExtra(package, file.first); });
    const auto copy = [&](const auto& file) {
        return CanTakeFileName(package, NameOfFile(file.first)) && CopyIntoPackage(package, file.first);
    };
    if (!std::ranges::all_of(files, copy))
        return;
    for (const auto& [file, kind] : files)
        package.Add(std::make_unique<SymKFExtra>(NameOfFile(file), kind));
}

ExtKF* AddFile(Package& package, ItemKind kind, const Path& file)
{
    const std::string name = NameOfFile(file);
    if (!RequireWritable(package))
        return nullptr;
    // An attempt counts as a change, also when the file is turned away.
    package.SetModified();
    // Only a document is a web page that has its companion folder.
    const Companions companions = kind == ItemKind::Document ? Companions::Copied : Companions::Left;
    if (!CanTakeFileName(package, name) || !CopyIntoPackage(package, file, companions))
        return nullptr;
    auto component = MakeComponent(kind);
    auto& added = dynamic_cast<ExtKF&>(*component);
    added.SetName(name);
    // Stored packages have the recordings' kind in the identifier of every dropped file but a score.
    added.SetComponentId(package.NewComponentId(kind == ItemKind::OtherScore ? IdKind::OtherScore : IdKind::Audio));
    SetFile(added, name, FileKindOf(kind).addedExtension);
    package.Add(std::move(component));
    return &added;
}

void DropFile(Package& package, const Path& file)
{
    const FileType type = ClassifyFileType(NameOfFile(file));
    if (ExtKF* present = FindItemByFile(package, file)) {
        // A package that takes no changes keeps its file, and says so as its add operations do.
        if (AskYesNo("The file is already present in the project, overwrite it?", "Message") &&
            RequireWritable(package) && CanTakeFileName(package, NameOfFile(file), present) &&
            CopyIntoPackage(package, file))
            present->CheckAvailability();
        // A PDF goes on to the documents all the same, which find it there.
        if (type != FileType::Pdf)
            return;
    }
    if (type == FileType::Rules)
        AddRuleFile(package, file);
    else if (type == FileType::SymbolFont)
        AddSymbolFontFiles(package, file);
    else if (KindOf(type) == ItemKind::Document)
        AddDocumentFile(package, file);
    else
        AddFile(package, KindOf(type), file);
}

}  // namespace

bool DropFiles(Package& package, std::vector<Path> files)
{
    // The refusal of a header-only package comes in a box of its own, like the question to overwrite a file.
    if (package.IsHeaderOnly()) {
        MessageBoxAlone("A Protected TALVOObject cannot be modified");
        return false;
    }
    // Each file goes to its add operation, which says for itself why a package that is closed, or takes no changes,
    // refuses it.
    std::ranges::sort(files, {}, [](const Path& file) { return file.native(); });
    for (const Path& file : files)
        DropFile(package, file);
    return package.IsWritable();
}

ExtKF* AddDocumentFile(Package& package, const Path& file)
{
    // A document that the package holds already counts as added, and as a change.
    if (package.IsWritable() && FindItemByFile(package, file)) {
        package.SetModified();
        return nullptr;
    }
    return AddFile(package, ItemKind::Document, file);
}

ExtKF* AddVideoFile(Package& package, const Path& file)
{
    return AddFile(package, ItemKind::Video, file);
}

ExtKF* AddAudioFile(Package& package, const Path& file)
{
    return AddFile(package, ItemKind::Audio, file);
}

ExtKF* AddScoreFile(Package& package, const Path& file)
{
    return AddFile(package, ItemKind::OtherScore, file);
}

ExtKF* AddBitmapFile(Package& package, const Path& file)
{
    return AddFile(package, ItemKind::Image, file);
}

void AddRuleFile(Package& package, const Path& file)
{
    if (!RequireWritable(package))
        return;
    package.SetModified();
    AddExtras(package, {{file, ExtraKind::Rules}});
    package.LoadFormattingRules(package.GetFolder());
}

void AddSymbolFontFiles(Package& package, const Path& file)
{
    if (!RequireWritable(package))
        return;
    package.SetModified();
    const std::string base = BaseNameOf(NameOfFile(file));
    std::vector<std::pair<Path, ExtraKind>> set;
    for (const auto& [extension, kind] : kFontSet)
        set.emplace_back(SafeJoin(file.parent_path(), base + extension).value_or(Path()), kind);

    if (std::ranges::all_of(set, [](const auto& each) { return FileExists(each.first); })) {
        // Any file of a set stands for the whole set, which is never added a second time in part.
        std::vector<std::pair<Path, ExtraKind>> files;
        if (EndsWithNoCase(file.native(), ".fog") && !HasExtraNamed(package, base, {ExtraKind::FontSource}))
            files.emplace_back(file, ExtraKind::FontSource);
        if (!HasExtraNamed(package, base, {ExtraKind::ScreenFont, ExtraKind::FontTable, ExtraKind::PostScriptFont}))
            std::ranges::copy(set, std::back_inserter(files));
        AddExtras(package, files);
    } else {
        MessageBox("Not all files (*.fon, *.pfa, *.tbl) are in the directory!");
    }
    Use<ScoreStore>().ReloadFonts(package);
    // The rules name the fonts, which must be looked up again even where the rule file is the same.
    Use<ScoreStore>().ClearRuleFileState();
    package.LoadFormattingRules(package.GetFolder());
}

bool BrowseComponentFile(TDFRefModel& component)
{
    Package& package = component.GetOwner();
    const FileKind kind = FileKindOf(component.GetKind());
    if (!kind.wildcard || !RequireWritable(package))
        return false;
    const auto file = Use<Prompts>().AskFileToOpen({"Choose file", std::string(kind.wildcard) + "|all files (*.*)|*",
                                                    WithoutClosingSeparator(TdfSettings::GetTdfPath())});
    if (!file)
        return false;
    const bool linked = FindLinkedUser(package, NameOfFile(*file), &component) != nullptr;
    LinkedFileWatch::Chosen(component, linked);
    if (!CanTakeFileName(package, NameOfFile(*file), &component) || !CopyIntoPackage(package, *file))
        return false;

    for (const std::string& replaced : component.GetFiles())
        package.ScheduleRemoval(replaced);
    if (auto* lyric = dynamic_cast<LyrKF*>(&component)) {
        // The words that are bound to the notes stay in the file that they have.
        lyric->textFile = NameOfFile(*file);
        if (lyric->secondText == kNoDescriptor)
            lyric->secondText = DescriptorNameFor(lyric->textFile, kind.browsedExtension);
    } else {
        SetFile(static_cast<ExtKF&>(component), NameOfFile(*file), kind.browsedExtension);
    }
    package.NameDescriptor(component);
    package.GetGroupRecord()->Rebuild();
    package.SetModified();
    return true;
}

namespace {

/// A descriptor named from a file gives the file's name back: what stands before its last dot, if it has one, with
/// dashes read as dots.
std::string FileNamedBy(std::string_view descriptor)
{
    return ReplaceAll(descriptor.substr(0, descriptor.rfind('.')), "-", ".");
}

}  // namespace

ExtKF* FindItemByFile(const Package& package, const Path& file)
{
    const std::string name = NameOfFile(file);
    const ItemKind kind = KindOf(ClassifyFileType(name));
    for (ExtKF* component : package.GetItems<ExtKF>()) {
        const std::string describedFile = FileNamedBy(component->secondText);
        if (component->GetKind() == kind && kind != ItemKind::OtherScore &&
            (EqualsNoCase(component->fileName, name) || EqualsNoCase(describedFile, name)))
            return component;
    }
    return nullptr;
}

LinkedFileWatch* LinkedFileWatch::s_innermost = nullptr;

LinkedFileWatch::LinkedFileWatch(const TDFRefModel& component) : m_component(component), m_outer(s_innermost)
{
    s_innermost = this;
}

LinkedFileWatch::~LinkedFileWatch()
{
    s_innermost = m_outer;
}

void LinkedFileWatch::Chosen(const TDFRefModel& component, bool refusedAsLinked)
{
    for (LinkedFileWatch* watch = s_innermost; watch; watch = watch->m_outer) {
        if (&watch->m_component == &component) {
            watch->m_refused = refusedAsLinked;
            return;
        }
    }
}

bool CanTakeFileName(const Package& package, const std::string& name, const TDFRefModel* except)
{
    if (const TDFRefModel* user = FindLinkedUser(package, name, except))
        MessageBox("This file is already linked to: " + user->GetName() + "\n I can't add it to the object!");
    else if (const Fault fault = CheckFileName(name))
        MessageBox(*fault, "Error!", Icon::Warning);
    else
        return true;
    return false;
}

bool CopyIntoPackage(Package& package, const Path& file, Companions companions)
{
    std::vector names{NameOfFile(file)};
    if (const std::string folder = CompanionFolderOf(names[0]); !folder.empty() && companions == Companions::Copied) {
        for (const std::string& name : ListFolder(file.parent_path() / PathFromText(folder)))
            names.push_back(folder + "/" + name);
    }
    for (const std::string& name : names) {
        const auto source = name == names[0] ? file : SafeJoin(file.parent_path(), name);
        if (!source || !package.ImportFile(*source, name)) {
            MessageBox("Cannot copy " + name + " into the object", "Error!", Icon::Warning);
            return false;
        }
    }
    package.SetModified();
    return true;
}

}  // namespace partora
