/// The root of the analysis of a score: its parts, and the key that most of them share.
#pragma once

#include "analysis/tree/an_part.h"

#include <algorithm>
#include <array>
#include <memory>

namespace partora {
class Partitura;
}

namespace partora::analysis {

class AnalysisWindow;

class an_score : public TypedNode<an_score> {
public:
    static constexpr std::string_view kTypeName = "an_score";

    using TypedNode::TypedNode;

    /// Takes a part for each part of the score, with its voices as written down, and the key most of them share.
    /// Searches need the tree completed afterwards (`CompleteAnalysisTree`). Every window's score shows the one
    /// part list of the open score, so the tree is the same whichever window asks.
    void BuildFromScore(const Partitura& score, const AnalysisWindow& window);

    /// The score keeps nothing of what the database says of it.
    void ApplyAttribute(std::string_view /*key*/, std::string_view /*value*/) override {}

    std::vector<an_part*> GetParts() const { return ChildrenOf<an_part>(); }
    an_part* GetPart(int index) const { return GetChild<an_part>(index); }
    /// Part by part.
    std::vector<an_voice*> GetVoices() const { return CollectDescendants<an_voice>(); }
    /// The first voice of a part; null when either is missing.
    an_voice* GetFirstVoice(int part) const { return GetPart(part) ? GetPart(part)->GetVoice(0) : nullptr; }

    AnKeySignature GetKeySignature() const { return m_key; }
    /// Among keys that are equally frequent, the one with more flats wins.
    void ComputeKeySignature()
    {
        std::array<int, AnKeySignature::kCount> votes{};
        for (const an_part* part : GetParts())
            ++votes[part->GetKeySignature().GetIndex()];
        m_key.SetIndex(static_cast<int>(std::ranges::max_element(votes) - votes.begin()));
    }

    /// The motives of the score laid out in time, once they have been. It is not among the parts, so that later
    /// searches do not find the motives in it again.
    const an_part* GetMotivePart() const { return m_motivePart.get(); }
    /// Laying the motives out depends only on the analysed notes, so it is done once and kept.
    const an_part& KeepMotivePart(std::unique_ptr<an_part> part) const
    {
        m_motivePart = std::move(part);
        return *m_motivePart;
    }

private:
    AnKeySignature m_key;
    mutable std::unique_ptr<an_part> m_motivePart;
};

}  // namespace partora::analysis
