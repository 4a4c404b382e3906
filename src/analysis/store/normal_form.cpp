/*
 * Turns a score into a tree of tagged elements and stores that tree under the root of its package.
 * BuildNormalForm makes the sections in a fixed order: instruments, key signatures, time
 * signatures, one element for each motive found, and the reduction. Motives and reduction share
 * AddDescriptors, which puts the text of each criterion into a child of its own. ExportTNF builds
 * the tree only once a connection stands, and drops it after storing.
 */
#include "analysis/store/normal_form.h"

#include "analysis/search/motive_search.h"
#include "analysis/store/container_store.h"
#include "base/prompts.h"

namespace partora::analysis {

namespace {

/// The note that sounds when the instrument plays a written C.
std::string_view TranspositionName(int fifths)
{
    // Ordered by fifths from -5 to 5, so adding 5 gives the index: -2 reads entry 3, "B flat". The
    // empty name stands for 0, and is also the answer beyond either end.
    constexpr std::string_view kNames[] = {"D flat", "A flat", "E flat", "B flat", "F", "", "G", "D", "A", "E", "B"};
    constexpr int kMostFifths = 5;
    return std::abs(fifths) <= kMostFifths ? kNames[fifths + kMostFifths] : "";
}

void AddInstruments(an_node& nomenclature, const an_score& score)
{
    for (const an_part* part : score.GetParts()) {
        auto& instrument = nomenclature.Add<an_textcontainer>("Instrument");
        instrument.SetAttribute("name", part->GetName());
        instrument.SetAttribute("transposition", TranspositionName(part->KeyDifference().fifths));
    }
}

// `listedAs` is the tag looked for among the score's own children, `tag` the one their copies get
// in the form.
void AddSignatures(an_node& parent, std::string_view tag, const an_score& score, std::string_view listedAs)
{
    for (const an_textcontainer* listed : score.ChildrenOf<an_textcontainer>()) {
        if (listed->GetTagName() != listedAs)
            continue;
        // Every attribute of the signature but its tag, which the element has of its own.
        auto& copy = parent.Add<an_textcontainer>(tag);
        for (const Attribute& attribute : listed->GetAttributes()) {
            if (attribute.key != an_textcontainer::kTagKey)
                copy.SetAttribute(attribute.key, attribute.value);
        }
    }
}

void AddDescriptors(an_node& parent, const an_voice& voice, int start, int length)
{
    for (const SearchCriterion& criterion : voice.GetRepresentations()) {
        // A criterion without text for this stretch leaves no descriptor, so the parent may end up
        // with no children.
        const std::string text = criterion.GetText(start, length);
        if (text.empty())
            continue;
        auto& descriptor = parent.Add<an_textcontainer>("descriptor");
        // Key and text sit on the same node because ContainerStore::TextSearch looks for an
        // attribute and a content text together.
        descriptor.SetAttribute(kDescriptorTypeKey, GetKey(criterion.GetKind()));
        descriptor.SetContent(text);
    }
}

}  // namespace

std::unique_ptr<an_textcontainer> BuildNormalForm(const an_score& score)
{
    auto form = std::make_unique<an_textcontainer>("score");
    AddInstruments(form->Add<an_textcontainer>("nomenclature"), score);
    AddSignatures(form->Add<an_textcontainer>("tonality"), "keysignature", score, an_measure::kKeySignature);
    AddSignatures(form->Add<an_textcontainer>("metric"), "TimeSignature", score, an_measure::kTimeSignature);
    for (const Occurrence& motive : FindMotives(score, kMotiveKinds))
        AddDescriptors(form->Add<an_textcontainer>("thematicelement"), *motive.Voice(), motive.start, motive.length);

    // Added even when no voice belongs to the figured bass, and then left empty. A voice that does
    // is described over its whole length, not motive by motive.
    auto& reduction = form->Add<an_textcontainer>("Reduction");
    for (const an_voice* voice : score.GetVoices()) {
        if (voice->GetParent()->GetName() == kFiguredBassName)
            AddDescriptors(reduction, *voice, 0, voice->GetLength());
    }
    return form;
}

void ExportTNF(const an_score& score, std::string_view objectId)
{
    ContainerStore store;
    // The temporary tree lives until ReplaceRoot has returned, which is as long as the store needs
    // it.
    if (!store.IsConnected())
        MessageBoxAlone("Database is not installed; You cannot export the Talvo Normal Form.");
    else if (!store.ReplaceRoot({kNormalFormRootType, objectId}, *BuildNormalForm(score)))
        MessageBox("The Talvo Normal Form could not be stored in the database.", "Message", Icon::Error);
}

}  // namespace partora::analysis
