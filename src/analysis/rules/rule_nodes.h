/// The two kinds of rule set that users define: rewriting rules, which reduce a melody, and chord sets, the "harmony
/// rules". Their nodes keep everything in attributes, so they come back whole from the database.
#pragma once

#include "analysis/tree/an_node.h"
#include "analysis/tree/an_part.h"
#include "analysis/values/an_note.h"

#include <optional>
#include <span>

namespace partora {
class Partitura;
struct ScoreContent;
}  // namespace partora

namespace partora::analysis {

class an_score;

/// One note.
class an_figurecontainer : public TypedNode<an_figurecontainer> {
public:
    static constexpr std::string_view kTypeName = "an_figurecontainer";
    using TypedNode::TypedNode;

    AnNote GetNote() const;
    /// The note's text form, and its text as the tag.
    void SetNote(const AnNote& note);
    /// The note in its text form; the tag stays its text.
    void SetFigure(std::string_view text) { SetAttribute("Figure", text); }
    /// The text that the note carries.
    void SetTag(std::string_view tag) { SetAttribute("Tag", tag); }

    std::string GetContent() const override { return GetAttribute("Figure").value_or(""); }
    /// The whole text is the one figure.
    void SetContent(std::string_view text, std::string_view /*separators*/) override { SetFigure(text); }
    using an_node::SetContent;
    /// The note's text form with the tag as its text; nothing without a note.
    std::string WriteContent(int first = 0, int count = -1) const override;
    void ApplyAttribute(std::string_view key, std::string_view value) override
    {
        if (key == "Figure")
            SetFigure(value);
        else if (key == "Tag")
            SetTag(value);
    }
};

/// A tonality in which a chord belongs.
class an_tonalitycontainer : public TypedNode<an_tonalitycontainer> {
public:
    static constexpr std::string_view kTypeName = "an_tonalitycontainer";
    using TypedNode::TypedNode;

    Pitch GetTonic() const { return ParseNote(GetAttribute("Figure").value_or("")).pitch; }
    void SetFigure(std::string_view tonic) { SetAttribute("Figure", tonic); }
    std::string GetMode() const { return GetAttribute("Mode").value_or(""); }
    void SetMode(std::string_view mode) { SetAttribute("Mode", mode); }
    void ApplyAttribute(std::string_view key, std::string_view value) override
    {
        if (key == "Figure")
            SetFigure(value);
        else if (key == "Mode")
            SetMode(value);
    }
};

/// A node whose figure containers are a sequence of notes.
class NoteSequence : public an_node {
public:
    using an_node::an_node;

    std::vector<AnNote> GetNotes() const;
    void AddNote(const AnNote& note);
};

class an_rulecondition : public TypedNode<an_rulecondition, NoteSequence> {
public:
    static constexpr std::string_view kTypeName = "an_rulecondition";
    using TypedNode::TypedNode;
};

class an_ruleresult : public TypedNode<an_ruleresult, NoteSequence> {
public:
    static constexpr std::string_view kTypeName = "an_ruleresult";
    using TypedNode::TypedNode;
};

/// Where a melody has the shape of the condition, the result stands for it.
class an_singlerule : public TypedNode<an_singlerule> {
public:
    static constexpr std::string_view kTypeName = "an_singlerule";
    using TypedNode::TypedNode;

    /// Null when the rule has none.
    const an_rulecondition* GetCondition() const { return GetChild<an_rulecondition>(); }
    const an_ruleresult* GetResult() const { return GetChild<an_ruleresult>(); }
};

/// A chord with its bass on C. Its result is a note whose text names it.
class an_chordtemplate : public TypedNode<an_chordtemplate, NoteSequence> {
public:
    static constexpr std::string_view kTypeName = "an_chordtemplate";
    using TypedNode::TypedNode;

    std::vector<AnNote> GetResult() const;
    /// The text of the note that the result's first figure holds; none without a result, a figure or a note.
    std::optional<std::string> GetLabel() const;
    void SetCipher(std::string_view cipher) { SetAttribute("Cipher", cipher); }
    void ApplyAttribute(std::string_view key, std::string_view value) override
    {
        if (key == "Cipher")
            SetCipher(value);
    }
};

/// A named set. The user writes and reads it as a score of two parts with a measure for each rule: the condition or
/// the chord above, the result below.
class RuleSet : public an_node {
public:
    struct Rule {
        std::vector<AnNote> upper;
        std::vector<AnNote> lower;
    };

    using an_node::an_node;

    std::string GetName() const override { return GetAttribute("name").value_or(""); }
    void SetName(std::string_view name) { SetAttribute("name", name); }
    void ApplyAttribute(std::string_view key, std::string_view value) override
    {
        if (key == "name")
            SetName(value);
    }

    /// The type of the root under which the database keeps all sets of its kind.
    virtual std::string_view GetRootType() const = 0;
    /// Into the database under that root, in the place of the set of the same name, which stays if this fails.
    [[nodiscard]] bool Save();
    virtual std::vector<Rule> GetRules() const = 0;
    virtual void AddRule(int number, std::span<const AnNote> upper, const AnNote& result) = 0;
};

class an_rewritrule : public TypedNode<an_rewritrule, RuleSet> {
public:
    static constexpr std::string_view kTypeName = "an_rewritrule";
    using TypedNode::TypedNode;

    std::string_view GetRootType() const override { return "rewritingrules"; }
    /// The i-th rule; null when there are fewer.
    const an_singlerule* RuleAt(int i) const { return GetChild<an_singlerule>(i); }
    std::vector<Rule> GetRules() const override;
    void AddRule(int number, std::span<const AnNote> upper, const AnNote& result) override;

    /// Adds a rule for each measure of the score in which its second part has a note.
    void RulesFromScore(const ScoreContent& score);
    /// Writes the rules into the first two parts of the open score.
    void RulesToScore(Partitura& score) const;

    /// Makes a new output part of one voice: wherever a voice of the score has the intervals and texts of a rule's
    /// condition, on any degree, it holds the rule's result, transposed likewise; elsewhere it rests. The output
    /// stays until the next application.
    void ApplyRules(const an_score& score);
    /// Null until the rules are applied to a score that has a voice.
    const an_part* GetOutputPart() const { return m_output.get(); }
    const an_voice* GetOutputVoice() const { return m_output ? m_output->GetChild<an_voice>() : nullptr; }

private:
    std::unique_ptr<an_part> m_output;
};

class an_chordset : public TypedNode<an_chordset, RuleSet> {
public:
    static constexpr std::string_view kTypeName = "an_chordset";
    using TypedNode::TypedNode;

    std::string_view GetRootType() const override { return "chordsets"; }
    std::vector<Rule> GetRules() const override;
    /// Takes only the first chord of `upper`.
    void AddRule(int number, std::span<const AnNote> upper, const AnNote& result) override;

    /// Adds a chord for each measure of the score in which its second part has a note.
    void FromScore(const ScoreContent& score);
    /// Writes the chords into the first two parts of the open score.
    void ToScore(Partitura& score) const;
};

}  // namespace partora::analysis
