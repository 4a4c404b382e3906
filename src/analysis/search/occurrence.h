/// What a search finds: a stretch of a voice. It is valid as long as the analysis that holds the voice.
#pragma once

#include "analysis/analysis_window.h"
#include "analysis/tree/an_score.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace partora::analysis {

/// A named value that a search attaches; the data is the search's own and is not owned here.
struct OccurrenceAttribute {
    std::string key;
    std::string value;
    const void* data = nullptr;
};

struct Occurrence {
    static constexpr std::size_t kDescriptionLength = 31;

    const an_node* owner;  ///< Whose representation it was found in; none for one that no node holds.
    CriterionKind kind;    ///< The criterion under which it was found.
    int start;
    int length;
    int count = 0;                    ///< For a motive, how often it occurs in its voice.
    std::string description;          ///< Only read when there is no owner to describe the place.
    std::optional<std::string> text;  ///< What users or rules attached, joined by ";".
    std::vector<OccurrenceAttribute> attributes;

    const an_node* Owner() const { return owner; }
    /// The owner when it is a voice, which only the notes of a voice have; null otherwise.
    const an_voice* Voice() const { return dynamic_cast<const an_voice*>(owner); }
    int End() const { return start + length; }
    /// Nothing for an occurrence outside a voice.
    std::span<const AnNote> GetNotes() const;
    /// Asks the voice again, as the score may have changed since the search; at most 31 characters.
    std::string Description() const
    {
        return owner ? owner->DescribePosition(start).substr(0, kDescriptionLength) : description;
    }
    void SetDescription(std::string_view where) { description = where.substr(0, kDescriptionLength); }

    /// Nothing leaves the text as it is.
    void SetText(std::optional<std::string_view> replacement);
    void AppendText(std::string_view more);
    /// The text is kept even when there is no voice to write it into.
    void Annotate(std::string_view note);
    /// Gives the figures of its notes the highlight colour as their own, or the foreground colour again. Without a
    /// voice nothing happens, as with `Show`.
    void Highlight(bool on) const;
    /// Brings the measure of its first note into the window.
    void Show(AnalysisWindow& window) const;

    void AddAttribute(std::string_view key, std::string_view value, const void* data);
    /// The data of the first attribute with exactly that key.
    const void* GetAttribute(std::string_view key) const;
};

class OccurrenceList : public std::vector<Occurrence> {
public:
    using std::vector<Occurrence>::vector;

    int Count() const { return static_cast<int>(size()); }
    Occurrence& At(int i) { return (*this)[i]; }
    const Occurrence& At(int i) const { return (*this)[i]; }
    void Add(Occurrence occurrence) { push_back(std::move(occurrence)); }
    void AddCopies(const OccurrenceList& other) { insert(end(), other.begin(), other.end()); }
    void RemoveAt(int i) { erase(begin() + i); }
    void Sort(const std::function<bool(const Occurrence&, const Occurrence&)>& before)
    {
        std::stable_sort(begin(), end(), before);
    }
    /// Of the occurrences with one owner and one start, the first stays.
    void RemoveDuplicates();
    void HighlightAll(bool on) const;
};

/// Voice by voice, and within a voice criterion by criterion. A query that is a stretch of a voice from `firstPlace` on
/// keeps the places of its notes, so that under the voice's own notes, which hold their places, it is found where it
/// lies.
OccurrenceList FindOccurrences(std::span<an_voice* const> voices, std::span<const AnNote> query, KindFilter kinds,
                               int firstPlace = 0);

}  // namespace partora::analysis
