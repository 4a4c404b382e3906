/*
 * Writes a package's items as an XML header, reads one back, and tells from a header which files
 * of a folder the package needs. One table joins each component kind to its element name and its
 * maker, and one list of common fields runs in both directions, with a writer or a reader as its
 * first argument. While reading, the names taken are collected, so that what is left of an element
 * can be kept and written back behind its own fields. ReadHeader fills the header first and checks
 * it last, so a fault can leave it partly filled.
 */
#include "packagefiles/header_xml.h"

#include "base/text.h"
#include "package/image_score_component.h"
#include "package/media_components.h"
#include "package/performance_component.h"
#include "package/score_components.h"
#include "packagefiles/record_xml.h"
#include "packagefiles/xml_fields.h"

#include <type_traits>

namespace partora {
namespace {

constexpr const char* kRootElement = "TDF";
constexpr const char* kGroupsElement = "Groups";
// In the order of PackageCondition, since FilesNeededBy uses the value as an index: Packed is 1,
// which gives "PACKED".
constexpr std::array<std::string_view, 3> kConditionNames = {"FULL", "PACKED", "HEADER"};
constexpr std::array<std::string_view, 6> kExtraKindNames = {"OTHER", "RULES", "FON", "TBL", "PFA", "FOG"};

struct ComponentElement {
    ItemKind kind;
    std::string_view name;
    std::unique_ptr<TDFRefModel> (*make)();
};

// The kind comes from the class itself, so a row cannot pair a class with another's kind. The
// lambda captures nothing and so converts to a plain function pointer, which lets the table be
// constexpr.
template <class Component>
constexpr ComponentElement ElementFor(std::string_view name)
{
    return {Component::kKind, name, []() -> std::unique_ptr<TDFRefModel> { return std::make_unique<Component>(); }};
}

// Searched from the top by kind and by name, where the first match wins, so both must be unique.
// SymKFMainScore has no row, and ReadComponent makes it itself.
constexpr ComponentElement kComponentElements[] = {
    ElementFor<SymKFPart>("Symbolic"), ElementFor<ImgKF>("ImageScore"),
    ElementFor<ScoreKF>("OtherScore"), ElementFor<AudioKF>("Audio"),
    ElementFor<VideoKF>("Video"),      ElementFor<LyrKF>("Lyrics"),
    ElementFor<ExecKF>("Performance"), ElementFor<DocKF>("Document"),
    ElementFor<BitmapKF>("Image"),     ElementFor<SymKFExtra>("SymbolicExtra"),
};

// The result of the search is used without a test, so the kind must have a row; the records and
// the groups have none.
const ComponentElement& ElementOf(ItemKind kind)
{
    return *std::ranges::find(kComponentElements, kind, &ComponentElement::kind);
}

/// The header repeats the content's name, so that a component can be found by it before its descriptor is read.
std::string ContentOf(const TDFRefModel& component)
{
    if (const auto* performance = dynamic_cast<const ExecKF*>(&component))
        return performance->GetAudioFile();
    if (const auto* file = dynamic_cast<const ExtKF*>(&component))
        return file->fileName;
    if (const auto* lyric = dynamic_cast<const LyrKF*>(&component))
        return lyric->textFile;
    if (const auto* pages = dynamic_cast<const ImgKF*>(&component))
        return pages->pagePrefix;
    return {};
}

void SetContent(TDFRefModel& component, const std::string& content)
{
    if (auto* file = dynamic_cast<ExtKF*>(&component))
        file->fileName = content;
    else if (auto* lyric = dynamic_cast<LyrKF*>(&component))
        lyric->textFile = content;
    else if (auto* pages = dynamic_cast<ImgKF*>(&component))
        pages->pagePrefix = content;
}

void ComponentFields(const auto& field, auto& component)
{
    // A reader fills copies, which go back through the component's setters.
    ComponentId id = component.GetComponentId();
    std::string name = component.GetName();
    field("TDFCID", id);
    field("Filename", component.secondText);
    field("Textual_description", name);
    // On the const component that a writer passes this branch is discarded, as the setters would
    // not compile there.
    if constexpr (!std::is_const_v<std::remove_reference_t<decltype(component)>>) {
        component.SetComponentId(id);
        component.SetName(name);
    }
}

XmlElement WriteComponent(const TDFRefModel& component)
{
    XmlElement element{std::string(ElementOf(component.GetKind()).name)};
    const FieldWriter field(element);
    ComponentFields(field, component);
    field.Optional("Content", ContentOf(component));
    // ReadComponent takes the number 0 for the main score. The owner gives the number, so the
    // component must belong to a package by now.
    if (component.GetKind() == ItemKind::SymbolicScore || component.GetKind() == ItemKind::ImageScore)
        field("@PART", component.GetOwner().GetPartNumber(component));
    if (const auto* extra = dynamic_cast<const SymKFExtra*>(&component))
        field("@TYPE", extra->subKind, kExtraKindNames);
    // Without a descriptor file the description has to stand in the header; ReadComponent makes
    // the same test to look for it there.
    if (!HasDescriptorFile(component))
        WriteDescription(component, element);
    return element;
}

// The casts rest on GetKind alone, and a kind without a case counts as a component, so a new kind
// of record needs a case here.
XmlElement WriteItem(const TDFTreeItemData& item)
{
    switch (item.GetKind()) {
    case ItemKind::Identification: return WriteRecordFields(static_cast<const TDFIdentificationR&>(item));
    case ItemKind::Classification: return WriteRecordFields(static_cast<const TDFClassificationR&>(item));
    case ItemKind::Print: return WriteRecordFields(static_cast<const TDFPrintR&>(item));
    case ItemKind::Groups: return {kGroupsElement};
    default: return WriteComponent(static_cast<const TDFRefModel&>(item));
    }
}

std::unique_ptr<TDFRefModel> ReadComponent(const XmlElement& element, ItemKind kind, ReadNames& names)
{
    const bool isMain = element.attributes.Get("PART") == "0";
    names.Add("@PART");
    // The class must be settled before any field is read, as an object cannot change it later.
    // MakeComponent would give a part.
    auto component =
        kind == ItemKind::SymbolicScore && isMain ? std::make_unique<SymKFMainScore>() : MakeComponent(kind);
    const FieldReader field(element, &names);
    ComponentFields(field, *component);
    SetContent(*component, element.Child("Content").text);
    names.Add("Content");
    if (auto* pages = dynamic_cast<ImgKF*>(component.get()))
        pages->isMainScore = isMain;
    if (auto* extra = dynamic_cast<SymKFExtra*>(component.get()))
        field("@TYPE", extra->subKind, kExtraKindNames);
    // The same names are passed on, so that what the description takes is not kept again as
    // unread.
    if (!HasDescriptorFile(*component))
        TDFComponentParser().ReadDescriptorTree(*component, element, &names);
    // A performance gets both flags even if HasDescriptorFile answers no for it.
    component->descriptorPending = component->headerLineOnly =
        HasDescriptorFile(*component) || kind == ItemKind::Performance;
    return component;
}

// Calls the overload that leaves the record's unread alone, because ReadHeader still has to note
// the attributes that it takes from the same element.
template <class Record>
std::unique_ptr<Record> ReadNewRecord(const XmlElement& element, ReadNames& names)
{
    auto record = std::make_unique<Record>();
    ReadRecord(element, *record, names);
    return record;
}

/// The names of the root's children that are items.
ReadNames ItemNames()
{
    // Must cover what ReadItem recognises: a name missing here would be kept as unknown as well as
    // read, and so be written twice.
    ReadNames names;
    for (const char* record : {kIdentificationElement, kClassificationElement, kPrintElement, kGroupsElement})
        names.AddEach(record);
    for (const ComponentElement& component : kComponentElements)
        names.AddEach(component.name);
    return names;
}

/// Null for an element that this version does not know. The names of what it reads go to `names`.
std::unique_ptr<TDFTreeItemData> ReadItem(const XmlElement& element, ReadNames& names)
{
    if (element.name == kIdentificationElement)
        return ReadNewRecord<TDFIdentificationR>(element, names);
    if (element.name == kClassificationElement)
        return ReadNewRecord<TDFClassificationR>(element, names);
    if (element.name == kPrintElement)
        return ReadNewRecord<TDFPrintR>(element, names);
    // No name is noted, so what the element holds, apart from the two attributes that ReadHeader
    // takes, is kept as unread.
    if (element.name == kGroupsElement)
        return std::make_unique<GroupRecord>();
    const auto* known = std::ranges::find(kComponentElements, element.name, &ComponentElement::name);
    return known == std::end(kComponentElements) ? nullptr : ReadComponent(element, known->kind, names);
}

Fault CheckComponents(const PackageHeader& header)
{
    // In lower case, so that "Score.xml" and "score.XML" clash.
    std::set<std::string> descriptors;
    int mainScores = 0, parts = 0;
    for (const auto& item : header.items) {
        const auto* component = dynamic_cast<const TDFRefModel*>(item.get());
        if (!component)
            continue;
        if (const Fault fault = CheckFileName(component->secondText))
            return fault;
        if (!descriptors.insert(ToLower(component->secondText)).second)
            return "two components have the file " + component->secondText;
        // What a performance names is only looked up among the recordings.
        const bool hasContent = item->GetKind() != ItemKind::Performance && !ContentOf(*component).empty();
        if (const Fault fault = hasContent ? CheckFileName(ContentOf(*component)) : std::nullopt)
            return fault;
        mainScores += component->GetIdKind() == IdKind::MainScore;
        parts += component->GetIdKind() == IdKind::Part;
    }
    // One main score with three parts passes, as does a package without scores; two parts alone or
    // two main scores do not.
    return mainScores == 1 || mainScores + parts == 0 ? std::nullopt : Fault("it must have one main score");
}

}  // namespace

// The answer owns its names, folders and prefixes, so it can outlive the header text and the
// parsed tree. It brings a file's name to lower case and forward slashes before comparing, the
// form in which the names are gathered here.
std::function<bool(std::string_view)> FilesNeededBy(std::string_view header)
{
    const auto parsed = ParseXmlTree(header);
    if (std::holds_alternative<XmlError>(parsed))
        return [](std::string_view) { return true; };
    const XmlElement& root = std::get<XmlElement>(parsed);
    if (root.attributes.Get("CONDITION") == kConditionNames[static_cast<int>(PackageCondition::Packed)])
        return [](std::string_view file) { return EndsWithNoCase(file, ".tmo"); };

    std::set<std::string> names;
    std::vector<std::string> folders, pagePrefixes;
    for (const XmlElement& element : root.children) {
        const auto* known = std::ranges::find(kComponentElements, element.name, &ComponentElement::name);
        if (known == std::end(kComponentElements))
            continue;
        const std::string content = ToLower(ReplaceAll(element.Child("Content").text, "\\", "/"));
        names.insert(ToLower(ReplaceAll(element.Child("Filename").text, "\\", "/")));
        if (known->kind == ItemKind::ImageScore) {
            // Pages are the prefix and a number, as `ImgKF::GetPageFile` makes them.
            const ImgKF pages(content);
            names.insert(ToLower(pages.GetIndexFile()));
            // Cuts the five characters "1.png" off the first page's name: "image/op1.png" leaves
            // "image/op".
            pagePrefixes.push_back(ToLower(pages.GetPageFile(1)).substr(0, pages.GetPageFile(1).size() - 5));
        } else if (!content.empty())
            names.insert(content);
        // The slash keeps the folder "a" from matching a file in "ab".
        if (const std::string companion = CompanionFolderOf(content); !companion.empty())
            folders.push_back(companion + "/");
    }
    const auto isPage = [pagePrefixes](const std::string& name) {
        return std::ranges::any_of(pagePrefixes, [&](const std::string& prefix) {
            // The number is cut off before the prefix is compared, so the start is held to the
            // length of a shorter name; substr would throw beyond it.
            const std::string_view number = std::string_view(name).substr(std::min(name.size(), prefix.size()));
            // More than four characters means at least one digit before ".png", as all_of accepts
            // an empty range. With the prefix "image/op", "image/op12.png" is a page, but
            // "image/op.png" and "image/op1b.png" are not.
            return name.starts_with(prefix) && number.ends_with(".png") && number.size() > 4 &&
                   std::ranges::all_of(number.substr(0, number.size() - 4), IsDigit);
        });
    };
    return [names = std::move(names), folders = std::move(folders), isPage](std::string_view file) {
        const std::string name = ToLower(ReplaceAll(file, "\\", "/"));
        return names.contains(name) || isPage(name) ||
               std::ranges::any_of(folders, [&](auto& folder) { return name.starts_with(folder); });
    };
}

std::unique_ptr<TDFRefModel> MakeComponent(ItemKind kind)
{
    return ElementOf(kind).make();
}

std::string WriteHeader(const Package& package, PackageCondition condition, const UnreadXml& unknown)
{
    XmlElement root{kRootElement};
    FieldWriter{root}("@CONDITION", condition, kConditionNames);
    for (const TDFTreeItemData* item : package.GetItems()) {
        XmlElement& element = root.children.emplace_back(WriteItem(*item));
        const FieldWriter field(element);
        // The reverse of the field: ReadHeader takes an item as visible unless HIDDEN is "TRUE".
        field.Optional("@HIDDEN", !item->visible);
        field.Optional("@AUTOLOAD", item->autoload);
        item->unread.WriteInto(element);
    }
    unknown.WriteInto(root);
    return root.ToDocument();
}

// Items are appended to those that the header has, so a new one is expected.
Fault ReadHeader(std::string_view file, PackageHeader& header)
{
    const auto parsed = ParseXmlTree(file);
    if (const auto* error = std::get_if<XmlError>(&parsed))
        return FaultOf(*error);
    const auto& root = std::get<XmlElement>(parsed);
    if (root.name != kRootElement)
        return "it is not the header of an object";
    ReadNames itemNames = ItemNames();
    FieldReader{root, &itemNames}("@CONDITION", header.condition, kConditionNames);
    header.unknown = UnreadXml::Of(root, itemNames);

    for (const XmlElement& element : root.children) {
        ReadNames names;
        if (auto item = ReadItem(element, names)) {
            item->visible = element.attributes.Get("HIDDEN") != "TRUE";
            item->autoload = element.attributes.Get("AUTOLOAD") == "TRUE";
            names.Add("@HIDDEN");
            names.Add("@AUTOLOAD");
            // Needs the full list of names, so it follows the last Add; otherwise an attribute
            // would be kept here and also written from its field.
            item->unread = UnreadXml::Of(element, names);
            header.items.push_back(std::move(item));
        }
    }
    const auto count = [&](ItemKind kind) { return std::ranges::count(header.items, kind, &TDFTreeItemData::GetKind); };
    // A missing group record is supplied, so the test below fails on groups only when there are
    // two or more.
    if (count(ItemKind::Groups) == 0)
        header.items.push_back(std::make_unique<GroupRecord>());
    if (count(ItemKind::Identification) != 1 || count(ItemKind::Groups) != 1)
        return "it must have one identification record and one group record";
    return CheckComponents(header);
}

}  // namespace partora
