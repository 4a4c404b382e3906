/// The description of a musical work in one language.
#pragma once

#include "package/identification.h"

#include <deque>
#include <vector>

namespace partora {

enum class InstrumentTonality { None = -1, A = 0, B = 1, C = 2, G = 3 };
constexpr std::array<std::string_view, 4> kInstrumentTonalityNames = {"A", "B", "C", "G"};

struct Performer {
    std::string name;
    std::string role;
    UnreadXml unread;  ///< beside the name and the role in its element
};
using PerformerLIST = std::vector<Performer>;

class TDFClassificationR : public TDFTreeItemData {
public:
    static constexpr ItemKind kKind = ItemKind::Classification;

    std::string author;
    std::string uniqueShortName;
    std::string originalLanguage;
    std::string language;
    DateValue compositionDate;
    int epochStart = 0;
    int epochEnd = 0;
    std::string compositionLocation;
    std::string nationality;
    std::string dedicatedTo;
    std::string commitment;
    std::string firstExecution;
    std::string title;
    std::string parallelTitle;
    std::string act;
    std::string movement;
    std::string ensemble;
    std::string genre;
    std::string style;
    std::string purpose;
    std::string extractedFrom;
    std::string sequenceNumber;
    std::string alphanumericNumbering;
    int duration = 0;
    std::string criticalReview;
    std::string reviewer;
    DateValue reviewDate;
    std::string pieceTonality;
    std::string instrument;
    InstrumentTonality instrumentTonality = InstrumentTonality::None;
    std::string textualDescription;
    PerformerLIST performers;

    TDFClassificationR() : TDFTreeItemData(kKind) {}
    /// The fields that the dialog requires start as "-".
    explicit TDFClassificationR(std::string description);
    /// A record that is named after its language.
    static TDFClassificationR ForLanguage(const std::string& language);

    std::string GetAuthor() const { return author; }
    std::string GetUniqueShortName() const { return uniqueShortName; }
    std::string GetOriginalLanguage() const { return originalLanguage; }
    std::string GetLanguage() const { return language; }
    std::string GetCompositionLocation() const { return compositionLocation; }
    std::string GetNationality() const { return nationality; }
    std::string GetDedicatedTo() const { return dedicatedTo; }
    std::string GetCommitment() const { return commitment; }
    std::string GetFirstExecution() const { return firstExecution; }
    std::string GetTitle() const { return title; }
    std::string GetParallelTitle() const { return parallelTitle; }
    std::string GetAct() const { return act; }
    std::string GetMovement() const { return movement; }
    std::string GetEnsemble() const { return ensemble; }
    std::string GetGenre() const { return genre; }
    std::string GetStyle() const { return style; }
    std::string GetPurpose() const { return purpose; }
    std::string GetExtractedFrom() const { return extractedFrom; }
    std::string GetSequenceNumber() const { return sequenceNumber; }
    std::string GetAlphanumericNumbering() const { return alphanumericNumbering; }
    std::string GetCriticalReview() const { return criticalReview; }
    std::string GetReviewer() const { return reviewer; }
    std::string GetPieceTonality() const { return pieceTonality; }
    std::string GetInstrument() const { return instrument; }
    std::string GetTextualDescription() const { return textualDescription; }
    /// Takes the performers over in their order, in place of those it had.
    void SetPerformers(PerformerLIST list) { performers = std::move(list); }

    /// One field for the record page, by a key of any case.
    std::string GetFieldText(std::string_view key) const;
};

/// A component's classification records, one for each language. Adding one leaves references to the others valid.
using TDFCRLIST = std::deque<TDFClassificationR>;

/// "A", "B", "C" or "G"; empty for an index that names none of them.
std::string InstrumentTonalityName(int index);

/// "1800-1850", with "?" for a year that is 0; empty when both are.
std::string EpochText(int start, int end);

}  // namespace partora
