/*
 * Checks the node tree that holds an analysis: how nodes are made by name, keep attributes, own
 * their children and write themselves as tags, and how scores, parts, voices and measures answer
 * musical questions. The tests build small trees with Add or CreateNode, change them and compare
 * the result with texts or values typed in place. Notes are kept by the voice, and a measure
 * reaches its share of them through its own count, so the order in which notes, counts, lengths
 * and onsets are set matters. Texts and voices hold their content as a list of representations, of
 * which the first is the one read back.
 */
#include "analysis/harmony/spelling.h"
#include "analysis/search/occurrence.h"
#include "analysis/tree/an_score.h"
#include "analysis/tree/an_textcontainer.h"
#include "base/service.h"
#include "symbols/chiave.h"

#include <gmock/gmock.h>

#include <tuple>
#include <utility>

namespace partora::analysis {
namespace {

// A name without a registered class is no error: it gives a text container with that name as its
// tag, and the empty name does too.
TEST(Nodes, AreMadeByNameAndKeepTheirAttributesInPlace)
{
    const std::unique_ptr<an_node> unknown = CreateNode("tonality", 3);
    ASSERT_TRUE(dynamic_cast<an_textcontainer*>(unknown.get()));
    EXPECT_EQ(unknown->GetTagName(), "tonality");
    EXPECT_EQ(unknown->GetNumber(), 3);
    EXPECT_TRUE(dynamic_cast<an_part*>(CreateNode("an_part", 0).get()));
    EXPECT_EQ(CreateNode("", 0)->GetTagName(), "");

    an_score score;
    EXPECT_EQ(score.WriteTag(), "<an_score>\n</an_score>\n");
    auto& flute = score.Add<an_part>();
    flute.SetInstrument("Flute");
    score.Add<an_textcontainer>("metric");
    auto& oboe = score.Add<an_part>();
    oboe.SetInstrument("Oboe");
    EXPECT_EQ(score.GetPart(1), &oboe) << "the text container between them is not counted";
    EXPECT_EQ(score.GetPart(2), nullptr);
    EXPECT_EQ(oboe.Add<an_voice>().GetPathName(), "  Oboe Oboe, Voice 0");

    an_textcontainer tag("t");
    tag.SetAttribute("a", "1");
    tag.SetAttribute("b", "2");
    // Setting a key again replaces its value where it stands: "a" stays before "b". The angle
    // brackets are written as they are, without escaping.
    tag.SetAttribute("a", "<3>");
    EXPECT_EQ(tag.WriteTag(), "<t a=\"<3>\" b=\"2\">\n</t>\n");
    // The tag text is made of attributes and children, so the content is left out while the child
    // added next shows up inside.
    tag.SetContent("never in the tag text");
    tag.Add<an_textcontainer>("metric");
    EXPECT_EQ(tag.WriteTag(), "<t a=\"<3>\" b=\"2\">\n<metric>\n</metric>\n</t>\n");

    an_part part;
    // In a text container this key supplies the tag's name and is not written as an attribute. A
    // part treats it like any other key.
    part.SetAttribute(an_textcontainer::kTagKey, "t");
    EXPECT_EQ(part.WriteTag(), "<an_part talvo_tag=\"t\">\n</an_part>\n") << "only a text container's tag is its name";
}

// A class that is not registered would come back as a text container and report that type name
// instead of its own. For "an_textcontainer" itself both outcomes look the same, so that entry
// cannot show a missing registration.
TEST(Nodes, EveryClassOfTheAnalysisIsMadeByItsName)
{
    for (const char* name : {"an_score", "an_part", "an_voice", "an_measure", "an_textcontainer", "an_singlerule",
                             "an_rewritrule", "an_tonalitycontainer", "an_figurecontainer", "an_chordtemplate",
                             "an_rulecondition", "an_ruleresult", "an_chordset"})
        EXPECT_EQ(CreateNode(name, 0)->GetTypeName(), name);
}

TEST(Nodes, TakeOverOnlyTheKeysTheyKnowFromTheDatabase)
{
    const std::unique_ptr<an_node> score = CreateNode("an_score", 0);
    EXPECT_EQ(score->GetName(), "");
    // The store sets every attribute itself; what a class makes of one is its own.
    for (const char* type : {"an_score", "an_part", "an_measure", "descriptor", "an_textcontainer", "an_chordset",
                             "an_figurecontainer", "an_tonalitycontainer"}) {
        const std::unique_ptr<an_node> node = CreateNode(type, 0);
        // Counted beforehand because a new node may already have attributes, as "descriptor" has
        // its tag. The count also notices an "id" that was stored under some other key.
        const std::size_t attributes = node->GetAttributes().size();
        node->ApplyAttribute("id", "PUB0001");
        EXPECT_EQ(node->GetAttribute("id"), std::nullopt) << type;
        EXPECT_EQ(node->GetAttributes().size(), attributes) << type;
    }
    const std::unique_ptr<an_node> part = CreateNode("an_part", 0);
    // The counterpart to the loop above: keys that the class does know are kept under the same
    // name.
    part->ApplyAttribute("Instrument", "Oboe");
    EXPECT_EQ(part->GetAttribute("Instrument"), "Oboe");
    const std::unique_ptr<an_node> chord = CreateNode("an_chordtemplate", 0);
    chord->ApplyAttribute("Cipher", "7");
    EXPECT_EQ(chord->GetAttribute("Cipher"), "7");
}

TEST(Nodes, TheLatestRegistrationOfANameIsTheOneThatMakesIt)
{
    // The registry is declared before the Provide, so it outlives it. Registering into a registry
    // of its own keeps "tonality" unknown for the other tests, which use it as a name without a
    // class.
    NodeTypes types;
    const Provide<NodeTypes> installed(types);
    ASSERT_TRUE(FindNodeType("an_textcontainer")) << "always registered";
    // Names are compared with their case, so "an_Part" does not find "an_part".
    EXPECT_EQ(FindNodeType("an_Part"), nullptr);
    EXPECT_EQ(FindNodeType("tonality"), nullptr);

    RegisterNodeType("tonality",
                     [](int number) -> std::unique_ptr<an_node> { return std::make_unique<an_part>(number); });
    // The second registration neither fails nor is ignored. Lookup must return this very entry,
    // and the number 2 below shows that CreateNode hands its number to the registered function.
    const NodeTypes::Entry& later = RegisterNodeType(
        "tonality", [](int number) -> std::unique_ptr<an_node> { return std::make_unique<an_voice>(number); });
    EXPECT_EQ(FindNodeType("tonality"), &later);
    EXPECT_EQ(later.name, "tonality");
    EXPECT_TRUE(dynamic_cast<an_voice*>(CreateNode("tonality", 2).get()));
    EXPECT_EQ(CreateNode("tonality", 2)->GetNumber(), 2);
}

// The children are metric, Flute, metric and Oboe, in this order. The same index therefore means
// different nodes: child 1 is Flute, but child 1 among the parts is Oboe.
TEST(Nodes, ChildrenAreCountedFoundAndRemovedByType)
{
    an_score score;
    score.Add<an_textcontainer>("metric").SetAttribute("value", "3/4");
    auto& first = score.Add<an_part>();
    first.SetInstrument("Flute");
    score.Add<an_textcontainer>("metric");
    auto& second = score.Add<an_part>();
    second.SetInstrument("Oboe");

    EXPECT_EQ(score.CountChildren(), 4);
    EXPECT_EQ(score.CountChildren("an_part"), 2);
    EXPECT_EQ(score.CountChildren("metric"), 2) << "a text container is of the type its tag names";
    EXPECT_EQ(score.GetChild(1, "an_part"), &second);
    EXPECT_EQ(score.GetChild(2, "an_part"), nullptr);
    EXPECT_EQ(score.GetChild(1), &first);
    EXPECT_EQ(score.GetChild(4), nullptr);
    EXPECT_EQ(score.FindChild("an_part", "Instrument", "Oboe"), &second);
    // Attribute values are compared with their case too.
    EXPECT_EQ(score.FindChild("an_part", "Instrument", "oboe"), nullptr);
    EXPECT_EQ(score.FindChild("metric", "value", "3/4"), score.GetChild(0));
    EXPECT_EQ(score.FindChild("metric", "value", ""), nullptr) << "a child without the attribute does not match";

    EXPECT_EQ(first.AttributeKey(0), "Instrument");
    EXPECT_EQ(first.AttributeValue(0), "Flute");
    // Flute has a single attribute, so index 1 is past the end. An index out of range, even a
    // negative one, gives nullopt.
    EXPECT_EQ(first.AttributeKey(1), std::nullopt);
    EXPECT_EQ(first.AttributeValue(-1), std::nullopt);

    EXPECT_TRUE(score.IsValidSegment(0, 3)) << "a node without notes refuses no stretch";
    EXPECT_EQ(score.DescribePosition(0), "");
    EXPECT_EQ(score.TimeAt(2), 0);

    // Lives on the stack and belongs to no tree. Removing a node that is not a child must leave
    // both it and the children alone.
    an_part stranger;
    score.RemoveChild(stranger);
    EXPECT_EQ(score.CountChildren(), 4);
    score.RemoveChild(first);
    EXPECT_EQ(score.CountChildren("an_part"), 1);
    // Parts are numbered by their place among those that remain, so Oboe moves from 1 to 0.
    EXPECT_EQ(score.GetPart(0), &second);

    an_voice& voice = second.Add<an_voice>();
    voice.AddMeasure({3, 4});
    // A voice keeps a list of its measures beside the children of the base class. Removing the
    // child must shorten that list as well, or it would keep a pointer to a measure that has left.
    an_measure& last = voice.AddMeasure({2, 4});
    voice.RemoveChild(last);
    EXPECT_EQ(voice.GetMeasures().size(), 1u) << "the voice forgets the measure it no longer has";
}

TEST(Nodes, ANodeKeepsTheParentItHasAndIsNeverAChildTwice)
{
    an_score score;
    auto& part = score.Add<an_part>();
    score.Add<an_part>();
    // The pointer handed over already belongs to the tree. AddChild has to let go of it without
    // deleting it, since otherwise the part would be destroyed twice.
    EXPECT_EQ(&score.AddChild(std::unique_ptr<an_node>(&part)), &part);
    EXPECT_EQ(score.CountChildren(), 2);
    EXPECT_EQ(score.GetChild(0), &part);

    an_score other;
    // The same rule for SetParent: the parent a node already has wins, so the other score stays
    // empty and the pointer is released.
    EXPECT_EQ(&an_node::SetParent(std::unique_ptr<an_node>(&part), other), &part);
    EXPECT_EQ(part.GetParent(), &score);
    EXPECT_EQ(other.CountChildren(), 0);

    // A node without a parent is really taken over here, with its number unchanged, and from then
    // on the other score owns it.
    an_node& loose = an_node::SetParent(std::make_unique<an_voice>(3), other);
    EXPECT_EQ(loose.GetParent(), &other);
    EXPECT_EQ(other.GetChild(0), &loose);
    EXPECT_EQ(loose.GetNumber(), 3);
}

// The order is that of a walk in depth: first, then nested inside it, and last at the end although
// it lies nearer to the root.
TEST(Nodes, DescendantsOfATypeAreCollectedParentsFirst)
{
    an_textcontainer form("score");
    auto& theme = form.Add<an_textcontainer>("thematicelement");
    auto& first = theme.Add<an_textcontainer>("descriptor");
    auto& nested = first.Add<an_textcontainer>("descriptor");
    // The voice lies two levels down, below a part, so the search must go through nodes of other
    // types.
    form.Add<an_part>().Add<an_voice>();
    auto& last = form.Add<an_textcontainer>("descriptor");
    EXPECT_EQ(form.CollectDescendants("descriptor"), (std::vector<an_node*>{&first, &nested, &last}));
    EXPECT_EQ(form.CollectDescendants("an_voice").size(), 1U);
    EXPECT_THAT(form.CollectDescendants("score"), testing::IsEmpty()) << "the node itself is not its descendant";
}

/// Notes when it is prepared.
struct Prepared : TypedNode<Prepared> {
    static constexpr std::string_view kTypeName = "prepared";
    Prepared(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void Prepare() override { m_log.push_back(m_name); }
    std::string m_name;
    // All nodes of a tree write into the same list, which makes their order visible. The list must
    // outlive them.
    std::vector<std::string>& m_log;
};

TEST(Nodes, ATreeIsPreparedChildrenFirstAndEachNodeReachesItsRoot)
{
    // Both ways of preparing a tree must pass the same checks. The plus turns the lambda into a
    // plain function pointer, so that both entries have one type.
    for (void (*complete)(an_node&) : {+[](an_node& node) { node.PrepareTree(); }, &CompleteAnalysisTree}) {
        std::vector<std::string> log;
        Prepared root("root", log);
        auto& first = root.Add<Prepared>("first", log);
        auto& inner = first.Add<Prepared>("inner", log);
        root.Add<Prepared>("second", log);
        complete(root);
        // Children come in the order they were added, each after its own children: inner, first,
        // second and then the root. A node can thus rely on everything below it being ready.
        EXPECT_THAT(log, testing::ElementsAre("inner", "first", "second", "root"));
        EXPECT_EQ(&inner.GetRoot(), &root);
        EXPECT_EQ(&root.GetRoot(), &root);
        log.clear();
        // The nodes were prepared once already and are prepared again: nothing remembers the
        // earlier pass.
        complete(first);
        EXPECT_THAT(log, testing::ElementsAre("inner", "first")) << "a subtree alone";
    }
}

TEST(Nodes, ATextContainerIsOfTheTypeItsTagNamesAndHasNoTextUntilItGetsOne)
{
    const std::unique_ptr<an_node> made = CreateNode("descriptor", 0);
    EXPECT_EQ(made->GetTagName(), "descriptor");
    // GetTypeName answers with the class, while IsType goes by the tag of a text container. For a
    // part the two agree.
    EXPECT_EQ(made->GetTypeName(), "an_textcontainer");
    EXPECT_TRUE(made->IsType("descriptor"));
    EXPECT_FALSE(made->IsType("an_textcontainer"));
    EXPECT_FALSE(made->IsType("Descriptor"));
    EXPECT_TRUE(an_part().IsType("an_part"));
    EXPECT_EQ(an_part().GetTypeName(), "an_part");

    // Made by the class's own name, it has no tag at all.
    const std::unique_ptr<an_node> plain = CreateNode("an_textcontainer", 0);
    EXPECT_EQ(plain->GetTypeName(), "an_textcontainer");
    EXPECT_EQ(plain->GetTagName(), "");
    EXPECT_FALSE(plain->IsType("an_textcontainer"));
    // A missing tag matches no name, not even the empty one, so a node without a tag is not found
    // by type.
    EXPECT_FALSE(plain->IsType(""));
    EXPECT_EQ(plain->WriteTag(), "<>\n</>\n");

    auto& container = dynamic_cast<an_textcontainer&>(*made);
    // No text and an empty text are different states: nullopt until the first SetContent, and ""
    // after an empty one.
    EXPECT_EQ(container.GetText(), std::nullopt);
    container.SetContent("");
    EXPECT_EQ(container.GetText(), "");

    // It stands nowhere in the score, so what is found in it is neither marked nor labelled.
    const Occurrence found{nullptr, CriterionKind::Text, 0, 1};
    const an_node& node = container;
    node.HighlightOccurrence(found, true);
    node.AnnotateOccurrence(found, "A1");
    EXPECT_EQ(node.WriteTag(), "<descriptor>\n</descriptor>\n");
    // Three answers are compared at once: the stretch is allowed, its place has no description,
    // and its time is 0.
    EXPECT_EQ(std::tuple(node.IsValidSegment(0, 1), node.DescribePosition(0), node.TimeAt(1)),
              std::tuple(true, std::string(), Fraction()))
        << "any stretch of it may be a motive, standing nowhere";
    EXPECT_EQ(container.GetText(), "");
}

TEST(Nodes, ATextContainerKeepsTheFirstTextItIsGiven)
{
    EXPECT_EQ(an_part().NewRepresentation(), nullptr) << "a node that keeps no content makes no representation";
    an_textcontainer container("descriptor");
    // Made on request and handed to the caller; the container itself gains nothing by it.
    const std::unique_ptr<SearchCriterion> made = container.NewRepresentation();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), CriterionKind::Text);

    // Put together in pieces because a string made from one literal would end at the zero byte.
    // The text has five characters.
    const std::string withZero = std::string("Ab4") + '\0' + ",";
    container.SetContent(withZero);
    container.SetContent("later");
    EXPECT_EQ(container.GetText(), withZero) << "a zero byte is a character, and the later text lands behind the end";
    // GetContent agrees with GetText: both read the first of the two representations.
    EXPECT_EQ(container.GetContent(), withZero);
    EXPECT_EQ(container.CountRepresentations(), 2) << "each text adds a representation";
}

TEST(Nodes, AnUnknownNameMadeUnderAParentBecomesItsLastChildWithThatTag)
{
    an_score score;
    score.Add<an_part>();
    // With a parent given, the node belongs to the score at once, so a reference is returned and
    // not an owning pointer. Its index is 1, after the part.
    an_node& made = CreateNode("tonality", score, 4);
    EXPECT_EQ(score.GetChild(1), &made);
    EXPECT_EQ(made.GetParent(), &score);
    EXPECT_EQ(made.GetNumber(), 4);
    EXPECT_EQ(made.GetAttribute(an_textcontainer::kTagKey), "tonality");
    EXPECT_EQ(made.GetTagName(), "tonality");
    EXPECT_TRUE(dynamic_cast<an_part*>(&CreateNode("an_part", score, 0)));
}

// A stretch is given by its first index and a count. Of the five notes, (1, 3) takes D4, E4 and
// F4, while (3, 3) would need a sixth note and gives null.
TEST(Nodes, AStretchOfAVoiceIsANewVoiceOfThoseNotesAndOfEveryRepresentationOfThem)
{
    const std::unique_ptr<an_voice> voice = NewQueryVoice("C4,1/4;D4,1/8;E4,1/8;F4,1/2;G4,1/4");
    ASSERT_GT(voice->CountRepresentations(), 1);
    EXPECT_EQ(voice->GetRepresentation(), voice->RepresentationAt(0));
    EXPECT_EQ(voice->GetRepresentation()->GetKind(), CriterionKind::Voice);
    // Indices run from 0, so the count itself is the first index past the end and gives null.
    EXPECT_EQ(voice->RepresentationAt(voice->CountRepresentations()), nullptr);
    EXPECT_EQ(voice->FindRepresentation(CriterionKind::Rhythm)->GetKind(), CriterionKind::Rhythm);
    EXPECT_EQ(voice->FindRepresentation(CriterionKind::FiguredBass), nullptr) << "a voice of no part has no figures";
    // The qualified call runs the base class's version, which counts the items of the content,
    // here five notes.
    EXPECT_EQ(voice->an_node::GetLength(), 5);

    EXPECT_EQ(voice->Subsequence(3, 3), nullptr) << "it runs past the end";
    EXPECT_EQ(voice->Subsequence(-1, 2), nullptr);
    const std::unique_ptr<SearchCriterion> middle = voice->Subsequence(1, 3);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->GetKind(), CriterionKind::Voice);
    EXPECT_EQ(middle->GetText(), voice->GetRepresentation()->GetText(1, 3));

    // Unlike Subsequence, which returns a criterion alone, this makes a whole node. It starts
    // without a parent and with number 0.
    const std::unique_ptr<an_node> stretch = voice->NewSubnode(1, 3);
    auto* copy = dynamic_cast<an_voice*>(stretch.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetNumber(), 0);
    // Compared with a voice typed from the same three notes, so a copied stretch cannot be told
    // from one entered directly.
    EXPECT_EQ(copy->GetContent(), NewQueryVoice("D4,1/8;E4,1/8;F4,1/2")->GetContent());
    EXPECT_EQ(copy->CountRepresentations(), voice->CountRepresentations()) << "derived again from its notes";
    EXPECT_EQ(copy->FindRepresentation(CriterionKind::Rhythm)->GetText(),
              NewQueryVoice("D4,1/8;E4,1/8;F4,1/2")->FindRepresentation(CriterionKind::Rhythm)->GetText());
    // Two notes from index 4 would end at 6, past the five there are, so no shortened voice is
    // made.
    EXPECT_EQ(voice->NewSubnode(4, 2), nullptr);
}

TEST(Nodes, ANodeWritesAStretchOfItsFirstRepresentationAsItsContent)
{
    an_voice voice;
    voice.SetContent("C4,1/4;D4,1/8;E4,1/8;F4,1/2");
    // Kept from before PrepareTree, to show that preparing leaves the written notes unchanged.
    const std::string unprepared = voice.WriteContent();
    voice.PrepareTree();
    EXPECT_EQ(voice.WriteContent(), voice.GetRepresentation()->GetText());
    EXPECT_EQ(unprepared, voice.WriteContent()) << "a voice writes its notes before it is prepared too";
    // Index 1 with a count of 2 is D4 and E4; with the index alone, the stretch runs to the end.
    EXPECT_EQ(voice.WriteContent(1, 2), voice.GetRepresentation()->GetText(1, 2));
    EXPECT_EQ(voice.WriteContent(2), voice.GetRepresentation()->GetText(2));
    EXPECT_EQ(voice.WriteContent(1, 2), NewQueryVoice("D4,1/8;E4,1/8")->WriteContent());
    // A start behind the last note gives an empty text, and does not fail.
    EXPECT_EQ(voice.WriteContent(9, 2), "");

    an_textcontainer text("descriptor");
    text.SetContent("C4,;");
    EXPECT_EQ(text.WriteContent(), "") << "a text has no text form of its own";
    EXPECT_EQ(an_part().WriteContent(), "");
}

// What a separator does depends on the class: a voice splits at it into notes, a text ignores it,
// and a part drops the whole content.
TEST(Nodes, AContentReadThroughTheBaseIsSplitAtTheSeparatorsItIsGiven)
{
    const std::unique_ptr<an_node> voice = CreateNode("an_voice", 0);
    // The split happens at "|" alone. The comma inside each note belongs to the note, so the
    // result is two notes and not four pieces.
    voice->SetContent("C4,1/4|D4,1/8", "|");
    EXPECT_EQ(voice->GetLength(), 2);
    const std::unique_ptr<an_node> byDefault = CreateNode("an_voice", 0);
    // No separator is given, although the call goes through the base class: the voice must still
    // split at ";".
    byDefault->SetContent("C4,1/4;D4,1/8;E4,1/8");
    EXPECT_EQ(byDefault->GetLength(), 3) << "a voice's own separator";

    const std::unique_ptr<an_node> text = CreateNode("descriptor", 0);
    text->SetContent("a|b", "|");
    EXPECT_EQ(dynamic_cast<an_textcontainer&>(*text).GetText(), "a|b") << "a text keeps every character";
    const std::unique_ptr<an_node> part = CreateNode("an_part", 0);
    part->SetContent("C4,1/4", ";");
    EXPECT_EQ(part->CountRepresentations(), 0);
}

TEST(Nodes, OnlyANodeOfAKindOfContentGetsAnEmptyRepresentationAndOnlyOnce)
{
    an_part part;
    // A part has no kind of content, so there is nothing to make. The calls below must cope with
    // that and answer 0 or null, even for a stretch of no length.
    part.EnsureRepresentation();
    EXPECT_EQ(part.CountRepresentations(), 0);
    EXPECT_EQ(part.GetRepresentation(), nullptr);
    EXPECT_EQ(part.GetLength(), 0);
    EXPECT_EQ(part.Subsequence(0, 0), nullptr);
    EXPECT_EQ(part.NewSubnode(0, 0), nullptr);

    an_voice voice;
    // The new representation is of the voice's own kind and holds no notes, so the length stays 0.
    voice.EnsureRepresentation();
    ASSERT_EQ(voice.CountRepresentations(), 1);
    EXPECT_EQ(voice.GetRepresentation()->GetKind(), CriterionKind::Voice);
    EXPECT_EQ(voice.an_node::GetLength(), 0);

    an_textcontainer text("descriptor");
    text.SetContent("ab");
    text.EnsureRepresentation();
    EXPECT_EQ(text.CountRepresentations(), 1) << "one it has already";
    // Two characters from index 1 would run past the end of "ab". A text gives what is left, where
    // a voice returns null for a stretch that is too long.
    const std::unique_ptr<an_node> tail = text.NewSubnode(1, 2);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->GetTypeName(), "an_textcontainer");
    EXPECT_EQ(dynamic_cast<an_textcontainer&>(*tail).GetText(), "b");
}

TEST(Nodes, AMeasureListsEachSignatureOnceUnderTheRootAndReadsItsAttributesBack)
{
    an_score tree;
    an_voice& voice = tree.Add<an_part>().Add<an_voice>();
    // Four measures with three different meters. Each measure reports its signature to the root,
    // where the second 3/4 finds its entry already there.
    for (const RawRatio meter : {RawRatio{6, 8}, {3, 4}, {3, 4}, {2, 4}})
        voice.AddMeasure(meter);
    std::vector<std::string> listed;
    // The root's children also include the part and the key signatures, so they are filtered by
    // tag.
    for (const auto& child : tree.GetChildren()) {
        if (child->GetTagName() == an_measure::kTimeSignature)
            listed.push_back(child->GetAttribute("value").value_or(""));
    }
    EXPECT_THAT(listed, testing::ElementsAre("6/8", "3/4", "2/4")) << "6/8 is not reduced";
    // Changing one measure adds the new key beside C Major, whose entry stays.
    voice.GetMeasure(1)->SetKeySignature(AnKeySignature("D Major"));
    EXPECT_EQ(tree.CountChildren(an_measure::kKeySignature), 2) << "C Major once for all four, then D Major";
    EXPECT_NE(tree.FindChild(an_measure::kKeySignature, "value", "D Major"), nullptr);

    an_measure alone;
    alone.SetTimeSignature(3, 4);
    EXPECT_EQ(alone.GetChildren().size(), 1u) << "without a tree it is its own root";
    // A part of the ratio that is missing counts as 1: "5" is 5/1 and "/4" is 1/4. A denominator
    // of 0 is read as 1 as well, so the ratio can be divided.
    for (const auto& [text, numerator, denominator] :
         {std::tuple{"5", 5, 1}, {"/4", 1, 4}, {"7/8", 7, 8}, {"2/0", 2, 1}}) {
        alone.ApplyAttribute("TimeSignature", text);
        EXPECT_EQ(alone.GetTimeSignature().numerator, numerator) << text;
        EXPECT_EQ(alone.GetTimeSignature().denominator, denominator) << text;
    }
    alone.ApplyAttribute("KeySignature", "D Major");
    EXPECT_EQ(alone.GetKeySignature().GetName(), "D Major");
    // An unknown key name does not leave the earlier D Major in place but resets the measure to C
    // Major.
    alone.ApplyAttribute("KeySignature", "H Major");
    EXPECT_EQ(alone.GetKeySignature().GetName(), "C Major");
    alone.ApplyAttribute("BeginAt", "7");
    // A text that is no number counts as 0, and the attribute is rewritten to match, so "many" is
    // not kept.
    alone.ApplyAttribute("NFigures", "many");
    EXPECT_EQ(std::pair(alone.GetBeginAt(), alone.GetNFigures()), std::pair(7, 0));
    EXPECT_EQ(alone.GetAttribute("NFigures"), "0");
}

// The notes lie in the voice. A measure finds its own by where it begins and how many figures it
// has, and an index given to NoteAt counts from the measure's first note.
TEST(Nodes, AMeasureReachesItsOwnNotesOnlyAndTimesThemFromItsStart)
{
    an_measure bare;
    EXPECT_EQ(std::pair(bare.GetBeginAt(), bare.GetNFigures()), std::pair(-1, -1)) << "until they are set";
    EXPECT_EQ(bare.NoteAt(0), nullptr);
    bare.AppendNote(ParseNote("C4,1/4"));
    EXPECT_EQ(bare.GetLength(), 0) << "a measure of no voice takes no note";

    an_voice voice;
    an_measure& first = voice.AddMeasure({2, 4});
    first.SetNFigures(0);
    first.AppendNote(ParseNote("C4,1/4"));
    first.AppendNote(ParseNote("D4,1/8"));
    // 1/4 and 1/8 add up to 3/8. The length already covers both notes although the figure count is
    // still 0, which closes NoteAt.
    EXPECT_EQ(first.GetLength(), Fraction(3, 8));
    EXPECT_EQ(voice.GetLength(), 2);
    EXPECT_EQ(first.NoteAt(0), nullptr) << "it holds no note while its count is 0";

    // With the count raised to 2, indices 0 and 1 become reachable, while 2 and -1 stay outside.
    first.SetNFigures(2);
    an_measure& second = voice.AddMeasure({2, 4});
    second.AppendNote(ParseNote("E4,1/2"));
    second.SetNFigures(1);
    // Onsets are computed on request, after the notes and counts are in place.
    first.SetOnsets();
    second.SetOnsets();
    EXPECT_EQ(first.NoteAt(1), &voice.GetNotes()[1]);
    EXPECT_EQ(first.NoteAt(2), nullptr);
    EXPECT_EQ(first.NoteAt(-1), nullptr);
    EXPECT_EQ(voice.GetNotes()[1].onset, Fraction(1, 4));
    EXPECT_EQ(second.NoteAt(0)->onset, 0) << "measured from its own measure";

    second.TransposeKey(2);
    // The stored attribute must follow the moved key, or the tree would be written with the old
    // one.
    EXPECT_EQ(second.GetKeySignature().GetName(), "D Major");
    EXPECT_EQ(second.GetAttribute("KeySignature"), "D Major");
}

TEST(Nodes, AVoiceAnswersItsNotesAndMeasuresByIndexAndByTime)
{
    an_score tree;
    an_part& part = tree.Add<an_part>();
    // Set before any measure is added, because a measure takes the key over when it is made.
    part.SetKeySignature(AnKeySignature("G Major"));
    an_voice& voice = part.Add<an_voice>();
    for (int measure = 0; measure < 2; ++measure)
        voice.AddMeasure({2, 4}).SetLength({1, 2});
    EXPECT_EQ(voice.GetMeasure(1)->GetKeySignature().GetName(), "G Major") << "a new measure takes the part's key";
    // Note order and measure order differ on purpose: C4 goes into measure 0, D4 into the last
    // one, and the rest into measure 0 again. MeasureOfNote must therefore go by the note's own
    // entry and not by its index.
    voice.AppendNote(ParseNote("C4,1/2"), 0);
    voice.AppendNote(ParseNote("D4"));
    voice.AppendRest({1, 4}, 0);
    EXPECT_EQ(voice.CountMeasures(), 2);
    EXPECT_EQ(voice.NoteAt(0)->measure, 0);
    EXPECT_EQ(voice.NoteAt(1)->measure, 1) << "without a measure, a note goes into the last";
    EXPECT_EQ(voice.NoteAt(1)->duration, 0) << "a note without a duration is answered as lasting nothing";
    // Asks for the note after index 1, which is the rest at 2. A rest counts as a note here.
    EXPECT_EQ(voice.NextNote(1)->pitch, kRest);
    EXPECT_FALSE(voice.NoteAt(3));
    EXPECT_FALSE(voice.NoteAt(-1));
    EXPECT_FALSE(voice.NextNote(2));
    EXPECT_EQ(voice.MeasureOfNote(2), voice.GetMeasure(0));
    EXPECT_EQ(voice.MeasureOfNote(1), voice.GetMeasure(1));
    EXPECT_EQ(voice.MeasureOfNote(7), nullptr);

    // The index appears only in the failure message; the start is what gets compared.
    struct Sounding {
        Fraction time;
        int index;
        Fraction start;
    };
    for (const auto& [time, index, start] :
         {Sounding{0, 0, 0}, {{1, 4}, 0, 0}, {{1, 2}, 2, {1, 2}}, {{5, 8}, 2, {1, 2}}})
        EXPECT_EQ(voice.NoteAtTime(time).value_or(an_voice::TimedNote{}).start, start) << index;
    // D4 also starts at 1/2, so the start alone would not tell the two apart; the pitch does.
    EXPECT_EQ(voice.NoteAtTime({1, 2})->note.pitch, kRest) << "the note of no length is passed over";
    EXPECT_FALSE(voice.NoteAtTime({3, 4})) << "at the end nothing sounds";
    EXPECT_FALSE(voice.NoteAtTime(1));
    EXPECT_EQ(voice.NoteAtTime({-1, 4}).value_or(an_voice::TimedNote{}).note.pitch, ParseNote("C4").pitch)
        << "before the start, the first note is the first to end later";

    // A key set on the voice reaches the measures it already has, replacing the G Major they took
    // from the part.
    voice.SetKeySignature(AnKeySignature("F Major"));
    for (const an_measure* measure : voice.GetMeasures())
        EXPECT_EQ(measure->GetAttribute("KeySignature"), "F Major");
}

TEST(Nodes, AClefIsKnownByItsRowOfStoredCodes)
{
    // Each row gives a clef, its stored code and the note on its bottom line. NCroma, a note
    // value, stands for a kind that is no clef and gets the treble clef's answers.
    const std::tuple<Kind, int, std::string_view> clefs[] = {
        {Kind::CViolino, 0, "E4"},
        {Kind::CBasso, 1, "G2"},
        {Kind::CSoprano, 2, "C4"},
        {Kind::CTenore, 5, "D3"},
        {Kind::CBaritono, 6, "B2"},
        {Kind::CBasso8, 8, "G1"},
        {Kind::NCroma, 0, "E4"},
        {Kind::CMezzoSoprano, 3, "A3"},
        {Kind::CContralto, 4, "F3"},
        {Kind::CViolino8, 7, "E3"},
        // Clefs without a stored code of their own are stored as the treble clef, but their notes still read right.
        {Kind::CTenore8, 0, "D2"},
        {Kind::CViolino8Sopra, 0, "E5"},
        {Kind::CBasso8Sopra, 0, "G3"},
        {Kind::CBassoOld, 0, "G2"},
    };
    for (const auto& [clef, index, bottomLine] : clefs) {
        EXPECT_EQ(ClefCodeOf(clef), index) << static_cast<int>(clef);
        EXPECT_EQ(ClefBottomLine(clef), bottomLine) << static_cast<int>(clef);
    }
    // The way back covers codes 0 to 8, and a code outside gives the treble clef. Clefs that share
    // code 0 are therefore not restored to what they were.
    for (const auto& [index, clef] : {std::pair{1, Kind::CBasso},
                                      {4, Kind::CContralto},
                                      {8, Kind::CBasso8},
                                      {0, Kind::CViolino},
                                      {9, Kind::CViolino},
                                      {-1, Kind::CViolino}})
        EXPECT_EQ(NewClef(index)->GetKind(), clef) << index;
}

TEST(Nodes, APartSetsItsKeyOnEveryMeasureAndMovesAndRespellsAllItsVoices)
{
    an_part part;
    for (const int number : {0, 1}) {
        an_voice& voice = part.Add<an_voice>(number);
        voice.AddMeasure({4, 4});
        voice.AppendNote(ParseNote("D4,1/4"));
    }
    // Unlike setting the key before measures are added, this has to change measures that exist, in
    // both voices.
    part.SetPartKey(AnKeySignature("D Major"));
    EXPECT_EQ(part.GetKeySignature().GetName(), "D Major");
    EXPECT_EQ(part.GetVoice(1)->GetMeasure(0)->GetKeySignature().GetName(), "D Major");

    // D4 becomes C4 in both voices, and each measure's key goes along from D Major to C Major.
    part.TransposeAll({-2, 0});
    for (const an_voice* voice : part.GetVoices()) {
        EXPECT_EQ(voice->GetContent(), "C4,1/4,;");
        EXPECT_EQ(voice->GetMeasure(0)->GetKeySignature().GetName(), "C Major");
    }

    an_voice& sharps = part.Add<an_voice>(2);
    // These notes have no durations, and the content writes that as -1/1.
    sharps.SetContent("G#4,;C5,;D#5,;F5,;G#5,;");
    part.RespellAll();
    // The three sharps turn into flats at the same sounding pitch, G sharp into A flat and D sharp
    // into E flat, while C and F stay as they are.
    EXPECT_EQ(sharps.GetContent(), "Ab4,-1/1,;C5,-1/1,;Eb5,-1/1,;F5,-1/1,;Ab5,-1/1,;");
}

TEST(Nodes, APartIsAsManyFifthsFromTheScoreAsTheirKeysDiffer)
{
    an_part alone;
    alone.SetKeySignature(AnKeySignature("D Major"));
    EXPECT_EQ(alone.KeyDifference().fifths, 0) << "without a score";
    an_score score;  // in C major
    an_part& part = score.Add<an_part>();
    // The sign gives the way from the part's key to the score's: from D Major it is two fifths
    // down to C, from E flat Major three fifths up.
    for (const auto& [key, fifths] : {std::pair{"D Major", -2}, {"C Major", 0}, {"E flat Major", 3}}) {
        part.SetKeySignature(AnKeySignature(key));
        EXPECT_EQ(part.KeyDifference().fifths, fifths) << key;
        EXPECT_EQ(part.KeyDifference().octaves, 0) << key;
    }
}

TEST(Nodes, APartTakesItsClefFromTheStoredCodeAndKeepsItsName)
{
    an_score tree;
    an_part& part = tree.Add<an_part>(3);
    // An empty instrument name makes GetName fall back to the part's number, 3. Changing the clef
    // must not disturb that.
    part.SetInstrument("");
    EXPECT_EQ(part.GetName(), "Instrument 3");
    part.SetClef(Kind::CBasso);
    EXPECT_EQ(part.GetAttribute("Key"), "F4");
    // The rows share one part, so each starts from the clef the row before has left. The last two
    // expect the bass clef that is set already.
    for (const auto& [code, clef] : {std::pair{"C3", Kind::CContralto},
                                     {"G2Octava", Kind::CViolino8},
                                     {"F4", Kind::CBasso},
                                     {"F5", Kind::CBasso},
                                     {"f4Octava", Kind::CBasso}}) {
        part.ApplyAttribute("Key", code);
        EXPECT_EQ(part.GetClef(), clef) << code;
    }
    EXPECT_EQ(part.GetName(), "Instrument 3");
    // This clef has no code of its own, so the attribute stores it as G2, the treble clef's code.
    part.SetClef(Kind::CBassoOld);
    EXPECT_EQ(part.GetAttribute("Key"), "G2");

    for (const auto& [index, code, clef] : {std::tuple{6, "F3", Kind::CBaritono},
                                            {7, "G2Octava", Kind::CViolino8},
                                            {0, "G2", Kind::CViolino},
                                            {12, "G2", Kind::CViolino}}) {
        // An int chooses the clef by its stored number, and 12, which no clef has, gives the
        // treble clef.
        part.SetClef(index);
        EXPECT_EQ(part.GetAttribute("Key"), code) << index;
        EXPECT_EQ(part.GetClef(), clef) << index;
    }
}

TEST(Nodes, AnAccidentalHoldsFromItsPlaceToTheEndOfTheMeasureInEitherVoice)
{
    an_part part;
    part.SetKeySignature(AnKeySignature("G Major"));
    an_voice& upper = part.Add<an_voice>(0);
    an_voice& lower = part.Add<an_voice>(1);
    for (const auto& [voice, notes] : {std::pair{&upper, "F4,1/4;Fn5,1/4;F4,1/2;"}, {&lower, "Fb3,1/2;F4,1/2;"}}) {
        // The measures and their lengths come first, then the notes and Rebar last, since the
        // questions below ask by measure and by position in it.
        for (int measure = 0; measure < 2; ++measure)
            voice->AddMeasure({2, 4}).SetLength({1, 2});
        AppendNotesOf(*voice, NewQueryVoice(notes).get(), 0, 3);
        voice->Rebar();
    }
    // Asked about as an F alone: the flat at 1/4 comes from Fb3 in the lower voice, so neither the
    // octave nor the voice has to match.
    const AnNote f = ParseNote("F4,1/4");
    // The position is counted from the start of the measure, so 0 in measure 1 asks about its very
    // beginning.
    struct Case {
        Fraction position;
        int measure;
        Accidental accidental;
    };
    const Case cases[] = {
        {0, 0, Accidental::Sharp},      // the key's, as nothing comes before
        {{1, 4}, 0, Accidental::Flat},  // the other voice's F flat decides over the first F
        {{1, 2}, 0, Accidental::Flat},    {0, 1, Accidental::Sharp},  // a new measure has the key's again
        {{1, 2}, 1, Accidental::Natural},                             // until an F natural
        {{1, 2}, 5, Accidental::Natural},                             // a measure that no voice has
    };
    for (const auto& [position, measure, accidental] : cases)
        EXPECT_EQ(part.EffectiveAccidental(f, position, measure), accidental)
            << position.Numerator() << "/" << position.Denominator() << " in " << measure;

    AnKeySignature both;
    // One sharp already makes F sharp, and F is the last note that seven flats reach. These are
    // the smallest counts that put both signs on F.
    both.Set(1, 7);
    upper.GetMeasure(1)->SetKeySignature(both);
    EXPECT_EQ(part.EffectiveAccidental(f, 0, 1), Accidental::Flat)
        << "of a sharp and a flat in the key, the flat holds";
}

// The question changes the tree: notes of that letter before the asked position get the accidental
// they were heard with written into their pitch. The contents must therefore be compared after the
// call.
TEST(Nodes, AskingForTheAccidentalInForceGivesEachEarlierNoteOfTheLetterItsOwn)
{
    an_part part;
    part.SetKeySignature(AnKeySignature("G Major"));
    an_voice& upper = part.Add<an_voice>(0);
    an_voice& lower = part.Add<an_voice>(1);
    for (const auto& [voice, notes] : {std::pair{&upper, "F4,1/4;G4,1/4;F5,1/4;F4,1/4;"}, {&lower, "F3,1/1;"}}) {
        voice->AddMeasure({4, 4}).SetLength(1);
        // The count is an upper limit: the lower voice has one note and gets just that one.
        AppendNotesOf(*voice, NewQueryVoice(notes).get(), 0, 4);
        voice->Rebar();
        for (int index = 0; index < voice->GetLength(); ++index)  // as read from a score: no sign written
            voice->SetPitch(index, {voice->GetNotes()[index].pitch.octave, voice->GetNotes()[index].pitch.letter});
    }
    // At 3/4, the upper F4 at 0 and F5 at 1/2 lie before and become sharp. G4 is another letter,
    // and the F4 that starts at 3/4 is not earlier, so both stay.
    EXPECT_EQ(part.EffectiveAccidental(ParseNote("F4,1/4"), {3, 4}, 0), Accidental::Sharp);
    EXPECT_EQ(upper.GetContent(), "F#4,1/4,;G4,1/4,;F#5,1/4,;F4,1/4,;") << "the notes before it, and only those";
    // The whole note in the other voice began at 0, which counts as earlier even though it still
    // sounds at 3/4.
    EXPECT_EQ(lower.GetContent(), "F#3,1/1,;");
}

}  // namespace
}  // namespace partora::analysis
