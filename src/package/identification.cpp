/*
 * Answers for the fields of a record as text, and moves its version on. The key is put into upper
 * case once, then tried against the plain text fields, the numbered standard codes, the fields
 * that need formatting, and last the date. What the date does not know either comes back as
 * `kWrongField`.
 */
#include "package/identification.h"

#include "base/text.h"

#include <limits>

namespace partora {
namespace {

using Record = TDFIdentificationR;

constexpr std::pair<std::string_view, std::string Record::*> kTextFields[] = {
    {"PUBLISHER", &Record::publisher},
    {"MUSICGEOGRAPHICAREA", &Record::musicGeographicArea},
    {"CATALOGUEIDENTIFICATION", &Record::catalogId},
    {"SECONDPUBLISHER", &Record::secondPublisher},
    {"SERVERURL", &Record::uri},
    {"LOCATIONPUBLISHING", &Record::publishingLocation},
    {"LOCALDISTRIBUTORID", &Record::localDistributorId},
    {"LOCALDISTRIBUTORNAME", &Record::localDistributorName},
    {"RESPONSIBLENAME", &Record::responsibleName},
};

// The order follows the values of `PublishingStatus`, because `NameOf` uses the value as an index.
constexpr std::array<std::string_view, 4> kStatusNames = {"published", "unpublished", "master", "internet"};

}  // namespace

void TDFIdentificationR::IncrementVersion()
{
    // Stops at the largest int, since going past it is undefined behaviour. The mark is cleared
    // even then, and the minor version stays as it is.
    if (majorVersion < std::numeric_limits<int>::max())
        ++majorVersion;
    m_modified = false;
}

std::string TDFIdentificationR::GetFieldText(std::string_view anyCase) const
{
    const std::string key = ToUpper(anyCase);
    for (const auto& [textKey, field] : kTextFields) {
        if (key == textKey)
            return this->*field;
    }
    for (std::size_t i = 0; i < isxx.size(); ++i) {
        // Keys count from 1 and the array from 0: "isxx2-code" reads `isxx[1].code`. A type of
        // `None` is -1, which becomes a huge index in `NameOf` and gives an empty text.
        if (key == Format("ISXX%zu-TYPE", i + 1))
            return NameOf(isxx[i].type, kIsxxTypeNames);
        if (key == Format("ISXX%zu-CODE", i + 1))
            return isxx[i].code;
    }
    if (key == "TDFID")
        return objectId.GetText();
    if (key == "PUBLISHINGSTATUS")
        return publishingStatus == PublishingStatus::None ? "none" : NameOf(publishingStatus, kStatusNames);
    if (key == "VERSION")
        return Format("%d.%d", majorVersion, minorVersion);
    if (key == "QUALITYLEVEL")
        return std::to_string(qualityLevel);
    return preparationDate.GetFieldText(key, "DATEOFPREPARATION").value_or(kWrongField);
}

}  // namespace partora
