/*
 * Converts the three kinds of record to XML elements and back. For each kind a list of fields runs
 * with a FieldWriter or a FieldReader, so that the two directions share their paths; entries that
 * repeat, such as performers or fingerprints, are handled beside the list. A reader notes the
 * names it takes, and what remains of the element is kept in the record's unread and written after
 * its own fields. The functions with a names argument, or ending in Fields, leave that last step
 * to the caller; the others do it through WriteWhole and ReadWhole.
 */
#include "packagefiles/record_xml.h"

#include "base/print_params.h"
#include "packagefiles/xml_fields.h"

#include <type_traits>

namespace partora {
namespace {

template <std::size_t N>
using Names = std::array<std::string_view, N>;

constexpr Names<4> kStatusNames = {"PUBLISHED", "UNPUBLISHED", "MASTER", "INTERNET"};
constexpr Names<5> kPrintTypeNames = {"SYMBOLIC", "IMAGESCORE", "LYRICS", "BRAILLE", "DOCUMENTS"};
constexpr Names<2> kResolutionNames = {"300", "600"};
// Shared by the field list and by the writer's replacement for a status without a name, which must
// reach the same attribute.
constexpr const char* kStatusPath = "Publisher@PUBLISHING_STATUS";

// In a path, a slash leads to a child element and @ to an attribute: "LocalDistributor/LD_ID" is a
// child of LocalDistributor, "Publisher@PUBLISHING_STATUS" an attribute of Publisher.
void IdentificationFields(const auto& field, auto& record)
{
    field("TDFID", record.objectId);
    field("Publisher", record.publisher);
    field(kStatusPath, record.publishingStatus, kStatusNames);
    field("Publisher@PUBLISHING_LOCATION", record.publishingLocation);
    field("Music_Geographic_Area", record.musicGeographicArea);
    field.Optional("Catalog_ID", record.catalogId);
    field.Optional("Second_publisher", record.secondPublisher);
    field.Optional("URI", record.uri);
    field.Optional("LocalDistributor/LD_ID", record.localDistributorId);
    field.Optional("LocalDistributor/LD_NAME", record.localDistributorName);
    field("Preparation_date", record.preparationDate);
    field("Preparation_date@MAJOR_VERSION", record.majorVersion);
    field("Preparation_date@MINOR_VERSION", record.minorVersion);
    field.Optional("Responsible_Name", record.responsibleName);
    field("Quality_Level", record.qualityLevel);
}

void IsxxFields(const auto& field, auto& code)
{
    field("@TYPE", code.type, kIsxxTypeNames);
    field("@CODE", code.code);
}

void ClassificationFields(const auto& field, auto& record)
{
    // The name is reached through a getter and a setter, so a reader fills this copy.
    std::string description = record.GetName();
    field("@Description", description);
    // Discarded for the const record that a writer passes, where the setter would not compile.
    if constexpr (!std::is_const_v<std::remove_reference_t<decltype(record)>>)
        record.SetName(description);
    field("@xml:lang", record.language);
    field.Optional("Author", record.author);
    field.Optional("Unique_Short_Name", record.uniqueShortName);
    field.Optional("Original_language", record.originalLanguage);
    field.Optional("Composition_date", record.compositionDate);
    field.Optional("Epoque/Start_year", record.epochStart);
    field.Optional("Epoque/End_year", record.epochEnd);
    field.Optional("Composition_location", record.compositionLocation);
    field.Optional("Nationality", record.nationality);
    field.Optional("Dedicated_to", record.dedicatedTo);
    field.Optional("Commitment", record.commitment);
    field.Optional("First_execution", record.firstExecution);
    field.Optional("Title", record.title);
    field.Optional("Parallel_Title", record.parallelTitle);
    field.Optional("Act", record.act);
    field.Optional("Movement", record.movement);
    field.Optional("Ensemble", record.ensemble);
    field.Optional("Genre", record.genre);
    field.Optional("Style", record.style);
    field.Optional("Purpose", record.purpose);
    field.Optional("Extracted_from", record.extractedFrom);
    field.Optional("Sequence_Number", record.sequenceNumber);
    field.Optional("Alphanumeric_number", record.alphanumericNumbering);
    field.Optional("Duration", record.duration);
    field.Optional("Criticalreview/Review_Description", record.criticalReview);
    field.Optional("Criticalreview@REVIEWER", record.reviewer);
    field.Optional("Criticalreview@DATE", record.reviewDate);
    field.Optional("Piece_tonality", record.pieceTonality);
    field.Optional("Instrument", record.instrument);
    field("Instrument@TONALITY", record.instrumentTonality, kInstrumentTonalityNames);
    field.Optional("Textual_description", record.textualDescription);
}

// The page is the name of the element that all the paths start from, so one list serves
// "First_page" and "Other_pages".
void PageFields(const auto& field, const std::string& page, auto& block)
{
    field(page + "@InsPageNum", block.pageNumber);
    field(page + "@InsTitle", block.title);
    field(page + "/Top_margin", block.topMargin);
    field(page + "/Bottom_margin", block.bottomMargin);
    field(page + "/Left_margin", block.leftMargin);
    field(page + "/Right_margin", block.rightMargin);
    field(page + "/NumberOfStaff", block.stavesPerPage);
    field(page + "/NumberOfSystems", block.systemsPerPage);
    field(page + "/DistanceBetweenStaff", block.staffDistance);
}

void PrintFields(const auto& field, auto& record)
{
    field("@TYPE", record.printType, kPrintTypeNames);
    field("@PART", record.isPart);
    field("@PART_NUMBER", record.partNumber);
    field("TDFCID", record.componentId);
    std::string description = record.GetName();
    field("Printing.description", description);
    if constexpr (!std::is_const_v<std::remove_reference_t<decltype(record)>>)
        record.SetName(description);
    field("Page_format", record.params.pageFormat, kPageFormatNames);
    field("Resolution", record.params.resolution, kResolutionNames);
    field("Magnification", record.params.magnification);
    field("Line_Lenght", record.params.lineLength);
    PageFields(field, "First_page", record.params.first);
    PageFields(field, "Other_pages", record.params.others);
}

}  // namespace

XmlElement WriteRecordFields(const TDFIdentificationR& record)
{
    XmlElement element{kIdentificationElement};
    const FieldWriter field(element);
    // The copy lets the quality level be cut to its low 16 bits in the file, while the record
    // keeps its value: 0x10003 is written as 3.
    TDFIdentificationR stored = record;
    stored.qualityLevel &= 0xFFFF;
    IdentificationFields(field, stored);
    // OTHER is not in kStatusNames, so it goes out as a plain string on the same path.
    if (NameOf(record.publishingStatus, kStatusNames).empty())
        field(kStatusPath, std::string("OTHER"));
    for (const IsxxCode& code : record.isxx) {
        // An entry is written only with a type that has a name.
        if (!NameOf(code.type, kIsxxTypeNames).empty()) {
            XmlElement& entry = element.Add("ISxx");
            IsxxFields(FieldWriter(entry), code);
            code.unread.WriteInto(entry);
        }
    }
    return element;
}

void ReadRecord(const XmlElement& element, TDFIdentificationR& record, ReadNames& names)
{
    IdentificationFields(FieldReader(element, &names), record);
    names.AddEach("ISxx");
    // Clears all the slots first, since the element may fill fewer than the record has, and a slot
    // left over would keep the rest of an earlier entry.
    for (IsxxCode& code : record.isxx)
        code.unread = {};
    // An entry that the record cannot hold, of a type without a name or beyond the third, stays as it was.
    auto code = record.isxx.begin();
    for (const XmlElement& child : element.children) {
        if (child.name != "ISxx")
            continue;
        const bool named = std::ranges::find(kIsxxTypeNames, child.attributes.Get("TYPE")) != kIsxxTypeNames.end();
        if (code == record.isxx.end() || !named) {
            // AddEach has marked all the ISxx entries as read; this takes one back by its address,
            // so UnreadXml::Of has to get this same element and not a copy.
            names.untaken.insert(&child);
            continue;
        }
        // Each entry has names of its own, because its leftovers go to its slot and not to the
        // record.
        ReadNames entry;
        IsxxFields(FieldReader(child, &entry), *code);
        // The slot moves on only for an entry that was taken, so a skipped one leaves no gap.
        code++->unread = UnreadXml::Of(child, entry);
    }
}

XmlElement WriteRecordFields(const TDFClassificationR& record)
{
    XmlElement element{kClassificationElement};
    ClassificationFields(FieldWriter(element), record);
    if (!record.performers.empty()) {
        XmlElement& list = element.Add("Performers");
        for (const Performer& performer : record.performers)
            performer.unread.WriteInto(list.Add("Performer", performer.name).Set("ROLE", performer.role));
    }
    return element;
}

void ReadRecord(const XmlElement& element, TDFClassificationR& record, ReadNames& names)
{
    ClassificationFields(FieldReader(element, &names), record);
    // Marks the entries inside the list alone, so another child of Performers is kept as unread.
    names.children["Performers"].AddEach("Performer");
    PerformerLIST performers;
    for (const XmlElement& performer : element.Child("Performers").children) {
        if (performer.name != "Performer")
            continue;
        ReadNames entry;
        entry.Add("@ROLE");
        performers.push_back({performer.text, performer.attributes.Get("ROLE"), UnreadXml::Of(performer, entry)});
    }
    // The list is replaced as a whole, so an element without performers empties it.
    record.SetPerformers(std::move(performers));
}

XmlElement WriteRecordFields(const TDFPrintR& record)
{
    XmlElement element{kPrintElement};
    PrintFields(FieldWriter(element), record);
    // Empty texts are written too, since the place of an element among its kind decides the slot
    // that it is read into.
    for (const std::string& text : record.params.fingerprints)
        element.Add("Fingerprint", text);
    for (const ComponentId& id : record.components)
        element.Add("Printed_component", id.ToString());
    return element;
}

void ReadRecord(const XmlElement& element, TDFPrintR& record, ReadNames& names)
{
    PrintFields(FieldReader(element, &names), record);
    names.AddEach("Fingerprint");
    names.AddEach("Printed_component");
    // The elements fill the slots in their order; slots without one keep what they had, and an
    // element beyond the last slot fits neither branch. Components are added to those already in
    // the record, so a new record is expected.
    auto* fingerprint = std::begin(record.params.fingerprints);
    for (const XmlElement& child : element.children) {
        if (child.name == "Fingerprint" && fingerprint != std::end(record.params.fingerprints))
            *fingerprint++ = child.text;
        else if (child.name == "Printed_component")
            record.components.emplace_back(child.text);
    }
}

namespace {

template <class Record>
XmlElement WriteWhole(const Record& record)
{
    XmlElement element = WriteRecordFields(record);
    record.unread.WriteInto(element);
    return element;
}

template <class Record>
void ReadWhole(const XmlElement& element, Record& record)
{
    ReadNames names;
    // The third argument picks the overload that does the work; the one with two arguments would
    // lead back here.
    ReadRecord(element, record, names);
    // Has to come after the read, when the names are complete; otherwise fields would be kept as
    // unread and written twice.
    record.unread = UnreadXml::Of(element, names);
}

}  // namespace

// Spelled out for each type of record, since the template is local to this file.
XmlElement WriteRecord(const TDFIdentificationR& record)
{
    return WriteWhole(record);
}

XmlElement WriteRecord(const TDFClassificationR& record)
{
    return WriteWhole(record);
}

XmlElement WriteRecord(const TDFPrintR& record)
{
    return WriteWhole(record);
}

void ReadRecord(const XmlElement& element, TDFIdentificationR& record)
{
    ReadWhole(element, record);
}

void ReadRecord(const XmlElement& element, TDFClassificationR& record)
{
    ReadWhole(element, record);
}

void ReadRecord(const XmlElement& element, TDFPrintR& record)
{
    ReadWhole(element, record);
}

}  // namespace partora
