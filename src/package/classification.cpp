#include "package/classification.h"

#include "base/text.h"

namespace partora {
namespace {

using Record = TDFClassificationR;

constexpr std::pair<std::string_view, std::string Record::*> kTextFields[] = {
    {"AUTHOR", &Record::author},
    {"UNIQUESHORTNAME", &Record::uniqueShortName},
    {"ORIGINALLANGUAGE", &Record::originalLanguage},
    {"LANGUAGEOFTHISCLASSIFICATION", &Record::language},
    {"LOCATIONOFCOMPOSITION", &Record::compositionLocation},
    {"NATIONALITY", &Record::nationality},
    {"DEDICATEDTO", &Record::dedicatedTo},
    {"COMMITMENT", &Record::commitment},
    {"FIRSTEXECUTION", &Record::firstExecution},
    {"TITLE", &Record::title},
    {"PARALLELTITLE", &Record::parallelTitle},
    {"ACT", &Record::act},
    {"MOVEMENT", &Record::movement},
    {"PIECETYPEORENSEMBLE", &Record::ensemble},
    {"GENRE", &Record::genre},
    {"STYLE", &Record::style},
    {"PURPOSE", &Record::purpose},
    {"EXTRACTEDFROM", &Record::extractedFrom},
    {"ASEQUENCENUMBER", &Record::sequenceNumber},
    {"ALPHANUMERICNUMBERING", &Record::alphanumericNumbering},
    {"CRITICALREVIEW", &Record::criticalReview},
    {"REVIEWER", &Record::reviewer},
    {"PIECETONALITY", &Record::pieceTonality},
    {"INSTRUMENT", &Record::instrument},
    {"ATEXTUALDESCRIPTION", &Record::textualDescription},
};

constexpr std::pair<const char*, DateValue Record::*> kDateFields[] = {
    {"DATEOFCOMPOSITION", &Record::compositionDate},
    {"DATEOFREVIEW", &Record::reviewDate},
};

}  // namespace

TDFClassificationR::TDFClassificationR(std::string description) : TDFTreeItemData(kKind, std::move(description))
{
    author = uniqueShortName = title = genre = style = "-";
}

TDFClassificationR TDFClassificationR::ForLanguage(const std::string& language)
{
    TDFClassificationR record(language);
    record.language = language;
    return record;
}

std::string TDFClassificationR::GetFieldText(std::string_view anyCase) const
{
    const std::string key = ToUpper(anyCase);
    for (const auto& [textKey, field] : kTextFields) {
        if (key == textKey)
            return this->*field;
    }
    for (const auto& [prefix, field] : kDateFields) {
        if (const auto text = (this->*field).GetFieldText(key, prefix))
            return (this->*field).IsEmpty() ? "" : *text;
    }
    if (key == "EPOCH")
        return EpochText(epochStart, epochEnd);
    if (key == "DURATION")
        return std::to_string(duration);
    if (key == "INSTRUMENTTONALITY")
        return InstrumentTonalityName(static_cast<int>(instrumentTonality));
    if (key == "PERFORMERS")
        return performers.empty() ? "" : "Performers";
    return kWrongField;
}

std::string InstrumentTonalityName(int index)
{
    return NameOf(static_cast<InstrumentTonality>(index), kInstrumentTonalityNames);
}

std::string EpochText(int start, int end)
{
    const auto year = [](int value) { return value == 0 ? "?" : std::to_string(value); };
    return start == 0 && end == 0 ? "" : year(start) + "-" + year(end);
}

}  // namespace partora
