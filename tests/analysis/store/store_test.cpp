/*
 * Runs the store and the commands built on it against one private database server that serves the
 * whole suite. The tables are emptied before each test, so a test sees just the rows it makes
 * itself. Some tests call ContainerStore directly and check its rows through raw SQL on the shared
 * connection. Others fill a score, queue answers for the prompts, run a command and then read the
 * score, the result rows or the messages. Tests that damage shared state, such as the settings
 * file, a table's name or the server itself, must restore it for those that follow.
 */
#include "analysis/rules/rule_nodes.h"
#include "analysis/store/container_store.h"
#include "analysis/store/rule_store.h"
#include "analysis/support/analysis_test.h"
#include "analysis/support/private_database.h"
#include "analysis/tree/an_textcontainer.h"
#include "base/directories.h"

#include <csignal>

namespace partora::analysis {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using enum AnalysisCommand;

// The type comes first and the id second: stored, this root carries the attributes type=talvo and
// id=1.
constexpr RootName kRoot{"talvo", "1"};

class Store : public AnalysisTest {
protected:
    // Starting a server for each test would be slow, so its life is tied to the suite. The
    // optional lets it start here and stop in TearDownTestSuite rather than at static
    // initialisation and exit.
    static void SetUpTestSuite() { s_server.emplace(); }
    static void TearDownTestSuite() { s_server.reset(); }

    // GoogleTest builds a new fixture object for each test, so this clean-up runs before every one
    // of them, also after a test that failed half way. Emptying a table need not restart its ids,
    // so tests read ids back instead of assuming that they begin at 1.
    Store()
    {
        for (const char* table : {"tbl_containers", "tbl_attributes", "tbl_tlvobject", "tbl_author"})
            Database().Query(std::string("DELETE FROM ") + table);
    }

    // Gives the first cell of the first row. The checked access throws when the statement answers
    // no row, so use it for statements that are sure to give one, such as a COUNT.
    static std::string Ask(const std::string& statement) { return Database().Query(statement).at(0).at(0); }

    // Reads through a store of its own, so the text comes from the database and not from the tree
    // a test has just saved. The root's first child is written, without the root; a root that
    // cannot be loaded gives "nothing".
    static std::string Stored(RootName root)
    {
        ContainerStore store;
        const auto tree = store.LoadTree(store.FindByIdAndType(root));
        return tree ? tree->GetChildren().at(0)->WriteTag() : "nothing";
    }

    // Saves a rule set made of two parts, the upper as part 0 and the lower as part 1. The name is
    // appended to the queued texts, so texts a test queued before the call are used up first. The
    // closing NewScore leaves a score without parts, so the next AddPart is part 0 again.
    void SaveAs(AnalysisCommand command, std::string_view upper, std::string_view lower, const std::string& name)
    {
        NewScore();
        score->AddPart(upper, {"2/4"});
        score->AddPart(lower, {"2/4"});
        prompts.texts.push_back(name);
        Run(command);
        NewScore();
    }

private:
    static inline std::optional<PrivateDatabase> s_server;
};

TEST_F(Store, TheSettingsAreTheUsersAlone)
{
    using enum std::filesystem::perms;
    // Equality, not a mask: a single bit for the group or for others makes this fail.
    EXPECT_EQ(std::filesystem::status(ConfigDir() / "talvodb.ini").permissions(), owner_read | owner_write);
}

TEST_F(Store, TheSettingsAreReadOnceForTheWholeRun)
{
    const Path settings = ConfigDir() / "talvodb.ini";
    const std::optional<std::string> kept = ReadFile(settings);
    ASSERT_TRUE(kept);
    // This connection has to come before the file is overwritten, since it makes sure that the
    // right settings have been read by then.
    ASSERT_TRUE(ContainerStore().IsConnected());
    ASSERT_TRUE(WriteFile(settings, "[settings]\ndatabase=elsewhere\n"));
    // The answer is kept and checked at the end, so that the settings are back in place whatever
    // it is. Other tests use the same file.
    const bool connected = ContainerStore().IsConnected();
    ASSERT_TRUE(WriteFile(settings, *kept));
    // Writing the file anew need not keep its mode, so the owner-only mode is set again.
    std::filesystem::permissions(settings, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(connected);
}

TEST_F(Store, AnyTextComesBackAndIsFoundOnlyAsItIs)
{
    // Joins what a statement or a text column could trip over: a closing quote, a comment mark, a
    // backslash, a double quote, a UTF-8 sequence cut short (E9 announces three bytes and two are
    // there) and a zero byte. The zero is appended separately because building a string from a
    // literal stops at the first one.
    const std::string hostile = std::string("'); DROP TABLE tbl_attributes; -- \\\"\xE9\x81") + '\0';
    an_textcontainer tree("top");
    auto& first = tree.Add<an_textcontainer>("first");
    // The key z is set before a, so the text expected below shows that attributes keep the order
    // they were set in and are not sorted.
    first.SetAttribute("z", hostile);
    first.SetAttribute("a", "key");
    first.SetContent("Ab4," + hostile);
    first.Add<an_textcontainer>("inner");
    tree.Add<an_textcontainer>("second");

    ContainerStore store;
    ASSERT_TRUE(store.ReplaceRoot({"talvo", hostile}, tree));
    EXPECT_EQ(Stored({"talvo", hostile}), "<top type=\"top\">\n<first type=\"first\" z=\"" + hostile +
                                              "\" a=\"key\">\n<inner type=\"inner\">\n</inner>\n"
                                              "</first>\n<second type=\"second\">\n</second>\n</top>\n");
    {
        ContainerStore reader;
        const auto back = reader.LoadTree(reader.FindByIdAndType({"talvo", hostile}));
        ASSERT_TRUE(back);
        // The loaded node is the root, so two steps lead to the node with the content: root, top,
        // first.
        const an_node& loaded = *back->GetChildren().at(0)->GetChildren().at(0);
        EXPECT_EQ(dynamic_cast<const an_textcontainer&>(loaded).GetText(), "Ab4," + hostile);
    }
    EXPECT_EQ(store.TextSearch("z", hostile, hostile).size(), 1U);
    // Each text would match the stored "Ab4," under a looser comparison: "B4," if case were
    // ignored, "A_4" and "A%4" if the LIKE wildcards kept their meaning. The attribute a=key does
    // match, so the text alone decides.
    for (const char* absent : {"B4,", "A_4", "A%4"})
        EXPECT_THAT(store.TextSearch("a", "key", absent), IsEmpty()) << absent;
    EXPECT_FALSE(store.HasFailed());
}

TEST_F(Store, EachRowNamesItsAncestorsAndAReplacedTreeLeavesNoRowBehind)
{
    an_textcontainer tree("top");
    tree.Add<an_textcontainer>("first").Add<an_textcontainer>("inner");
    tree.Add<an_textcontainer>("second");
    ASSERT_TRUE(ContainerStore().ReplaceRoot(kRoot, tree));

    std::vector<std::string> rows;
    for (const Database::Row& row : Database().Query("SELECT container_id, root_id, ancestors, type FROM"
                                                     " tbl_containers ORDER BY container_id"))
        rows.push_back(row[0] + " " + row[1] + " " + row[2] + " " + row[3]);
    // One row for the root and one for each of top, first, inner and second.
    ASSERT_EQ(rows.size(), 5U);
    const std::string root(SplitWords(rows[0])[0]);
    // Expects a tree's rows to get consecutive ids, parents before children. With a root of 10,
    // top is "11 10 ;10; top", first is "12 10 ;10;11; first" and inner ends in " ;10;11;12;
    // inner". The root names itself as root_id and has no ancestors, hence the two spaces in its
    // row.
    const std::string top = std::to_string(std::stoull(root) + 1);
    const std::string first = std::to_string(std::stoull(root) + 2);
    EXPECT_THAT(rows, ElementsAre(root + " " + root + "  ROOT", top + " " + root + " ;" + root + "; top",
                                  first + " " + root + " ;" + root + ";" + top + "; first",
                                  testing::EndsWith(" ;" + root + ";" + top + ";" + first + "; inner"),
                                  testing::EndsWith(" ;" + root + ";" + top + "; second")));
    EXPECT_EQ(Ask("SELECT GROUP_CONCAT(att_key, '=', att_value ORDER BY att_key) FROM tbl_attributes"
                  " WHERE container_id = " +
                  root),
              "id=1,type=talvo");

    an_textcontainer alone("alone");
    ASSERT_TRUE(ContainerStore().ReplaceRoot(kRoot, alone));
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers"), "2");
    // The root accounts for id and one type, as above; talvo_tag and the other type belong to the
    // row of alone. Attributes left from the first tree would lengthen this list.
    EXPECT_EQ(Ask("SELECT GROUP_CONCAT(att_key ORDER BY att_key) FROM tbl_attributes"), "id,talvo_tag,type,type");
}

TEST_F(Store, AStatementAnswersItsCellsRowAfterRowAndAChangeAsOneEmptyEntry)
{
    ContainerStore store;
    // Cells come as one flat list, two rows of two giving four entries, and an SQL NULL comes as
    // the text "NULL".
    EXPECT_THAT(store.Query("SELECT 1, NULL UNION ALL SELECT 'b', 'c'"), ElementsAre("1", "NULL", "b", "c"));
    EXPECT_THAT(store.Query("SELECT 1 FROM tbl_containers"), IsEmpty());
    EXPECT_THAT(store.Query("DELETE FROM tbl_containers"), IsEmpty()) << "it changed no row";
    EXPECT_THAT(store.Query("INSERT INTO tbl_containers SET type = 'ROOT'"), ElementsAre(""));
    // A failed statement answers the same empty list as a SELECT without rows or a change of no
    // row. HasFailed is what tells them apart.
    EXPECT_THAT(store.Query("SELECT nothing FROM nowhere"), IsEmpty());
    EXPECT_TRUE(store.HasFailed());
}

TEST_F(Store, RowsAreInsertedUnderTheirParentsAndKeepOneValueForEachKey)
{
    ContainerStore store;
    EXPECT_EQ(store.InsertContainer("orphan", ContainerId{999}), ContainerId::None);
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers"), "0");

    const ContainerId root = store.CreateRoot({"kind", "7"});
    ASSERT_NE(root, ContainerId::None);
    EXPECT_NE(store.CreateRoot({"other", "7"}), ContainerId::None) << "no row has that type yet";
    EXPECT_EQ(store.CreateRoot({"kind", "7"}), ContainerId::None);
    EXPECT_NE(store.CreateRoot({"kind", "8"}), ContainerId::None) << "no row has that id";
    EXPECT_EQ(store.CreateRoot({"other", "8"}), ContainerId::None) << "the id of one root and the type of another";

    const ContainerId child = store.InsertContainer("child", root);
    const ContainerId grandchild = store.InsertContainer("grandchild", child);
    const std::string r = std::to_string(static_cast<std::uint64_t>(root));
    const std::string c = std::to_string(static_cast<std::uint64_t>(child));
    EXPECT_EQ(Ask("SELECT ancestors FROM tbl_containers WHERE container_id = " + c), ";" + r + ";");
    // The ancestors end in a semicolon, so root_id can follow directly: with r = 10 and c = 14 the
    // cell reads ";10;14;10".
    EXPECT_EQ(Ask("SELECT CONCAT(ancestors, root_id) FROM tbl_containers WHERE type = 'grandchild'"),
              ";" + r + ";" + c + ";" + r);
    EXPECT_EQ(store.GetType(grandchild), "grandchild");
    EXPECT_EQ(store.GetType(ContainerId{999}), std::nullopt);

    EXPECT_TRUE(store.SetAttribute("colour", "red", child));
    EXPECT_TRUE(store.SetAttribute("colour", "blue", child));
    // MySQL by default counts just the rows whose values changed, so setting the same value again
    // may count none. It must still be a success, unlike the call for a missing row. The list
    // below shows one colour, the latest, beside the type that came with the row.
    EXPECT_TRUE(store.SetAttribute("colour", "blue", child));
    EXPECT_FALSE(store.SetAttribute("colour", "blue", ContainerId::None));
    EXPECT_EQ(Ask("SELECT GROUP_CONCAT(att_key, '=', att_value ORDER BY attribute_id) FROM tbl_attributes"
                  " WHERE container_id = " +
                  c),
              "type=child,colour=blue");
    EXPECT_TRUE(store.SetContent("C4,1/4,;", child));
    EXPECT_TRUE(store.SetContent("C4,1/4,;", child)) << "the content it holds already";
    EXPECT_FALSE(store.SetContent("C4,1/4,;", ContainerId::None));
    EXPECT_FALSE(store.SetContent("C4,1/4,;", ContainerId{999})) << "no such row";
    EXPECT_EQ(store.LoadContent(child), "C4,1/4,;");

    EXPECT_TRUE(store.DeleteSubtree(grandchild));
    EXPECT_EQ(store.GetType(child), "child") << "a leaf goes alone";
    EXPECT_TRUE(store.DeleteSubtree(root));
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers WHERE root_id = " + r), "0");
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_attributes WHERE container_id IN (" + r + ", " + c + ")"), "0");
    // The subtree is gone, so there is nothing to delete and the answer is false. As the next
    // check shows, refusals like this one are plain answers and do not mark the store as failed.
    EXPECT_FALSE(store.DeleteSubtree(root));
    EXPECT_FALSE(store.HasFailed());
}

TEST_F(Store, TheRowsBelowARootWithoutItsOwnIdLeaveTheirRootUnsetAndAreStillFound)
{
    ContainerStore store;
    // Written by raw SQL because CreateRoot would fill in root_id; here it stays NULL.
    ASSERT_THAT(store.Query("INSERT INTO tbl_containers SET type = 'ROOT'"), ElementsAre(""));
    const auto root = static_cast<ContainerId>(std::stoull(Ask("SELECT MAX(container_id) FROM tbl_containers")));
    const ContainerId child = store.InsertContainer("child", root);
    an_textcontainer tree("top");
    tree.Add<an_textcontainer>("inner");
    ASSERT_NE(store.StoreTagTree(tree, child), ContainerId::None);
    // The root, child, top and inner: each row below takes over the NULL of its parent. Loading
    // and deleting must therefore find the subtree without the help of root_id.
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers WHERE root_id IS NULL"), "4");

    const auto back = store.LoadTree(root);
    ASSERT_TRUE(back);
    // The root was inserted without attributes, so its tag shows no type, while the rows added
    // through the store do.
    EXPECT_EQ(back->WriteTag(), "<ROOT>\n<child type=\"child\">\n<top type=\"top\">\n<inner type=\"inner\">\n</inner>\n"
                                "</top>\n</child>\n</ROOT>\n");
    EXPECT_TRUE(store.DeleteSubtree(root));
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers"), "0");
    EXPECT_FALSE(store.HasFailed());
}

TEST_F(Store, AStoredNodeComesBackWithItsSubtreeInOrder)
{
    an_textcontainer tree("top");
    auto& first = tree.Add<an_textcontainer>("first");
    first.SetAttribute("z", "last");
    first.SetAttribute("a", "first");
    first.SetContent("C4,1/4,;");
    first.Add<an_textcontainer>("inner").SetContent("D4,1/8,;");
    tree.Add<an_textcontainer>("second");

    ContainerStore store;
    const ContainerId root = store.CreateRoot(kRoot);
    const ContainerId top = store.StoreTagTree(tree, root);
    ASSERT_NE(top, ContainerId::None);
    EXPECT_EQ(tree.GetContainerId(), top) << "a stored node names its row";
    // Storing writes the new ids into the whole tree, not just into the node that was passed.
    EXPECT_EQ(store.GetType(first.GetChild(0)->GetContainerId()), "inner");
    EXPECT_EQ(store.StoreTagTree(tree, ContainerId{999}), ContainerId::None);

    const auto back = store.LoadTree(top);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WriteTag(), "<top type=\"top\">\n<first type=\"first\" z=\"last\" a=\"first\">\n"
                                "<inner type=\"inner\">\n</inner>\n</first>\n<second type=\"second\">\n</second>\n"
                                "</top>\n");
    const auto textOf = [&](const an_node& node) { return dynamic_cast<const an_textcontainer&>(node).GetText(); };
    EXPECT_EQ(textOf(*back->GetChild(0)), "C4,1/4,;");
    EXPECT_EQ(textOf(*back->GetChild(0)->GetChild(0)), "D4,1/8,;");
    EXPECT_EQ(back->GetContainerId(), top);
    // Counted from 0 in the order of the rows, first is 0, inner is 1 and second is 2, although
    // second has index 1 among the children of top.
    EXPECT_EQ(back->GetChildren().at(1)->GetNumber(), 2) << "numbered by its row below the top";

    an_textcontainer parent("parent");
    // This overload hangs the loaded tree below the given parent, which owns it; the returned
    // pointer only observes. The last argument becomes the node's number.
    const an_node* child = store.LoadTree(top, parent, 4);
    ASSERT_TRUE(child);
    EXPECT_EQ(parent.GetChildren().at(0).get(), child);
    EXPECT_EQ(child->GetNumber(), 4);
    EXPECT_EQ(store.LoadTree(ContainerId{999}), nullptr);

    an_rewritrule rules;
    rules.SetName("thirds");
    rules.AddRule(0, std::vector{ParseNote("C4,1/4,")}, ParseNote("E4,1/4,"));
    const ContainerId typed = store.StoreTypedTree(rules, root);
    // The semicolons on both sides of the id keep 1 from matching 12. Ordering by id shows the
    // order of storing: the rule, its result with a figure container, then its condition with
    // another.
    EXPECT_EQ(Ask("SELECT GROUP_CONCAT(type ORDER BY container_id) FROM tbl_containers WHERE ancestors LIKE '%;" +
                  std::to_string(static_cast<std::uint64_t>(typed)) + ";%'"),
              "an_singlerule,an_ruleresult,an_figurecontainer,an_rulecondition,an_figurecontainer");
    const auto loaded = store.LoadTree(typed);
    // The stored type decides the class that is built, so the cast succeeds and the rule can be
    // used, not just its tags.
    const auto* set = dynamic_cast<const an_rewritrule*>(loaded.get());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetName(), "thirds");
    EXPECT_EQ(set->GetAttribute("name"), "thirds");
    ASSERT_TRUE(set->RuleAt(0) && set->RuleAt(0)->GetCondition());
    EXPECT_EQ(NoteText(set->RuleAt(0)->GetResult()->GetNotes().at(0)), "E4,1/4,");
    EXPECT_FALSE(store.HasFailed());
}

TEST_F(Store, ARowWhoseParentIsNotLoadedIsLeftOut)
{
    an_textcontainer tree("top");
    tree.Add<an_textcontainer>("first");
    ContainerStore store;
    const ContainerId top = store.StoreTagTree(tree, store.CreateRoot(kRoot));
    const std::string id = std::to_string(static_cast<std::uint64_t>(top));
    // The new row lists top among its ancestors, so it belongs to the subtree, but its parent_id
    // names a row that does not exist. With no parent to hang it on, loading drops it and does not
    // count that as a failure.
    ASSERT_THAT(store.Query("INSERT INTO tbl_containers (parent_id, root_id, ancestors, type) SELECT 999999, root_id,"
                            " CONCAT(ancestors, container_id, ';'), 'stray' FROM tbl_containers WHERE container_id = " +
                            id),
                ElementsAre(""));
    const auto back = store.LoadTree(top);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WriteTag(), "<top type=\"top\">\n<first type=\"first\">\n</first>\n</top>\n");
    EXPECT_FALSE(store.HasFailed());
}

TEST_F(Store, EachKindOfRuleSetLiesUnderOneRootAndComesBackWithItsName)
{
    // Having no sets yet is a successful read with a null root, so callers must check the root as
    // well as the status.
    for (const StoredRuleSets& none : {analysis::LoadRewritingRules(), analysis::LoadChordSets()}) {
        EXPECT_EQ(none.status, StoredRuleSets::Status::Read);
        EXPECT_EQ(none.root, nullptr) << "no root before the first set is saved";
    }
    // Four saves of two kinds must leave two roots: the first save of a kind creates its root and
    // the second reuses it.
    for (const char* name : {"thirds", "fifths"}) {
        an_rewritrule rules;
        rules.SetName(name);
        ASSERT_TRUE(rules.Save());
        an_chordset chords;
        chords.SetName(std::string(name) + " chords");
        ASSERT_TRUE(chords.Save());
    }
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers WHERE type = 'ROOT'"), "2");
    const auto namesOf = [](const StoredRuleSets& stored, std::string_view type) {
        std::vector<std::string> names;
        EXPECT_EQ(stored.status, StoredRuleSets::Status::Read);
        // Returning no names lets the caller's comparison fail instead of following a null
        // pointer.
        if (!stored.root)
            return names;
        EXPECT_EQ(stored.root->GetTagName(), "ROOT");
        for (const auto& set : stored.root->GetChildren()) {
            EXPECT_EQ(set->GetTypeName(), type);
            EXPECT_EQ(set->GetAttribute("name"), set->GetName());
            names.push_back(set->GetName());
        }
        return names;
    };
    EXPECT_THAT(namesOf(analysis::LoadRewritingRules(), "an_rewritrule"), ElementsAre("thirds", "fifths"));
    EXPECT_THAT(namesOf(analysis::LoadChordSets(), "an_chordset"), ElementsAre("thirds chords", "fifths chords"));
}

TEST_F(Store, ASearchFindsEveryRootWhoseContentHoldsTheText)
{
    ContainerStore store;
    for (const char* id : {"1", "2", "3"}) {
        const ContainerId root = store.CreateRoot({"talvo", id});
        const ContainerId row = store.InsertContainer("descriptor", root);
        // The id is compared as a string_view, since two char pointers would compare addresses.
        // Roots 1 and 2 hold notes; root 3 holds the same text as root 2 but as rhythm, so a
        // search for notes must pass it over.
        store.SetAttribute("descriptortype", id == std::string_view("3") ? "rhythm" : "notes", row);
        store.SetContent(id == std::string_view("1") ? "C4,;" : "D4,;E4,;", row);
    }
    // Root 2 contains "4" twice and still counts once, so the two results are roots 1 and 2.
    EXPECT_EQ(store.TextSearch("descriptortype", "notes", "4").size(), 2U);
    EXPECT_EQ(store.TextSearch("descriptortype", "notes", "E").size(), 1U);
    EXPECT_THAT(store.TextSearch("descriptortype", "notes", "F"), IsEmpty());
}

/// Has the server killed when its turn comes to be stored.
struct FatalNode : an_textcontainer {
    using an_textcontainer::an_textcontainer;

    // Runs in the middle of ReplaceRoot, when the store asks this node for its content.
    std::string GetContent() const override
    {
        kill(LeadingInt(*ReadFile(UserDataDir() / "analysis-db/pid")), SIGKILL);
        // The signal returns before the server is gone. Waiting until the connection is seen to be
        // lost makes sure that the statements after this one meet a dead server.
        while (Database().IsConnected()) {
        }
        return {};
    }
};

TEST_F(Store, AServerThatDiesHalfWayLosesNothing)
{
    an_textcontainer old("old");
    ASSERT_TRUE(ContainerStore().ReplaceRoot(kRoot, old));
    an_textcontainer tree("new");
    tree.Add<FatalNode>("fatal");
    // The replacement has to be one transaction: if the old tree were removed on its own, the
    // server's death would leave neither tree.
    EXPECT_FALSE(ContainerStore().ReplaceRoot(kRoot, tree));
    EXPECT_EQ(tree.GetContainerId(), ContainerId::None) << "its row was rolled back";
    // The server must run again before the old tree can be read, and the tests that follow need it
    // too.
    PrivateDatabase::Start();
    EXPECT_THAT(Stored(kRoot), HasSubstr("<old"));
}

TEST_F(Store, AFailedExportIsReportedAndKeepsTheEarlierOne)
{
    score->AddPart("C4/1").SetNome("Flute");
    Run(ExportTNF);
    // The overlong name is what makes the second export fail. Both exports write to the same root,
    // so the Flute found at the end proves that the first one survived.
    score->Part(0).SetNome(std::string(70'000, 'x'));
    Run(ExportTNF);
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("could not be stored")));
    EXPECT_THAT(Stored({"talvo", "PUB0001"}), HasSubstr("Flute"));
}

TEST_F(Store, AConnectedDatabaseIsNeverCalledMissing)
{
    score->AddPart("C4/4 D4/4");
    Run(LoadRewritingRules);
    EXPECT_THAT(prompts.messages, IsEmpty()) << "no rules stored yet";

    // With the table renamed the connection still works but the queries fail, which must be
    // reported as a failed search or read, not as a missing database.
    Database().Query("RENAME TABLE tbl_containers TO tbl_away");
    Run(DatabaseGeneral);
    Run(LoadHarmonyRules);
    // Put back before the checks, because the next test's clean-up needs the table under its own
    // name.
    Database().Query("RENAME TABLE tbl_away TO tbl_containers");
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("search in the database failed"),
                                              HasSubstr("could not be read from the database")));
    EXPECT_EQ(prompts.captions.at(0), "Message");
    EXPECT_TRUE(prompts.alone.at(0)) << "the search's boxes belong to no window";
}

TEST_F(Store, EachRepresentationThatFindsAPackageGivesItARowAndAKeyListOfNoneGivesNoRows)
{
    score->AddPart(kRepeatedPhrase);
    window->objectId = "PUB0001";
    Run(ExportTNF);
    NewScore();
    // The phrase in D: a search for C4 D4 E4 meets D4 E4 F#4 here, the same steps on other notes.
    // So PUB0002 is missing from the exact notes and present in the other three kinds, which makes
    // seven rows.
    score->AddPart("D4/4 E4/8 F#4/8 G4/4 A4/4 | B4/4 A4/4 F#4/2 | D4/4 E4/8 F#4/8 G4/4 A4/4 | B4/4 A4/4 F#4/2");
    window->objectId = "PUB0002";
    Run(ExportTNF);

    window->query = "C4,;D4,;E4,;";
    Run(DatabaseMelody);
    EXPECT_THAT(Rows(),
                ElementsAre("exact notes|PUB0001||", "exact intervals|PUB0001||", "exact intervals|PUB0002||",
                            "intervals|PUB0001||", "intervals|PUB0002||", "outline|PUB0001||", "outline|PUB0002||"))
        << "the same notes a tone higher share all but the exact notes";

    // The list is set but empty, which must not be taken as a wish to search by everything. The
    // rows of the melody search have to disappear as well.
    window->criteria = std::vector<int>{};
    Run(DatabaseParticular);
    EXPECT_THAT(Rows(), IsEmpty()) << "no key chosen, nothing searched";
    EXPECT_THAT(prompts.messages, IsEmpty());
}

TEST_F(Store, AnExportedScoreIsFoundByItsMelody)
{
    score->AddPart(kRepeatedPhrase);
    Run(ExportTNF);
    // The second export replaces the first, so the counts below are those of one tree and not
    // doubled.
    Run(ExportTNF);
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers"), "19");
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers WHERE type = 'descriptor'"), "9");
    // Equal to the number of rows: each row has at least one attribute, and none are left from the
    // replaced tree.
    EXPECT_EQ(Ask("SELECT COUNT(DISTINCT container_id) FROM tbl_attributes"), "19");

    window->query = "C4,;D4,;E4,;";
    Run(DatabaseMelody);
    EXPECT_THAT(Rows(), ElementsAre("exact notes|PUB0001||", "exact intervals|PUB0001||", "intervals|PUB0001||",
                                    "outline|PUB0001||"));

    // The 7 links the object to its author. Until now the last two columns were empty; with these
    // rows they are filled, and the markup characters in the title and the name come out escaped.
    Database().Query("INSERT INTO tbl_tlvobject VALUES ('PUB0001', '<Air>', 7)");
    Database().Query("INSERT INTO tbl_author VALUES (7, 'A & B')");
    // The underscore stands where a note would be, so the durations alone are given.
    window->query = "_,1/8;_,1/8;_,1/4;";
    Run(DatabaseRhythm);
    EXPECT_THAT(Rows(), ElementsAre("exact rhythm|PUB0001|&lt;Air&gt;|A &amp; B", HasSubstr("rhythm|PUB0001")));

    NewScore();
    score->AddPart("F4/8 G4/8 A4/8");
    window->criteria = {1, 2};
    Run(DatabaseParticular);
    EXPECT_THAT(Rows(), ElementsAre(HasSubstr("exact notes"), HasSubstr("exact intervals")));
    EXPECT_THAT(prompts.messages, IsEmpty());
}

TEST_F(Store, ASavedRewritingRuleAppliesOnAnyDegree)
{
    SaveAs(SaveRewritingRulesAs, "C4/4 E4/4", "C4/4", "thirds");
    score->AddPart("G4/4 B4/4 D5/2 | G4/4 Bb4/4 D4/4 F#4/4");
    window->ruleSet = 0;
    Run(ApplyRewritingRules);
    // The rule's C4 E4 is a major third. It fits G4 B4, Bb4 D4 and D4 F#4, where the octave does
    // not matter and the last two share their D4, but not G4 Bb4, a minor third. Each match puts
    // its first note an octave lower at its own beat, and rests fill the remaining time.
    EXPECT_EQ(score->Read(1), "G3/4 r/2 r/4 | r/4 Bb3/4 D3/4 r/4");
    EXPECT_EQ(window->relaidOut, &CurPartitura().parts) << "the window shows the new part";

    NewScore();
    score->AddPart("");
    Run(LoadRewritingRules);
    EXPECT_EQ(score->Read(0), "C4/4 E4/4");
    EXPECT_EQ(score->Read(1), "C4/4");
}

TEST_F(Store, RulesAppliedToAScoreWithoutVoicesAddNoPart)
{
    SaveAs(SaveRewritingRulesAs, "C4/4 E4/4", "C4/4", "thirds");
    // Makes sure that SaveAs left no parts, so the count after the run speaks for the command
    // alone.
    ASSERT_EQ(CurPartitura().parts.GetCount(), 0);
    window->ruleSet = 0;
    Run(ApplyRewritingRules);
    EXPECT_EQ(CurPartitura().parts.GetCount(), 0);
}

TEST_F(Store, ANameThatIsTakenIsOverriddenOnlyWithConsent)
{
    SaveAs(SaveRewritingRulesAs, "C4/2", "D4/2", "one");
    // With the name SaveAs adds, the queue is "", "one", "two". The empty name is asked for again,
    // "one" is taken and answered with No, and "two" is accepted. That makes three prompts, and
    // with one each for the first and the last save, five.
    prompts.texts = {"", "one"};
    prompts.answers = {Answer::No, Answer::Yes};
    SaveAs(SaveRewritingRulesAs, "C4/2", "E4/2", "two");
    SaveAs(SaveRewritingRulesAs, "C4/2", "F4/2", "one");
    constexpr char kTaken[] = "There is already a rewriting rule with this name. Do you want to override it?";
    EXPECT_THAT(prompts.messages, testing::Contains(kTaken).Times(2));
    EXPECT_THAT(prompts.okCancel, ElementsAre(kTaken, kTaken)) << "asked with OK and Cancel";
    EXPECT_THAT(prompts.messages, testing::Contains("Enter name of rewriting rules:").Times(5))
        << "Cancel at the question asks for another name";

    window->ruleSet = 1;
    Run(LoadRewritingRules);
    // The overridden set moves to the end, so index 1 is now "one" and its lower part is the F4/2
    // saved last.
    EXPECT_THAT(window->offered, ElementsAre("two", "one"));
    EXPECT_EQ(score->Read(1), "F4/2");
}

TEST_F(Store, HarmonyRulesOfATakenNameAreOverriddenAfterTheQuestionWithNoCaption)
{
    SaveAs(SaveHarmonyRules, "C4,E4,G4/2", "C4/2", "major");
    // Drops what the first save recorded, so that the lists below hold just the prompts of the
    // second.
    prompts.messages.clear();
    prompts.captions.clear();
    prompts.answers = {Answer::Yes};
    SaveAs(SaveHarmonyRulesAs, "C4,Eb4,G4/2", "C4/2", "major");
    EXPECT_THAT(prompts.messages, ElementsAre("Enter name of harmony rules:",
                                              "There is already a harmony set with this name. Do you want to "
                                              "override it?"));
    EXPECT_THAT(prompts.captions, ElementsAre("Input Text", ""));
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM tbl_containers WHERE type = 'an_chordset'"), "1");
}

TEST_F(Store, ChosenHarmonyRulesNameTheChords)
{
    SaveAs(SaveHarmonyRules, "C4,E4,G4/2 | C4,Eb4,G4/2", "C4/2:major | C4/2:minor", "plain");
    window->ruleSet = 0;
    // Has to run before FiguredBass, which takes the chord names from the chosen set.
    Run(SetDefaultHarmonyRules);
    score->AddPart("D4,F4,A4/1 | F4,A4,C5/1");
    Run(FiguredBass);
    // D F A has a minor third below a major one and F A C the reverse, so they match the stored
    // minor and major chords on other degrees. The duration is that of the score, a whole note,
    // not the half note of the rule.
    EXPECT_EQ(score->Read(2), "Dn4/1:minor | Fn4/1:major");

    NewScore();
    Run(LoadHarmonyRules);
    EXPECT_EQ(score->Read(0), "C4,E4,G4/2 | C4,Eb4,G4/2");
    EXPECT_EQ(score->Read(1), "C4/2:major | C4/2:minor");
}

}  // namespace
}  // namespace partora::analysis
