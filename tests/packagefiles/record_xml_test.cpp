/*
 * Writes filled records to XML, checks each value at its place in the element, then reads the XML
 * into a new record and compares the two. Plain text fields are driven by tables that pair a place
 * in the XML with a member of the record, and the same table both fills the record and checks the
 * result. Dates, numbers and named values are checked against literal text, because they change
 * form when written. A helper finds the text or attribute at a place, and tells a missing one from
 * an empty one.
 */
#include "base/text.h"
#include "packagefiles/record_xml.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <optional>
#include <string>

namespace partora {
namespace {

/// The text at a place below the element, written as the record tables write it: "Title", "Epoque/Start_year",
/// "Instrument@TONALITY" or "@Description". None when the file has nothing there.
std::optional<std::string> At(const XmlElement& element, std::string_view path)
{
    // For "Criticalreview@DATE" this is 14: the steps come from "Criticalreview" and the attribute
    // is "DATE". Without an "@" it is npos, and substr then takes the whole path as steps.
    const std::size_t at = path.find('@');
    const XmlElement* target = &element;
    for (const std::string_view step : Split(path.substr(0, at), '/')) {
        // "@Description" has nothing before the "@", which yields one empty step. Skipping it
        // keeps the element itself as the target.
        if (step.empty())
            continue;
        target = target->FindChild(step);
        if (!target)
            return std::nullopt;
    }
    if (at == std::string_view::npos)
        return target->text;
    // Find gives a null pointer for an absent attribute, which becomes none, while an attribute
    // with an empty value is returned as an empty text.
    const std::string* value = target->attributes.Find(path.substr(at + 1));
    return value ? std::optional(*value) : std::nullopt;
}

TEST(RecordXml, AClassificationIsStoredUnderTheNamesOfTheHeader)
{
    TDFClassificationR work("Italiano");
    // Pointers to members let one loop fill the fields and another check them. A new text field
    // needs only a row here to be tested for writing.
    const std::pair<const char*, std::string TDFClassificationR::*> texts[] = {
        {"Author", &TDFClassificationR::author},
        {"Unique_Short_Name", &TDFClassificationR::uniqueShortName},
        {"Original_language", &TDFClassificationR::originalLanguage},
        {"@xml:lang", &TDFClassificationR::language},
        {"Composition_location", &TDFClassificationR::compositionLocation},
        {"Nationality", &TDFClassificationR::nationality},
        {"Dedicated_to", &TDFClassificationR::dedicatedTo},
        {"Commitment", &TDFClassificationR::commitment},
        {"First_execution", &TDFClassificationR::firstExecution},
        {"Title", &TDFClassificationR::title},
        {"Parallel_Title", &TDFClassificationR::parallelTitle},
        {"Act", &TDFClassificationR::act},
        {"Movement", &TDFClassificationR::movement},
        {"Ensemble", &TDFClassificationR::ensemble},
        {"Genre", &TDFClassificationR::genre},
        {"Style", &TDFClassificationR::style},
        {"Purpose", &TDFClassificationR::purpose},
        {"Extracted_from", &TDFClassificationR::extractedFrom},
        {"Sequence_Number", &TDFClassificationR::sequenceNumber},
        {"Alphanumeric_number", &TDFClassificationR::alphanumericNumbering},
        {"Criticalreview/Review_Description", &TDFClassificationR::criticalReview},
        {"Criticalreview@REVIEWER", &TDFClassificationR::reviewer},
        {"Piece_tonality", &TDFClassificationR::pieceTonality},
        {"Instrument", &TDFClassificationR::instrument},
        {"Textual_description", &TDFClassificationR::textualDescription},
    };
    // Each field gets a text made from its own path, such as "of Title", so two fields written in
    // each other's place would be noticed.
    for (const auto& [path, field] : texts)
        work.*field = std::string("of ") + path;
    // The month comes first, then the day and the year: 3, 4, 1824 is written as "1824/03/04".
    work.compositionDate.SetDate(3, 4, 1824);
    work.reviewDate.SetDate(11, 12, 2003);
    work.epochStart = 1800;
    work.epochEnd = 1850;
    work.duration = 754;
    work.instrumentTonality = InstrumentTonality::B;
    work.SetPerformers({{"Anna", "Soprano"}, {"Bo", "Piano"}});

    const XmlElement written = WriteRecord(work);
    EXPECT_EQ(written.name, "Classification");
    for (const auto& [path, field] : texts)
        EXPECT_EQ(At(written, path), work.*field) << path;
    // These values are not stored as plain text in the record, so their written form is spelled
    // out: the epoch splits into two elements, and the duration 754 is written as a bare number.
    for (const auto& [path, text] : {std::pair{"@Description", "Italiano"},
                                     {"Composition_date", "1824/03/04"},
                                     {"Criticalreview@DATE", "2003/11/12"},
                                     {"Epoque/Start_year", "1800"},
                                     {"Epoque/End_year", "1850"},
                                     {"Duration", "754"},
                                     {"Instrument@TONALITY", "B"}})
        EXPECT_EQ(At(written, path), text) << path;
    // Performers are gathered in file order, so the check covers their sequence as well as the
    // role that goes with each name.
    std::vector<std::string> performers;
    for (const XmlElement& performer : written.Child("Performers").children)
        performers.push_back(performer.name + " " + performer.text + " " + performer.attributes.Get("ROLE"));
    EXPECT_THAT(performers, testing::ElementsAre("Performer Anna Soprano", "Performer Bo Piano"));

    // The new record has no name of its own; it must take "Italiano" from the Description
    // attribute.
    TDFClassificationR read;
    ReadRecord(written, read);
    EXPECT_EQ(read.GetName(), "Italiano");
    // Both sides pass through GetFieldText, so a fault in that formatting would not show here. The
    // loops above have already checked the written values themselves.
    for (const char* key :
         {"AUTHOR", "LANGUAGEOFTHISCLASSIFICATION", "DATEOFCOMPOSITION-YMD", "EPOCH", "DURATION", "CRITICALREVIEW",
          "REVIEWER", "DATEOFREVIEW-DMY", "INSTRUMENTTONALITY", "PERFORMERS", "ATEXTUALDESCRIPTION"})
        EXPECT_EQ(read.GetFieldText(key), work.GetFieldText(key)) << key;

    // An instrument without a tonality carries no attribute for it.
    work.instrumentTonality = InstrumentTonality::None;
    // None means that the attribute is absent, which an empty value would not satisfy. The
    // instrument's own text must stay in place.
    EXPECT_EQ(At(WriteRecord(work), "Instrument@TONALITY"), std::nullopt);
    EXPECT_EQ(At(WriteRecord(work), "Instrument"), "of Instrument");
}

TEST(RecordXml, AnIdentificationIsStoredUnderTheNamesOfTheHeader)
{
    using Record = TDFIdentificationR;
    // Several rows share an element: the publisher is the text of Publisher and its location an
    // attribute, and the distributor's two values sit in children of LocalDistributor.
    const std::pair<const char*, std::string Record::*> texts[] = {
        {"Publisher", &Record::publisher},
        {"Music_Geographic_Area", &Record::musicGeographicArea},
        {"Catalog_ID", &Record::catalogId},
        {"Second_publisher", &Record::secondPublisher},
        {"URI", &Record::uri},
        {"Publisher@PUBLISHING_LOCATION", &Record::publishingLocation},
        {"LocalDistributor/LD_ID", &Record::localDistributorId},
        {"LocalDistributor/LD_NAME", &Record::localDistributorName},
        {"Responsible_Name", &Record::responsibleName},
    };
    Record record;
    for (const auto& [path, field] : texts)
        record.*field = std::string("of ") + path;
    // The two pieces are written without a separator, so "AB12" and "00042" give "AB1200042".
    record.SetObjectId({.publisher = "AB12", .number = "00042"});
    // Only the first entry is filled; the unfilled ones must not appear in the file, which the
    // count of ISxx elements below confirms.
    record.isxx[0] = {IsxxType::Ismn, "M-1"};
    record.publishingStatus = PublishingStatus::Master;
    // A leap day, valid because 2000 is a leap year, must come through writing and reading
    // unchanged.
    record.preparationDate.SetDate(2, 29, 2000);
    record.majorVersion = 3;
    record.minorVersion = 7;
    // In sixteen bits -2 becomes 65536 - 2 = 65534.
    record.qualityLevel = -2;

    const XmlElement written = WriteRecord(record);
    EXPECT_EQ(written.name, "Identification");
    for (const auto& [path, field] : texts)
        EXPECT_EQ(At(written, path), record.*field) << path;
    // The level keeps its low sixteen bits.
    for (const auto& [path, text] : {std::pair{"TDFID", "AB1200042"},
                                     {"ISxx@TYPE", "ISMN"},
                                     {"ISxx@CODE", "M-1"},
                                     {"Publisher@PUBLISHING_STATUS", "MASTER"},
                                     {"Preparation_date@MAJOR_VERSION", "3"},
                                     {"Preparation_date@MINOR_VERSION", "7"},
                                     {"Quality_Level", "65534"}})
        EXPECT_EQ(At(written, path), text) << path;
    EXPECT_EQ(std::ranges::count(written.children, std::string("ISxx"), &XmlElement::name), 1) << "only entries";

    Record read;
    ReadRecord(written, read);
    for (const char* key :
         {"TDFID", "ISXX1-TYPE", "ISXX1-CODE", "PUBLISHINGSTATUS", "PUBLISHER", "MUSICGEOGRAPHICAREA",
          "CATALOGUEIDENTIFICATION", "SECONDPUBLISHER", "SERVERURL", "LOCATIONPUBLISHING", "LOCALDISTRIBUTORID",
          "LOCALDISTRIBUTORNAME", "DATEOFPREPARATION-YMD", "VERSION", "RESPONSIBLENAME"})
        EXPECT_EQ(read.GetFieldText(key), record.GetFieldText(key)) << key;
    // The sign does not come back on reading, so the level is compared with the literal number and
    // left out of the keys above.
    EXPECT_EQ(read.GetFieldText("QUALITYLEVEL"), "65534");

    // Every status has its name, and one without a name is written as OTHER; an entry of no type is left out.
    for (const auto& [status, name] :
         {std::pair{0, "PUBLISHED"}, {1, "UNPUBLISHED"}, {2, "MASTER"}, {3, "INTERNET"}, {-1, "OTHER"}, {7, "OTHER"}}) {
        // The cast also makes values that have no enumerator, such as -1 and 7, to reach the
        // fallback name.
        record.publishingStatus = static_cast<PublishingStatus>(status);
        EXPECT_EQ(At(WriteRecord(record), "Publisher@PUBLISHING_STATUS"), name) << status;
    }
    // The entry without a known type stands between two good ones, which shows that leaving it out
    // does not end the list: the ISBN after it is still written.
    record.isxx = {IsxxCode{IsxxType::Isrc, "R-1"}, IsxxCode{static_cast<IsxxType>(5), "X-5"},
                   IsxxCode{IsxxType::Isbn, "B-2"}};
    std::vector<std::string> entries;
    for (const XmlElement& child : WriteRecord(record).children) {
        if (child.name == "ISxx")
            entries.push_back(child.attributes.Get("TYPE") + " " + child.attributes.Get("CODE"));
    }
    EXPECT_THAT(entries, testing::ElementsAre("ISRC R-1", "ISBN B-2"));
}

TEST(RecordXml, APrintRecordKeepsItsDescriptionAndFingerprintsButNotItsReduction)
{
    TDFPrintR record("Parts for the concert");
    // The second fingerprint stays empty on purpose. It must still be written as an empty element,
    // or "third" would move up to second place when read.
    record.params.fingerprints[0] = "first";
    record.params.fingerprints[2] = "third";
    // Differs from the usual 0.7, so a reduction that was stored after all would show up after
    // reading.
    record.params.reduction = 0.25F;
    const XmlElement written = WriteRecord(record);
    EXPECT_EQ(written.name, "Printing");
    // The dot belongs to the element's name. At splits only at "/" and "@", so this is a single
    // step.
    EXPECT_EQ(At(written, "Printing.description"), "Parts for the concert");
    std::vector<std::string> fingerprints;
    for (const XmlElement& child : written.children) {
        if (child.name == "Fingerprint")
            fingerprints.push_back(child.text);
        // Looks through the whole text of each child, so the reduction would be found under
        // whatever name it was written.
        EXPECT_EQ(child.ToString().find("0.25"), std::string::npos) << child.name;
    }
    EXPECT_THAT(fingerprints, testing::ElementsAre("first", "", "third"));

    TDFPrintR read;
    ReadRecord(written, read);
    EXPECT_EQ(read.GetName(), "Parts for the concert");
    // Joined with bars, the three places show at once that the gap is still in the middle.
    EXPECT_EQ(read.params.fingerprints[0] + "|" + read.params.fingerprints[1] + "|" + read.params.fingerprints[2],
              "first||third");
    EXPECT_FLOAT_EQ(read.params.reduction, 0.7F) << "a read record keeps the usual reduction";
}

}  // namespace
}  // namespace partora
