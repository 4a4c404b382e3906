/*
 * Runs the commands that a user can give on a package, such as dropping files, making new
 * components, browsing, moving, deleting, using the component library and importing page images. A
 * test queues the user's replies in `prompts`, calls the command, and then compares the items in
 * memory, the files on disk and the messages shown. Replies are taken in the order they were
 * queued, so they must be set before the command runs. Many tests call Save just before the step
 * under test, which resets the modified flag, so that a later IsModified speaks of that step
 * alone. Where a deletion is tested, the folder is listed only after another Save, because files
 * leave it then and not at once.
 */
#include "base/directories.h"
#include "base/external_programs.h"
#include "package/component_viewer.h"
#include "package/image_score_component.h"
#include "package/pack_file.h"
#include "package/performance_component.h"
#include "package/print_record.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/commands/component_library.h"
#include "packagefiles/commands/item_commands.h"
#include "packagefiles/commands/score_image_import.h"
#include "packagefiles/package_fixture.h"
#include "packagefiles/record_page.h"
#include "support/failing_disk.h"
#include "support/owner_only.h"

#include <algorithm>
#include <iterator>

namespace partora {
namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A user who presses "Browse" and then closes each dialog.
struct BrowsingUser : ItemDialogs {
    // Set to false, this makes the user cancel: the classification dialog at once, the component
    // dialog only after a file has been browsed for.
    bool confirms = true;
    // Makes this object the ItemDialogs that the commands ask. A test that declares another
    // Provide in its body puts that user in front of this one.
    Provide<ItemDialogs> installed{*this};

    bool EditClassification(TDFClassificationR&) override { return confirms; }
    // The order of the operands matters: the browse comes first and takes a path from the queue
    // even when the user then cancels. A browse that fails ends the dialog as cancelled, whatever
    // `confirms` says.
    bool EditComponent(TDFRefModel& component) override { return BrowseComponentFile(component) && confirms; }
};

// Adds to PackageTest a user for the dialogs and helpers that read a pack's entries and write them
// back changed. EntriesOf and Rewrite share the PackEntries form, so a test can take a pack apart,
// add entries of its own and put it together again.
class Commands : public PackageTest {
protected:
    using PackEntries = std::vector<std::pair<std::string, std::string>>;

    /// A web page that shows a picture from its companion folder, packed.
    DocKF& PackedPage()
    {
        // The picture has to be there before the page is dropped, since the companion folder is
        // copied along with the page. Its name is the page's base name with "_file" added:
        // page.htm goes with page_file.
        Outside("page_file/logo.gif", "logo");
        DocKF& page = Drop<DocKF>("page.htm");
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void, and
        // this one returns a reference.
        EXPECT_TRUE(package.Pack("Small"));
        return page;
    }
    Path PackOf(const DocKF& page)
    {
        // The group record knows which pack a component went into, so the name is looked up by the
        // component's identifier. The page must belong to a group, as the result is dereferenced
        // directly.
        return package.GetFolder() / package.GetGroupRecord()->FindComponentGroup(page.GetComponentId())->packName;
    }
    /// The names and plain bytes of the pack's entries, in its order.
    static PackEntries EntriesOf(const Path& pack)
    {
        PackEntries entries;
        const std::vector<PackEntry> stored = ReadPackDirectory(pack).value();
        // Entry names are taken as they stand and repeats are kept, so handing the result to
        // Rewrite gives a pack with the same names and contents in the same sequence.
        for (const PackEntry& entry : stored)
            entries.emplace_back(entry.name, TDFDecryptStream::Open(pack, entry.data)->ReadAll().value());
        return entries;
    }
    /// Writes the pack anew, as another program may: these entries in this order.
    static bool Rewrite(const Path& pack, const PackEntries& entries)
    {
        PackWriter writer(pack);
        // all_of stops at the first entry that cannot be added, and && then skips Commit, so true
        // means that the whole list went in and the pack was finished.
        return std::ranges::all_of(entries, [&](const auto& entry) { return writer.Add(entry.first, entry.second); }) &&
               writer.Commit();
    }

    /// As much of a picture as tells its size.
    Path Page(const std::string& name, char width)
    {
        // The s suffix keeps the zero bytes that a plain C string would end at. PNG stores width
        // and height as four bytes each, highest first: three zeros and `width` give the width,
        // and 0, 0, 1, 0 give a height of 256. A width of 20 therefore reads back as 20 by 256.
        return Outside(name, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0"s + width + "\0\0\1\0"s);
    }

    // As a member it is in place for the whole test, also for tests that never name it. Those that
    // need a user who cancels set `confirms` on it.
    BrowsingUser user;
};

// Follows one file from the drop to the saved version: its descriptor name, its identifier, its
// copy in the folder and its group.
TEST_F(Commands, ADroppedFileBecomesAComponentAndTheNextSaveANewVersion)
{
    const AudioKF& audio = Drop<AudioKF>("song.mp3", "sound");
    // The descriptor is named after the file, with a hyphen in place of the dot and an extension
    // for the sort of component.
    EXPECT_EQ(audio.secondText, "song-mp3.AKF");
    // The text is made of a prefix of four digits, the kind "11" and a running number of six
    // digits, here the first one drawn.
    EXPECT_EQ(audio.GetComponentId().ToString(), "000011000001");
    EXPECT_EQ(ReadFile(demo / "song.mp3"), "sound");
    const VideoKF& video = Drop<VideoKF>("clip.mpg");
    EXPECT_EQ(video.GetComponentId().kind, "11");
    EXPECT_EQ(package.GetGroupRecord()->FindComponentGroup(video.GetComponentId())->packName, "clip-mpg-vid.tmo");

    // The second save has nothing new to record, so both together make a single version: a new
    // package stands at 0.1 and reads 1.1 here, not 2.1.
    ASSERT_TRUE(package.Save(Report::No) && package.Save(Report::No));
    EXPECT_EQ(package.GetIdentification()->GetFieldText("VERSION"), "1.1");
}

// The add operations have the same signature, so a table of function pointers covers them. A file
// added this way draws kind 11, or 26 for a score; NewItem, tested further down, draws other kinds
// for a video, a document or an image.
TEST_F(Commands, EachAddFileOperationMakesItsOwnSortOfComponent)
{
    struct Case {
        ExtKF* (*add)(Package&, const Path&);
        const char* file;
        ItemKind kind;
        const char* descriptor;
        const char* idKind;
    };
    // The letter case of the descriptor's extension differs between operations and is compared
    // exactly: AddAudioFile gives "song-mp3.AKF", while a later browse gives names such as
    // "take-wav.akf".
    for (const Case& row : {Case{AddDocumentFile, "notes.txt", ItemKind::Document, "notes-txt.dKF", "11"},
                            Case{AddVideoFile, "clip.avi", ItemKind::Video, "clip-avi.vKF", "11"},
                            Case{AddAudioFile, "song.mp3", ItemKind::Audio, "song-mp3.AKF", "11"},
                            Case{AddScoreFile, "full.sco", ItemKind::OtherScore, "full-sco.XKF", "26"},
                            Case{AddBitmapFile, "cover.png", ItemKind::Image, "cover-png.bkf", "11"}}) {
        const ExtKF* added = row.add(package, Outside(row.file));
        // Fatal, since the checks below dereference the pointer. The name of the file is printed
        // to tell which row failed.
        ASSERT_NE(added, nullptr) << row.file;
        EXPECT_EQ(added->GetKind(), row.kind) << row.file;
        EXPECT_EQ(added->GetName(), row.file);
        EXPECT_EQ(added->secondText, row.descriptor);
        EXPECT_EQ(added->GetComponentId().kind, row.idKind) << row.file;
        // Outside writes "bytes" when it is given no content, so this shows that the file was
        // really copied into the package's folder.
        EXPECT_EQ(ReadFile(demo / row.file), "bytes");
    }
}

// Sets the same layout, a web page with a companion folder beside it, before each add operation
// and looks whether the folder came along.
TEST_F(Commands, OnlyAnAddedDocumentBringsTheCompanionFolderOfAWebPage)
{
    struct Case {
        ExtKF* (*add)(Package&, const Path&);
        const char* page;
        bool brought;
    };
    // The extensions are mixed on purpose: doc.HTM shows that the case of the extension does not
    // matter, and the other rows show that the operation decides, not the file.
    for (const Case& row : {Case{AddDocumentFile, "doc.HTM", true}, Case{AddVideoFile, "film.htm", false},
                            Case{AddAudioFile, "sound.html", false}, Case{AddScoreFile, "score.html", false},
                            Case{AddBitmapFile, "picture.html", false}}) {
        // "doc.HTM" gives "doc_file". The names differ from row to row, so a folder brought by one
        // row cannot satisfy another.
        const std::string folder = BaseNameOf(row.page) + "_file";
        Outside(folder + "/logo.gif", "logo");
        ASSERT_NE(row.add(package, Outside(row.page)), nullptr) << row.page;
        EXPECT_EQ(ReadFile(demo / row.page), "bytes");
        // Compares with the expected truth value, so that a folder brought by the wrong operation
        // fails as much as one that is left behind.
        EXPECT_EQ(FileExists(demo / folder / "logo.gif"), row.brought) << row.page;
    }
}

// Adding a document under a name that is taken yields no new component and no message, but it does
// mark the package as modified.
TEST_F(Commands, ADocumentAddedAgainIsTakenQuietlyAsThere)
{
    ASSERT_NE(AddDocumentFile(package, Outside("notes.txt", "first")), nullptr);
    ASSERT_TRUE(package.Save(Report::No));
    prompts.messages.clear();
    // The file comes from another folder and differs in case, so only the bare name, compared
    // without regard to case, can make it count as the same document.
    EXPECT_EQ(AddDocumentFile(package, Outside("other/NOTES.TXT", "second")), nullptr);
    EXPECT_THAT(prompts.messages, ElementsAre());
    EXPECT_TRUE(package.IsModified());
    EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre("notes.txt"));
    // The content of the second file must not have reached the folder.
    EXPECT_EQ(ReadFile(demo / "notes.txt"), "first");
}

// Puts three refusals with different causes through the same check: a null result and a modified
// package.
TEST_F(Commands, AnAddedFileCountsAsAChangeEvenWhenItIsTurnedAway)
{
    ASSERT_NE(AddAudioFile(package, Outside("song.mp3")), nullptr);
    // Written before the FailingDisk of the third attempt exists, so that only the copy into the
    // package meets the failure and not the making of the source file.
    const Path cover = Outside("cover.png");
    // Kept as functions so that each runs directly after its own Save; called while the table is
    // built, they would have spent their effect on the flag too early.
    const std::function<ExtKF*()> refused[] = {
        [&] { return AddVideoFile(package, Outside("other/song.mp3")); },  // the name of another's file
        [&] { return AddScoreFile(package, Outside("Demo.tdf")); },        // the package's own header
        [&] {                                                              // the copy fails
            // Lives only as long as this lambda, so the disk works again for whatever follows.
            const FailingDisk full;
            return AddBitmapFile(package, cover);
        },
    };
    for (std::size_t attempt = 0; attempt < std::size(refused); ++attempt) {
        ASSERT_TRUE(package.Save(Report::No));
        EXPECT_EQ(refused[attempt](), nullptr) << attempt;
        EXPECT_TRUE(package.IsModified()) << attempt;
    }
    // The copy is the last attempt, so its message is the last one in the list.
    EXPECT_EQ(prompts.messages.back(), "Cannot copy cover.png into the object");
    // Only song.mp3 is left: none of the refused files has become a component.
    EXPECT_EQ(package.GetItems<ExtKF>().size(), 1U);
}

// Walks through the categories that NewItem can make from a description alone and checks the
// prompt's wording, the identifier and the group that the component joins.
TEST_F(Commands, ANewComponentAsksByItsCategoryAndDrawsTheIdentifierOfItsSort)
{
    // Confirms without browsing, so the components come about without a file. The fixture's own
    // user would need a path for each of them and would cancel without one.
    struct ConfirmingUser : ItemDialogs {
        bool EditClassification(TDFClassificationR&) override { return true; }
        bool EditComponent(TDFRefModel&) override { return true; }
    } confirming;
    // Takes the place of the fixture's user for the rest of this test.
    const Provide<ItemDialogs> confirmingUser{confirming};
    struct Case {
        ItemKind kind;
        const char* caption;
        const char* idKind;
    };
    // The identifiers follow the category more closely than those of added files do: a new video
    // draws 12 and a new document 09, where AddVideoFile and AddDocumentFile draw 11.
    for (const Case& row : {Case{ItemKind::OtherScore, "New Score", "26"}, Case{ItemKind::Audio, "New Audio", "11"},
                            Case{ItemKind::Video, "New Video", "12"}, Case{ItemKind::Lyrics, "New Lyric", "10"},
                            Case{ItemKind::Document, "New Document", "09"}, Case{ItemKind::Image, "New Image", "13"}}) {
        prompts.texts = {"Intro"};
        // The cast gives null both when nothing was made and when the item is of another type, so
        // the one assertion below covers both.
        const auto* added = dynamic_cast<const TDFRefModel*>(NewItem(package, row.kind));
        ASSERT_NE(added, nullptr) << row.caption;
        EXPECT_EQ(prompts.captions.back(), row.caption);
        EXPECT_EQ(prompts.messages.back(), "Insert Description:");
        // The prompt belongs to no window, and so stands in the middle of the screen.
        EXPECT_TRUE(prompts.alone.back()) << row.caption;
        EXPECT_EQ(added->GetKind(), row.kind);
        EXPECT_EQ(added->GetName(), "Intro");
        EXPECT_EQ(added->GetComponentId().kind, row.idKind) << row.caption;
        // The component is tied to the package that it was made in through the object identifier.
        EXPECT_EQ(added->GetScoreId(), package.GetObjectId());
        EXPECT_NE(package.GetGroupRecord()->FindComponentGroup(added->GetComponentId()), nullptr) << row.caption;
    }
    // A classification is asked for by language and not by description, hence the different
    // wording expected below.
    prompts.texts = {"FR"};
    ASSERT_NE(NewItem(package, ItemKind::Classification), nullptr);
    EXPECT_EQ(prompts.captions.back() + " " + prompts.messages.back(), "New Classification Insert Language:");
    EXPECT_TRUE(prompts.alone.back());
}

TEST_F(Commands, ANewPrintRecordIsEditedOnceItIsInThePackageAndANewShowOpensInItsEditor)
{
    // Writes down each call with the item's name and whereabouts. It answers yes to both print
    // dialogs, so the command runs to its end.
    struct RecordingUser : ItemDialogs {
        explicit RecordingUser(const Package& package) : package(package) {}
        std::string Where(const TDFTreeItemData& item) const
        {
            // Looks for the item by address, so another item with the same name would not be
            // mistaken for it.
            return std::ranges::count(package.GetItems(), &item) > 0 ? " in the package" : " outside";
        }
        bool EditNewPrint(TDFPrintR& record) override
        {
            steps.push_back("new " + record.GetName() + Where(record));
            return true;
        }
        bool EditPrintRecord(TDFPrintR& record) override
        {
            steps.push_back("edit " + record.GetName() + Where(record));
            return true;
        }
        void OpenSlideShowDialog(ExecKF& show) override
        {
            steps.push_back("show " + show.secondText + Where(show) + (show.IsSlideShow() ? " as slides" : ""));
        }
        const Package& package;
        std::vector<std::string> steps;
    } recording{package};
    // One turned down has drawn its number all the same, and leaves the package unchanged.
    ASSERT_TRUE(package.Save(Report::No));
    // The fixture's user does not override EditNewPrint, and the inherited reply turns the record
    // down. That is why the recording user is installed only afterwards.
    EXPECT_EQ(NewItem(package, ItemKind::Print), nullptr);
    EXPECT_FALSE(package.IsModified());
    const Provide<ItemDialogs> recordingUser{recording};

    const auto* print = dynamic_cast<const TDFPrintR*>(NewItem(package, ItemKind::Print));
    ASSERT_NE(print, nullptr);
    // The number is 2 because the record turned down above has used up number 1.
    EXPECT_EQ(print->componentId.kind + " " + print->componentId.number, "04 000002");
    prompts.texts = {"Show"};
    ASSERT_NE(NewItem(package, ItemKind::Performance), nullptr);
    EXPECT_EQ(prompts.captions.back() + " " + prompts.messages.back(), "New Performance Insert Description:");
    // A print record is shown once before it is inserted and once after, already named "Opening".
    // The show is in the package, with its file name and as a slide show, before its editor opens.
    EXPECT_THAT(recording.steps, ElementsAre("new Opening outside", "edit Opening in the package",
                                             "show Show.ett in the package as slides"));
}

// Takes a snapshot of the package and of its folder, drops files that would replace something or
// cannot be taken, and expects both snapshots to hold until the user really agrees.
TEST_F(Commands, DroppingDestroysNothingUnasked)
{
    Drop<AudioKF>("a.b.mp3", "first");
    // The two names differ only by a dot and a hyphen, and a descriptor name puts a hyphen where
    // the file name has a dot, so this pair comes close to sharing a descriptor.
    Drop<AudioKF>("a-b.mp3", "second");
    ASSERT_TRUE(package.Save(Report::No));
    const std::string saved = ContentsOf(demo);
    // Shows first that the folder and the package describe themselves alike, so that one saved
    // text can serve for both comparisons below.
    ASSERT_EQ(saved, ContentsOf(package));

    // A Yes is among the answers on purpose: the list also holds the package's own a.b.mp3,
    // dropped on itself, and even agreement must not cost its bytes.
    prompts.answers = {Answer::No, Answer::Yes};
    for (const Path& file :
         {Outside("A.B.MP3"), demo / "a.b.mp3", Outside("main.skf"), Outside("Demo.tdf"), root / "absent.wav"})
        DropFiles(package, {file});
    {
        // Made while the disk still works, so that the failure hits the copy into the package.
        const Path large = Outside("large.pdf");
        const FailingDisk full;
        DropFiles(package, {large});
    }
    // Six drops, five in the loop and large.pdf after it, and six messages: no file is passed over
    // in silence.
    EXPECT_EQ(prompts.messages.size(), 6);
    EXPECT_EQ(ContentsOf(package), saved);
    EXPECT_EQ(ContentsOf(demo), saved);

    // With agreement to a file from elsewhere the content is replaced, which shows that the
    // unchanged state above came from the answers and not from drops having no effect.
    prompts.answers = {Answer::Yes};
    DropFiles(package, {Outside("a.b.mp3", "third")});
    EXPECT_EQ(ReadFile(demo / "a.b.mp3"), "third");

    // A PDF that is there already is still offered to the documents, which count that as a change.
    Drop<DocKF>("notes.pdf");
    ASSERT_TRUE(package.Save(Report::No));
    DropFiles(package, {Outside("notes.pdf")});
    EXPECT_TRUE(package.IsModified());
    EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre("notes.pdf"));
}

// First the order in which several dropped files are taken, then both answers to the question
// about a PDF that is already present.
TEST_F(Commands, DroppedFilesAreTakenInTheOrderOfTheirNamesAndAPresentPdfIsOverwrittenOnlyOnYes)
{
    // Handed over with b.wav first, yet a.pdf must be the first component: the files are sorted by
    // name before they are taken.
    DropFiles(package, {Outside("b.wav"), Outside("a.pdf", "first")});
    EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre("a.pdf"));
    EXPECT_EQ(package.GetItems<ExtKF>().front()->GetName(), "a.pdf");

    // No has to come first: once Yes has put "second" into the folder, a file that was kept could
    // no longer be told from one that was overwritten.
    for (const auto& [answer, kept] : {std::pair{Answer::No, "first"}, {Answer::Yes, "second"}}) {
        ASSERT_TRUE(package.Save(Report::No));
        // Emptied in each round, so that exactly one question can be expected below.
        prompts.messages.clear();
        prompts.answers = {answer};
        DropFiles(package, {Outside("a.pdf", "second")});
        EXPECT_THAT(prompts.messages, ElementsAre("The file is already present in the project, overwrite it?"));
        EXPECT_EQ(ReadFile(demo / "a.pdf"), kept);
        EXPECT_TRUE(package.IsModified()) << "the documents take it as there";
        EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre("a.pdf"));
    }
}

// A failed copy must leave three traces and no more: one message, its caption, and no document in
// the list.
TEST_F(Commands, ADroppedFileThatCannotBeCopiedIsSaidSoAndNotAdded)
{
    ASSERT_TRUE(package.Save(Report::No));
    // Lies outside the block below because writing it needs a disk that works.
    const Path large = Outside("large.pdf");
    {
        const FailingDisk full;
        DropFiles(package, {large});
    }
    EXPECT_THAT(prompts.messages, ElementsAre("Cannot copy large.pdf into the object"));
    EXPECT_THAT(prompts.captions, ElementsAre("Error!"));
    EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre());
}

// Three new recordings in a row: one accepted, one refused because its file name is taken, and one
// cancelled in the dialog.
TEST_F(Commands, ANewComponentIsCheckedBeforeItsFileIsCopied)
{
    prompts.texts = {"Intro", "Again", "Cancelled"};
    // One path for each NewItem. The second has the same file name as the first but other content,
    // so a copy made too early would show in take.wav.
    prompts.paths = {Outside("take.wav", "first"), Outside("other/take.wav", "second"), Outside("spare.wav")};
    const auto* intro = dynamic_cast<AudioKF*>(NewItem(package, ItemKind::Audio));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->secondText, "take-wav.akf");
    // The type of the recording follows from the chosen file, here from the extension .wav.
    EXPECT_EQ(intro->audioType, AudioType::Wave);

    EXPECT_EQ(NewItem(package, ItemKind::Audio), nullptr);
    EXPECT_EQ(prompts.messages.back(), "This file is already linked to: Intro\n I can't add it to the object!");
    // From here on the user still browses but then cancels, so spare.wav is chosen and its
    // component is given up.
    user.confirms = false;
    EXPECT_EQ(NewItem(package, ItemKind::Audio), nullptr);

    ASSERT_TRUE(package.Save(Report::No));
    // The first content is still there, so the refusal of the second take.wav came before any copy
    // over it.
    EXPECT_EQ(ReadFile(demo / "take.wav"), "first");
    // Looked at after the save, because files that a package gives up leave the folder only then.
    EXPECT_FALSE(FileExists(demo / "spare.wav"));
}

// What counts is the last file chosen in the dialog: if that one belongs to another component, the
// new item is dropped, even if an earlier choice was good.
TEST_F(Commands, ANewComponentWhoseLastChosenFileIsAnothersIsDiscardedWhenItsDialogIsClosed)
{
    /// Browses as often as asked, then closes the dialog whatever came of it.
    struct ClosingUser : ItemDialogs {
        // Unlike the fixture's user this one returns true even after a refused browse, so the
        // refusal has to come from NewItem itself and not from a cancelled dialog.
        bool EditComponent(TDFRefModel& component) override
        {
            for (int browse = 0; browse < browses; ++browse)
                BrowseComponentFile(component);
            return true;
        }
        int browses = 1;
        Provide<ItemDialogs> installed{*this};
    } closing;
    prompts.texts = {"Intro", "Again", "Spare", "Last"};
    // The queue is used up by one, one, two and two browses: Intro takes take.wav; Again meets
    // other/take.wav; Spare takes spare.wav and then meets other/take.wav; Last meets
    // other/take.wav and then takes last.wav.
    prompts.paths = {Outside("take.wav"),       Outside("other/take.wav"), Outside("spare.wav"),
                     Outside("other/take.wav"), Outside("other/take.wav"), Outside("last.wav")};
    ASSERT_NE(NewItem(package, ItemKind::Audio), nullptr);
    EXPECT_EQ(NewItem(package, ItemKind::Audio), nullptr);
    EXPECT_EQ(prompts.messages.back(), "This file is already linked to: Intro\n I can't add it to the object!");
    // Two choices for each of the following items, so that a good and a refused file can stand in
    // either order.
    closing.browses = 2;
    // The file taken first goes with the item.
    EXPECT_EQ(NewItem(package, ItemKind::Audio), nullptr);
    // A file taken after the refused one is kept.
    const auto* last = dynamic_cast<const AudioKF*>(NewItem(package, ItemKind::Audio));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->fileName, "last.wav");

    std::vector<std::string> names;
    for (const AudioKF* audio : package.GetItems<AudioKF>())
        names.push_back(audio->GetName() + " " + audio->fileName);
    // Two of the four attempts survive. The name and the file are checked together, so an item
    // that kept the wrong file would show.
    EXPECT_THAT(names, ElementsAre("Intro take.wav", "Last last.wav"));
    ASSERT_TRUE(package.Save(Report::No));
    // The file that the discarded item had taken must not stay behind in the folder once the
    // package is saved.
    EXPECT_FALSE(FileExists(demo / "spare.wav"));
}

// Browses for components that already exist, without a dialog around it, and reads the request
// that the file chooser received.
TEST_F(Commands, BrowsingForAComponentsFileStartsInTheScoreDirectory)
{
    AudioKF& song = Drop<AudioKF>("song.mp3");
    prompts.paths = {Outside("take.wav")};
    ASSERT_TRUE(BrowseComponentFile(song));
    ASSERT_EQ(prompts.requests.size(), 1U);
    const FileRequest& request = prompts.requests[0];
    EXPECT_EQ(request.title, "Choose file");
    // The list is made of pairs, a label and a pattern parted by a bar, and ends with the pair
    // that admits any file. The adjacent literals form one string.
    EXPECT_EQ(request.wildcard, "MP3 files (*.mp3)|*.mp3|WAV files (*.wav)|*.wav|MID files (*.mid)|*.mid|"
                                "all files (*.*)|*");
    EXPECT_EQ(request.folder, WithoutClosingSeparator(TdfSettings::GetTdfPath()));
    // Checked on its own so that the folder is known to be free of a closing separator even if the
    // helper used above were to change.
    EXPECT_NE(PathToText(request.folder).back(), '/');
    // The file name and the descriptor name change together; the old song-mp3 descriptor does not
    // stay with the new file.
    EXPECT_EQ(song.fileName + " " + song.secondText, "take.wav take-wav.akf");

    // A web page brings its companion folder, whatever the case of its extension.
    DocKF& notes = Drop<DocKF>("notes.txt");
    Outside("page_file/logo.gif", "logo");
    prompts.paths = {Outside("page.HTML", "page")};
    // The recording's request is removed, so that index 0 below is the document's own.
    prompts.requests.clear();
    ASSERT_TRUE(BrowseComponentFile(notes));
    ASSERT_EQ(prompts.requests.size(), 1U);
    EXPECT_EQ(prompts.requests[0].wildcard,
              "HTML files (*.html)|*.html|HTM files (*.htm)|*.htm|PDF files (*.pdf)|*.pdf|TXT files (*.txt)|*.txt|"
              "XML files (*.xml)|*.xml|PS files (*.ps)|*.ps|EPS files (*.eps)|*.eps|XSL files (*.xsl)|*.xsl|"
              "all files (*.*)|*");
    // The descriptor takes over the case of the file's extension, "page-HTML", while its own
    // extension is in small letters.
    EXPECT_EQ(notes.fileName + " " + notes.secondText, "page.HTML page-HTML.dkf");
    EXPECT_EQ(ReadFile(demo / "page.HTML"), "page");
    EXPECT_EQ(ReadFile(demo / "page_file/logo.gif"), "logo");

    // So does a web page chosen among all files for a component of another kind.
    Outside("sleeve_file/cover.gif", "cover");
    // The companion folder goes by the chosen file when browsing, not by the component: a
    // recording brings sleeve_file along, whereas AddAudioFile leaves such a folder behind.
    prompts.paths = {Outside("sleeve.htm", "sleeve")};
    ASSERT_TRUE(BrowseComponentFile(song));
    EXPECT_EQ(song.fileName + " " + song.secondText, "sleeve.htm sleeve-htm.akf");
    EXPECT_EQ(ReadFile(demo / "sleeve.htm"), "sleeve");
    EXPECT_EQ(ReadFile(demo / "sleeve_file/cover.gif"), "cover");
}

// Each sort of component offers its own file patterns and names its descriptor in its own way;
// lyrics and performances are the exceptions.
TEST_F(Commands, EachSortOfComponentIsBrowsedForWithItsOwnFilesAndDescriptor)
{
    prompts.texts = {"Words"};
    prompts.paths = {Outside("words.txt")};
    auto* lyric = dynamic_cast<LyrKF*>(NewItem(package, ItemKind::Lyrics));
    ASSERT_NE(lyric, nullptr);
    // Remembered now, to be compared after the browse: choosing another text must not rename the
    // lyric's own file.
    const std::string words = lyric->secondText;
    struct Case {
        TDFRefModel* component;
        const char* chosen;
        const char* wildcard;
        std::string descriptor;
    };
    // The clip and the cover are dropped while the table is built, so the components exist before
    // the loop begins to browse for them.
    const Case cases[] = {
        {&Drop<VideoKF>("clip.mpg"), "film.avi", "AVI files (*.avi)|*.avi|MPEG files (*.mpeg)|*.mpeg", "film-avi.vkf"},
        {&Drop<BitmapKF>("cover.png"), "cover.tga",
         "BMP files (*.bmp)|*.bmp|GIF files (*.gif)|*.gif|JPG files (*.jpg)|*.jpg|TGA files (*.tga)|*.tga|"
         "TIF files (*.tif)|*.tif",
         "cover-tga.bkf"},
        // The words bound to the notes keep the file that holds them.
        {lyric, "verse.txt", "TXT files (*.txt)|*.txt", words},
    };
    for (const auto& [component, chosen, wildcard, descriptor] : cases) {
        prompts.requests.clear();
        prompts.paths = {Outside(chosen)};
        ASSERT_TRUE(BrowseComponentFile(*component)) << chosen;
        ASSERT_EQ(prompts.requests.size(), 1U);
        // The pair for all files closes the list for every sort, so the table gives only the part
        // before it.
        EXPECT_EQ(prompts.requests[0].wildcard, std::string(wildcard) + "|all files (*.*)|*");
        EXPECT_EQ(component->secondText, descriptor);
        EXPECT_EQ(ReadFile(demo / chosen), "bytes");
    }
    // For lyrics the chosen file is stored in `textFile`, while `secondText` goes on naming the
    // file that binds the words to the notes.
    EXPECT_EQ(lyric->textFile, "verse.txt");
    // A cancelled choice changes nothing.
    EXPECT_FALSE(BrowseComponentFile(*cases[0].component));
    EXPECT_EQ(cases[0].component->secondText, "film-avi.vkf");

    // A performance has no file to choose.
    prompts.requests.clear();
    prompts.texts = {"Show"};
    auto* show = dynamic_cast<TDFRefModel*>(NewItem(package, ItemKind::Performance));
    ASSERT_NE(show, nullptr);
    // Emptied again after NewItem, so that the empty list expected below speaks of the browse
    // alone.
    prompts.requests.clear();
    // Refused before any file chooser opens, as the empty request list shows.
    EXPECT_FALSE(BrowseComponentFile(*show));
    EXPECT_TRUE(prompts.requests.empty());
}

// Makes one item of each of three sorts, packs the package and loads it again, so that what is
// checked comes from disk and not from memory.
TEST_F(Commands, NewRecordsLyricsAndShowsSurviveASave)
{
    // One text for each call of NewItem below, in the same order. The lyric alone also takes the
    // path. Of the two names given for shows, "../Show" and "Show", a single item named Show may
    // remain.
    prompts.texts = {"FR", "Words", "../Show", "Show"};
    prompts.paths = {Outside("words.txt")};
    for (const ItemKind kind :
         {ItemKind::Classification, ItemKind::Lyrics, ItemKind::Performance, ItemKind::Performance})
        NewItem(package, kind);
    // After Pack the package's folder is that of the packed copy, so this Load reads the copy
    // back.
    ASSERT_TRUE(package.Pack("Small") && package.Load(package.GetFolder()));

    EXPECT_EQ(package.FindClassification("FR")->language, "FR");
    EXPECT_THAT(NamesOf(ItemKind::Performance), ElementsAre("Show"));
    EXPECT_TRUE(package.GetItems<ExecKF>()[0]->IsSlideShow());
    const LyrKF& lyric = *package.GetItems<LyrKF>().at(0);
    EXPECT_TRUE(lyric.available);
    // Read through the package and not from the folder, since the words are now inside a pack.
    EXPECT_EQ(package.ReadComponentFile(lyric, "words.txt"), "bytes");
    // A packed package takes no changes, and DropFiles says so with its result.
    EXPECT_FALSE(DropFiles(package, {Outside("late.wav")}));
}

/// A package that takes no changes is refused file by file by the add operations, and a file that it holds already
/// is asked about but kept.
TEST_F(Commands, FilesDroppedOnAPackedPackageAreRefusedOneByOne)
{
    Drop<AudioKF>("song.mp3", "first");
    ASSERT_TRUE(package.Pack("Small") && package.Load(package.GetFolder()));
    ASSERT_TRUE(package.IsPacked());
    // Described before the drop, to show afterwards that even the Yes queued below changed
    // nothing.
    const std::string before = ContentsOf(package);
    // Empties what was recorded so far and queues a Yes for the one question that song.mp3 raises.
    prompts.StartOver(Answer::Yes);
    EXPECT_FALSE(DropFiles(package, {Outside("b.wav"), Outside("song.mp3", "second"), Outside("a.txt")}));
    // The files are taken by name: a.txt is refused, b.wav is refused, and song.mp3 is first asked
    // about and, in spite of the Yes, refused as well. That makes four messages for three files.
    EXPECT_THAT(prompts.messages,
                ElementsAre("A Protected TALVOObject cannot be modified", "A Protected TALVOObject cannot be modified",
                            "The file is already present in the project, overwrite it?",
                            "A Protected TALVOObject cannot be modified"));
    EXPECT_EQ(ContentsOf(package), before);
    EXPECT_FALSE(package.IsModified());
}

// Deletion has two stages: the item leaves the package at once, its files leave the folder at the
// next save. A file that is dropped again in between must be spared.
TEST_F(Commands, RemovedFilesGoAtTheNextSaveUnlessTheyCameBack)
{
    AudioKF& audio = Drop<AudioKF>("song.mp3");
    ExecKF* performance = package.StorePerformance("take.ett", "SYNC sym \"song.mp3\" 1\r\n");
    BitmapKF& image = Drop<BitmapKF>("cover.png");
    ASSERT_TRUE(package.Save(Report::No));

    // The answer is the last item's, and the identification stays.
    EXPECT_FALSE(RemoveItems({&audio, performance, &image, package.GetSymbolicScore(1), package.GetIdentification()}));
    EXPECT_EQ(package.GetItems().size(), 4);
    EXPECT_EQ(package.GetGroupRecord()->GetGroups().size(), 1);
    // The item is deleted, but its file still lies in the folder because nothing has been saved
    // yet.
    EXPECT_THAT(ListFolder(demo), Contains("take.ett"));
    // Brings the image back before the save. Its two files were due to be removed, and the save
    // must now leave them alone.
    Drop<BitmapKF>("cover.png");

    // Report::Yes makes the save tell which files it removed; the other saves here keep quiet.
    ASSERT_TRUE(package.Save(Report::Yes));
    EXPECT_THAT(ListFolder(demo),
                ElementsAre("1.singlepart.skf", "Demo.tdf", "cover-png.bkf", "cover.png", "main.skf"));
    // Lists the files of the recording and the show and none of the cover's, which agrees with the
    // folder listing above.
    EXPECT_THAT(prompts.messages.back(), testing::EndsWith("removed:\nsong-mp3.AKF\nsong.mp3\ntake.ett"));
}

// A symbol font consists of several files that are useful only together, so the set is accepted or
// refused as a whole, and deleted as a whole.
TEST_F(Commands, AFontComesAndGoesAsASet)
{
    // Only two files lie in the folder at this point; the .pfa and the .tbl are missing, so none
    // is taken, not even the two that were dropped.
    DropFiles(package, {Outside("jazz.fog"), Outside("jazz.FON")});
    EXPECT_THAT(prompts.messages, Contains("Not all files (*.fon, *.pfa, *.tbl) are in the directory!"));
    EXPECT_THAT(NamesOf(ItemKind::Extra), ElementsAre());

    // Written beside the others but not dropped itself. The set is completed from the folder that
    // the dropped file came from.
    Outside("jazz.pfa");
    DropFiles(package, {root / "outside/jazz.fog", Outside("jazz.tbl", "table"), Outside("RUSKA.TXT", "rules")});
    // The .FON keeps its own spelling although it is found by the name jazz, and the .pfa is there
    // without having been dropped.
    EXPECT_THAT(NamesOf(ItemKind::Extra), ElementsAre("RUSKA.TXT", "jazz.fog", "jazz.FON", "jazz.tbl", "jazz.pfa"));
    EXPECT_EQ(package.ReadFontFile("jazz.tbl"), "table");
    // Dropping the rule file also puts its text into force at once.
    EXPECT_EQ(store.rules, "rules");

    ASSERT_TRUE(package.Save(Report::No) && package.Load(demo));
    // The last item is only one file of the font, yet the others go with it and the rule file
    // alone remains.
    RemoveItem(*package.GetItems().back());
    EXPECT_THAT(NamesOf(ItemKind::Extra), ElementsAre("RUSKA.TXT"));
    EXPECT_EQ(package.ReadFontFile("jazz.tbl"), std::nullopt);
    EXPECT_TRUE(package.IsModified());
}

// Counts reloads in the store, to keep a change of the rules from causing the fonts to be read
// again.
TEST_F(Commands, ADroppedRuleFileReloadsOnlyTheRulesAndAnyFontFileTheFontsAsWell)
{
    // The count is taken at the start and compared relatively, so loads made while the fixture was
    // set up do not matter.
    const int fonts = store.fontReloads;
    DropFiles(package, {Outside("ruska.txt", "rules")});
    EXPECT_EQ(store.rules, "rules");
    EXPECT_EQ(store.fontReloads, fonts);
    ASSERT_TRUE(package.Save(Report::No));
    // The same rule file once more: the fonts are still left alone, but the package counts as
    // modified although it gains nothing.
    DropFiles(package, {root / "outside/ruska.txt"});
    EXPECT_EQ(store.fontReloads, fonts);
    EXPECT_TRUE(package.IsModified());

    // The fonts are read again also when the set is refused for a missing file.
    DropFiles(package, {Outside("jazz.fon")});
    EXPECT_EQ(store.fontReloads, fonts + 1);
}

// The package's own rule file is read each time and named by its place; another folder's is read from there. Fonts
// dropped into the package clear which rules are in force, since the same rules may now name other fonts.
TEST_F(Commands, ThePackagesOwnRulesAreReadEachTimeAndFontsClearWhichRulesAreInForce)
{
    Drop<SymKFExtra>("ruska.txt", "rules");
    ASSERT_TRUE(package.Save(Report::No));
    ASSERT_EQ(store.rules, "rules");
    const int reads = store.ruleReads;
    // Emptied by hand, so that the text can come back only through a real reading of the file.
    store.rules.clear();
    EXPECT_TRUE(package.LoadFormattingRules(package.GetFolder()));
    EXPECT_EQ(store.ruleReads, reads + 1);
    EXPECT_EQ(store.rules, "rules");
    // The name stored for the rules has a fixed spelling, "Ruska.txt", however the file itself is
    // written on disk.
    EXPECT_EQ(store.ruleFile, PathToText(demo / "Ruska.txt"));
    // Changed behind the package's back: the next load must see the new text and not one that it
    // remembers.
    ASSERT_TRUE(WriteFile(package.GetFolder() / "ruska.txt", "longer rules"));
    EXPECT_TRUE(package.LoadFormattingRules(package.GetFolder()));
    EXPECT_EQ(store.rules, "longer rules");

    const Path other = root / "other";
    // Found in spite of its capitals, so the lookup in a folder does not depend on case.
    ASSERT_TRUE(EnsurePath(other) && WriteFile(other / "RUSKA.TXT", "other rules"));
    EXPECT_TRUE(package.LoadFormattingRules(other));
    EXPECT_EQ(store.rules, "other rules");
    EXPECT_EQ(store.ruleFile, PathToText(other / "Ruska.txt"));
    // A folder that does not exist is no failure: the call returns true and leaves empty rules in
    // force.
    EXPECT_TRUE(package.LoadFormattingRules(root / "nowhere"));
    EXPECT_EQ(store.rules, "") << "none of its own";

    // The .fon and the .pfa only need to lie beside the dropped .tbl to complete the set.
    const int clears = store.ruleStateClears;
    Outside("jazz.fon");
    Outside("jazz.pfa");
    DropFiles(package, {Outside("jazz.tbl")});
    EXPECT_EQ(store.ruleStateClears, clears + 1);
    // The drop came while empty rules were in force and ends with the package's own rules read
    // again.
    EXPECT_EQ(store.rules, "longer rules");
}

// Checks the places where a font file is looked for: the package's folder, or its pack once it is
// packed, and after that the installed font directory.
TEST_F(Commands, AFontFileIsExtractedFromThePackOfAPackedPackageAndElseFoundInTheFolderOrTheFontDirectory)
{
    for (const char* name : {"jazz.fon", "jazz.pfa"})
        Outside(name);
    DropFiles(package, {Outside("jazz.fog"), Outside("jazz.tbl", "table")});
    // Kept to be put back at the end, because the variable is shared beyond this test.
    const std::optional<Path> fonts = GetDirVariable(kFontDirVariable);
    const Path installed = GetTempDir() / "installed_fonts";
    std::filesystem::create_directories(installed);
    // The installed jazz.tbl has other content than the package's, so the bytes tell which of the
    // two was found.
    ASSERT_TRUE(WriteFile(installed / "jazz.tbl", "installed") && WriteFile(installed / "other.tbl", "other") &&
                StoreDirVariable(kFontDirVariable, installed));

    const auto own = package.ExtractFontFile("jazz.tbl");
    EXPECT_EQ(own.path, package.GetFolder() / "jazz.tbl");
    // Not temporary means that the path is the package's own file, which the caller must not
    // delete.
    EXPECT_FALSE(own.temporary);
    ASSERT_TRUE(package.Pack("Packed"));
    ASSERT_TRUE(package.IsPacked());
    // Asked for in capitals, it is still found in the pack. The result is a copy made for the
    // caller, who has to remove it, as is done below.
    const auto extracted = package.ExtractFontFile("JAZZ.TBL");
    EXPECT_TRUE(extracted.temporary);
    EXPECT_EQ(ReadFile(extracted.path), "table");
    std::filesystem::remove(extracted.path);
    const auto other = package.ExtractFontFile("other.tbl");
    // The package has no such file, so the installed one is named in place and not copied.
    EXPECT_EQ(other.path, installed / "other.tbl");
    EXPECT_FALSE(other.temporary);
    EXPECT_EQ(package.ExtractFontFile("none.tbl").path, Path());
    // A name that leads out of the folder finds nothing, just like an unknown name: both give an
    // empty path.
    EXPECT_EQ(package.ExtractFontFile("../jazz.tbl").path, Path());
    // The two lookups without a result are quiet; the caller learns of them from the empty path
    // only.
    EXPECT_THAT(prompts.messages, Not(Contains(HasSubstr("extract"))));
    // If there was no value before, an empty path is stored instead.
    StoreDirVariable(kFontDirVariable, fonts.value_or(Path()));
}

// One drop brings five files in, and each draws the identifier kind of its own role in the font or
// the rules.
TEST_F(Commands, EachFontAndRuleFileDrawsTheIdentifierOfItsSort)
{
    for (const char* name : {"jazz.fon", "jazz.tbl", "jazz.pfa"})
        Outside(name);
    DropFiles(package, {Outside("jazz.fog"), Outside("ruska.txt", "rules")});
    std::vector<std::string> drawn;
    for (const SymKFExtra* extra : package.GetItems<SymKFExtra>())
        drawn.push_back(extra->GetName() + " " + extra->GetComponentId().kind);
    // The dropped .fog comes first, then the files that complete its set, and the rule file last.
    // Name and kind are compared as one text, so a swapped kind shows.
    EXPECT_THAT(drawn, ElementsAre("jazz.fog 14", "jazz.fon 06", "jazz.tbl 05", "jazz.pfa 04", "ruska.txt 07"));
}

// The set counts as present as soon as one of its files is in the package, whichever that is.
TEST_F(Commands, AnyFileOfAFontSetStandsForTheWholeSet)
{
    Outside("jazz.fon");
    Outside("jazz.pfa");
    Outside("jazz.tbl");
    package.Add(std::make_unique<SymKFExtra>("jazz.fon", ExtraKind::ScreenFont));
    // Only the .fon is an item, but dropping the .tbl adds nothing, since the font is taken as
    // already there.
    DropFiles(package, {root / "outside/jazz.tbl"});
    EXPECT_THAT(NamesOf(ItemKind::Extra), ElementsAre("jazz.fon"));

    // The source of the set is a file of its own.
    DropFiles(package, {Outside("jazz.fog")});
    EXPECT_THAT(NamesOf(ItemKind::Extra), ElementsAre("jazz.fon", "jazz.fog"));
    // Dropped a second time, the source is recognised as well and not added twice.
    DropFiles(package, {root / "outside/jazz.fog"});
    EXPECT_THAT(NamesOf(ItemKind::Extra), ElementsAre("jazz.fon", "jazz.fog"));
}

// Runs six small edits, each after a save of its own, and then follows the order and the mark
// through a reload.
TEST_F(Commands, OrderAndFlagsCountAsChanges)
{
    DocKF &a = Drop<DocKF>("a.txt"), &b = Drop<DocKF>("b.txt"), &c = Drop<DocKF>("c.txt");
    // The edits build on each other. As b is hidden first, moving a down with `false` passes over
    // it and changes places with c: a, b, c becomes c, b, a. Toggling c afterwards takes the mark
    // away from a.
    const std::function<void()> changes[] = {
        [&] { HideShow(b); },        [&] { MoveItem(a, MoveDirection::Down, false); },
        [&] { ToggleAutoLoad(a); },  [&] { ToggleAutoLoad(c); },
        [&] { RenameItem(c, "C"); }, [&] { HideShowCategory(package, ItemKind::SymbolicScore, false); },
    };
    for (const auto& change : changes) {
        // Without this save the flag set by the previous change would still stand, and the next
        // one would pass without having done anything.
        ASSERT_TRUE(package.Save(Report::No));
        change();
        EXPECT_TRUE(package.IsModified());
    }
    EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre("C", "b.txt", "a.txt"));
    EXPECT_TRUE(c.autoload && !a.autoload);
    // None of these does anything: c is already the first document, and an empty name is not
    // accepted.
    EXPECT_FALSE(MoveItem(c, MoveDirection::Up, true) || RenameItem(c, "") ||
                 HideShowCategory(package, ItemKind::Document, true));

    // The order and the mark are the header's, and come back with it.
    ASSERT_TRUE(package.Save(Report::No) && package.Load(demo));
    EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre("C", "b.txt", "a.txt"));
    // Asked for again after the load, as a, b and c refer to items from before it.
    const auto marked = package.GetItemsOfKind(ItemKind::Document);
    // At most one item carries the mark, so the count runs over the whole package and not over the
    // documents alone.
    EXPECT_EQ(std::ranges::count_if(package.GetItems(), &TDFTreeItemData::autoload), 1);
    EXPECT_TRUE(marked.at(0)->autoload);
}

// A path is matched by its bare name, without regard to case, against the component's file name or
// the name that its descriptor implies, and only among components of the kind that the extension
// belongs to.
TEST_F(Commands, AFileIsFoundByItsOwnNameOrItsDescriptorsAmongTheComponentsOfItsKindOnly)
{
    // The first argument is a null pointer that is never read; it only tells the template which
    // component class to make.
    const auto add = [&]<class Component>(Component*, const char* file, const char* descriptor) -> ExtKF& {
        auto& component = package.Add(std::make_unique<Component>(file));
        component.fileName = file;
        component.secondText = descriptor;
        return component;
    };
    // The file and the descriptor disagree on purpose, so that each of the two ways of finding it
    // can be tested alone.
    ExtKF& report = add(static_cast<DocKF*>(nullptr), "renamed.pdf", "report-pdf.DKF");
    // A video with an audio extension: a search for clip.wav looks among the recordings and must
    // pass this one over.
    add(static_cast<VideoKF*>(nullptr), "clip.wav", "clip-wav.VKF");
    add(static_cast<ScoreKF*>(nullptr), "song.sib", "song-sib.XKF");
    ExtKF& odd = add(static_cast<BitmapKF*>(nullptr), "scan.xyz", "scan-xyz.BKF");
    // A descriptor name without an extension is the file's name whole.
    ExtKF& bare = add(static_cast<AudioKF*>(nullptr), "take1.wav", "song-mp3");
    // REPORT.PDF is found because "report-pdf" stands for report.pdf, and Song.MP3 because
    // "song-mp3" does the same without an extension of its own. The bare text "report-pdf" is no
    // file name and finds nothing, while the unknown extension .xyz leads to the images.
    for (const auto& [file, found] : {std::pair{"/elsewhere/REPORT.PDF", &report},
                                      {"Song.MP3", &bare},
                                      {"/elsewhere/Renamed.pdf", &report},
                                      {"clip.wav", nullptr},
                                      {"song.sib", nullptr},
                                      {"scan.xyz", &odd},
                                      {"report-pdf", nullptr}})
        EXPECT_EQ(FindItemByFile(package, file), found) << file;
}

// Fixes which kind of component an extension is searched among, with an empty kind where no
// component may be found at all.
TEST_F(Commands, EachTypeOfFileIsLookedForAmongTheComponentsOfOneKindOrNone)
{
    using enum ItemKind;
    // Some rows are not what one would expect: .aiff goes to the videos, and the unknown .xyz to
    // the images. A new extension should be given a row here.
    const std::pair<const char*, std::optional<ItemKind>> rows[] = {
        {"a.ps", Document},  {"a.pdf", Document}, {"a.txt", Document}, {"a.html", Document}, {"a.doc", Document},
        {"a.ppt", Document}, {"a.swf", Document}, {"a.exe", Document}, {"a.tif", Image},     {"a.pcd", Image},
        {"a.pcx", Image},    {"a.tga", Image},    {"a.gif", Image},    {"a.png", Image},     {"a.pnm", Image},
        {"a.bmp", Image},    {"a.jpg", Image},    {"a.xyz", Image},    {"a.mp3", Audio},     {"a.wav", Audio},
        {"a.mid", Audio},    {"a.mov", Video},    {"a.qt", Video},     {"a.avi", Video},     {"a.mpg", Video},
        {"a.aiff", Video},   {"a.mus", {}},       {"a.etf", {}},       {"ruska.txt", {}},    {"a.fon", {}},
    };
    for (const auto& [file, kind] : rows) {
        // Five components share one file name and differ only in kind, so the kind of the one
        // found shows where the search looked. The rows use different names, so components left
        // from earlier rows do not disturb.
        std::vector<std::unique_ptr<ExtKF>> components;
        components.push_back(std::make_unique<DocKF>(file));
        components.push_back(std::make_unique<BitmapKF>(file));
        components.push_back(std::make_unique<AudioKF>(file));
        components.push_back(std::make_unique<VideoKF>(file));
        components.push_back(std::make_unique<ScoreKF>(file));
        for (auto& component : components) {
            component->fileName = file;
            package.Add(std::move(component));
        }
        // A folder that does not exist is put in front, to show that only the last part of the
        // path counts.
        const ExtKF* found = FindItemByFile(package, std::string("/elsewhere/") + file);
        EXPECT_EQ(found ? std::optional(found->GetKind()) : std::nullopt, kind) << file;
    }
}

// The main score has the fixed number 0. The parts after it can change places with each other but
// neither pass it nor be passed by it.
TEST_F(Commands, AnImageScoresPartsChangePlacesButItsMainScoreKeepsItsOwn)
{
    for (const char* part : {"main", "a", "b"}) {
        Page(std::string("score/") + part + "/p.png", 1);
        // The first folder imported becomes the main score whatever its name; the later ones
        // become parts named after their folders.
        ASSERT_TRUE(ImportScoreImageFolder(package, root / "outside/score" / part));
    }
    ASSERT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("Main Score", "a", "b"));
    ImgKF& main = *package.GetImageScore(0);
    EXPECT_FALSE(MoveItem(main, MoveDirection::Down, false));
    // Part 1 has only the main score before it, so it cannot go up.
    EXPECT_FALSE(MoveItem(*package.GetImageScore(1), MoveDirection::Up, false));
    EXPECT_TRUE(MoveItem(*package.GetImageScore(1), MoveDirection::Down, false));
    EXPECT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("Main Score", "b", "a"));
    // GetImageScore counts by the current order, so after the move number 1 is another part.
    EXPECT_EQ(package.GetImageScore(1)->GetName(), "b");
    // Compared by address: the main score is still the same object and not one made anew with the
    // same name.
    EXPECT_EQ(package.GetImageScore(0), &main);
}

/// The main score and its parts keep the places that the score numbers them by; the font and rule files beside them
/// change places among themselves.
TEST_F(Commands, FontAndRuleFilesChangePlacesAmongThemselvesButTheScoreKeepsItsOrder)
{
    SymKFExtra& rules = package.Add(std::make_unique<SymKFExtra>("ruska.txt", ExtraKind::Rules));
    SymKFExtra& font = package.Add(std::make_unique<SymKFExtra>("jazz.fon", ExtraKind::ScreenFont));
    // The font and rule files belong to the category of the symbolic score, so the list shows them
    // together with the score and its parts.
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const TDFTreeItemData* item : package.GetItems()) {
            if (item->GetCategory() == ItemKind::SymbolicScore)
                shown.push_back(item->GetName());
        }
        return shown;
    };
    ASSERT_THAT(names(), ElementsAre("Main Score", "Single Part", "ruska.txt", "jazz.fon"));

    // Both files get content in the folder before the save, since the items were added directly
    // and not by a drop.
    ASSERT_TRUE(package.WriteComponentFile("ruska.txt", "rules") && package.WriteComponentFile("jazz.fon", "font"));
    ASSERT_TRUE(package.Save(Report::No));
    // MoveItem returns the item that it changed places with, and null when there is no move.
    EXPECT_EQ(MoveItem(rules, MoveDirection::Down, false), &font);
    EXPECT_THAT(names(), ElementsAre("Main Score", "Single Part", "jazz.fon", "ruska.txt"));
    EXPECT_TRUE(package.IsModified());
    EXPECT_EQ(MoveItem(rules, MoveDirection::Up, false), &font);
    EXPECT_FALSE(MoveItem(rules, MoveDirection::Up, false)) << "no file before it but the parts";
    // Tries the main score and the single part in both directions, though the single part has a
    // font or rule file right after it.
    for (const auto direction : {MoveDirection::Down, MoveDirection::Up}) {
        for (SymKFMainScore* score : package.GetItems<SymKFMainScore>())
            EXPECT_FALSE(MoveItem(*score, direction, false)) << score->GetName();
    }
    EXPECT_THAT(names(), ElementsAre("Main Score", "Single Part", "ruska.txt", "jazz.fon"));
}

// Inserts, removes and moves part items by number and compares the order that results.
TEST_F(Commands, PartItemsFollowTheScoreAndKeepTheirNumbersWhenHidden)
{
    package.InsertPartItem(2, "Viola");
    package.InsertPartItem(1, "Violin");
    package.InsertPartItem(1, "Violin");
    // Two parts are called Violin, so a descriptor name made from the part's name alone would not
    // be unique.
    EXPECT_NE(package.GetSymbolicScore(1)->secondText, package.GetSymbolicScore(2)->secondText);
    package.RemovePartItem(2);
    package.MovePartItem(1, 3);
    EXPECT_THAT(NamesOf(ItemKind::SymbolicScore), ElementsAre("Main Score", "Single Part", "Viola", "Violin"));
    package.MovePartItem(3, 1);
    EXPECT_THAT(NamesOf(ItemKind::SymbolicScore), ElementsAre("Main Score", "Single Part", "Violin", "Viola"));

    HideShow(*package.GetSymbolicScore(1));
    // The last item is Viola. With Main Score as 0, Single Part 1 and Violin 2, it stays number 3
    // although part 1 is hidden: hidden parts still count.
    EXPECT_EQ(package.GetPartNumber(*package.GetItems().back()), 3);
}

// Saves a recording and a classification into the library from one package and takes them out of
// it into another.
TEST_F(Commands, AComponentTravelsThroughTheLibrary)
{
    AudioKF& audio = Drop<AudioKF>("song.mp3", "sound");
    // Set so that the test can see the descriptor's fields travel and not only the sound file.
    audio.recording.director = "Anna";
    auto& work = package.Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("FR")));
    EXPECT_TRUE(SaveComponentToLibrary(audio) && SaveComponentToLibrary(work));
    {
        // The component is already in the library, but a write that fails now is still reported
        // and returns false.
        const FailingDisk full;
        EXPECT_FALSE(SaveComponentToLibrary(audio));
        EXPECT_EQ(prompts.messages.back(), "Cannot open file");
    }

    ASSERT_TRUE(package.CreateNew("Second"));
    // Three choices for the three calls that find something to offer. The call for a video shows
    // no list, because the library holds none.
    prompts.choices = {0, 0, 0};
    const auto* added = dynamic_cast<AudioKF*>(AddFromDescriptor(package, ItemKind::Audio));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->recording.director, "Anna");
    // The recording now belongs to the second package, not to the one that it was saved from.
    EXPECT_EQ(added->GetScoreId(), package.GetObjectId());
    EXPECT_EQ(added->GetAudioStream()->ReadAll(), "sound");
    // The same entry again: its file is by now linked to the recording just added, so it is
    // refused.
    EXPECT_EQ(AddFromDescriptor(package, ItemKind::Audio), nullptr);
    EXPECT_EQ(prompts.messages.back(), "This file is already linked to: song.mp3 \nI can't add it to the object!");
    EXPECT_EQ(AddFromDescriptor(package, ItemKind::Classification)->GetName(), "FR");
    EXPECT_EQ(AddFromDescriptor(package, ItemKind::Video), nullptr);
    EXPECT_EQ(prompts.messages.back(), "Error Loading Components!");
}

// An identifier from the library is kept as long as it is unique in the package; otherwise the
// component stays with the one that it drew on being made.
TEST_F(Commands, AComponentFromTheLibraryKeepsItsIdentifierUnlessThePackageHasItAlready)
{
    AudioKF& audio = Drop<AudioKF>("song.mp3", "sound");
    ASSERT_TRUE(SaveComponentToLibrary(audio));
    const ComponentId own = audio.GetComponentId();
    const Path library = TdfSettings::GetTdfPath() / "components";
    const std::string descriptor = ReadFile(library / audio.secondText).value();
    // Makes a second entry by hand that differs in the file name only, so that both descriptors
    // carry the same identifier. Its sound file has to exist as well, hence the next write.
    ASSERT_TRUE(WriteFile(library / "copy.akf", ReplaceAll(descriptor, "song.mp3", "copy.mp3")));
    ASSERT_TRUE(WriteFile(library / "copy.mp3", "sound"));

    ASSERT_TRUE(package.CreateNew("Second"));
    // The list is sorted, with copy.akf before the song's descriptor: 1 takes the song first, then
    // 0 takes the copy.
    prompts.choices = {1, 0};
    const auto* added = dynamic_cast<const TDFRefModel*>(AddFromDescriptor(package, ItemKind::Audio));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetComponentId().ToString(), own.ToString());
    // The same identifier again would stand for two components: the copy keeps the one it drew.
    const auto* copy = dynamic_cast<const TDFRefModel*>(AddFromDescriptor(package, ItemKind::Audio));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "copy.mp3");
    // The song already holds the identifier that the copy's descriptor gives.
    EXPECT_NE(copy->GetComponentId().ToString(), own.ToString());
    EXPECT_EQ(copy->GetComponentId().kind, "11");
}

// Shows which names a folder offers, the index that a choice returns, and the difference between a
// cancelled list and one that is never shown.
TEST_F(Commands, AFolderOffersTheEntriesThatMatchInAnyCaseHiddenOnesTooAndNoListWhenNoneDoes)
{
    const TemporaryFolder folder;
    // The entry with a control character in its name matches the pattern but is not offered; x.txt
    // does not match.
    for (const char* name : {"b.akf", ".hidden.akf", "A.AKF", "x.txt", "c\x01.akf"})
        ASSERT_TRUE(WriteFile(folder / name, "")) << name;
    std::filesystem::create_directory(folder / "sub.akf");
    // Filled beforehand, to show that the function replaces the caller's list and does not add to
    // it.
    std::vector<std::string> names{"left over"};

    prompts.choices = {2};
    // The result is an index into `names` as it was filled by this call: 2 stands for b.akf. The
    // sub.akf in the list is a folder and is offered like a file.
    EXPECT_EQ(ChooseFileInFolder(folder.GetPath(), "*.akf", names), 2);
    EXPECT_THAT(names, ElementsAre(".hidden.akf", "A.AKF", "b.akf", "sub.akf"));
    EXPECT_THAT(prompts.captions, ElementsAre("Add"));
    EXPECT_THAT(prompts.messages, ElementsAre(""));
    // No choice is queued any more, which stands for a cancelled list. The names stay filled in
    // that case.
    EXPECT_EQ(ChooseFileInFolder(folder.GetPath(), "*.AKF", names), kCancelled);
    EXPECT_EQ(names.size(), 4u);

    EXPECT_EQ(ChooseFileInFolder(folder.GetPath(), "*.dkf", names), kNoneMatches);
    // A folder that is not there is treated like one without matches.
    EXPECT_EQ(ChooseFileInFolder(folder / "none", "*", names), kNoneMatches);
    EXPECT_THAT(names, testing::IsEmpty());
    // Of the four calls only the two that had something to offer opened a list.
    EXPECT_EQ(prompts.offered.size(), 2u);
    EXPECT_EQ(prompts.messages.size(), 2u);
}

// Covers what the library offers for a category, the refusal of a file that is already linked, and
// the copying into a folder that does not exist yet.
TEST_F(Commands, TheLibraryOffersEveryDescriptorOfTheCategoryAndCopiesTheContentIntoANewFolder)
{
    AudioKF& first = Drop<AudioKF>("first.mp3", "one");
    Drop<AudioKF>("second.mp3", "two");
    for (AudioKF* audio : package.GetItems<AudioKF>())
        ASSERT_TRUE(SaveComponentToLibrary(*audio));
    DocKF& notes = Drop<DocKF>("notes.txt", "words");
    auto& work = package.Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("FR")));
    ASSERT_TRUE(SaveComponentToLibrary(notes) && SaveComponentToLibrary(work));

    // Entry 0 is the descriptor of first.mp3, which this package still holds.
    prompts.choices = {0};
    const std::size_t items = package.GetItems().size();
    EXPECT_EQ(AddFromDescriptor(package, ItemKind::Audio), nullptr);
    ASSERT_EQ(prompts.offered.size(), 1U);
    // Only audio descriptors may be in the list. It is built before the refusal, so it can be
    // checked although nothing is added.
    EXPECT_THAT(prompts.offered[0], ElementsAre(first.secondText, testing::StartsWith("second")));
    EXPECT_EQ(prompts.messages.back(), "This file is already linked to: first.mp3 \nI can't add it to the object!");
    EXPECT_EQ(package.GetItems().size(), items);

    ASSERT_TRUE(package.CreateNew("Second"));
    // The new package's folder is deleted, so the copy has to make it again before it can place
    // notes.txt there.
    std::filesystem::remove_all(package.GetFolder());
    prompts.choices = {0, 0};
    const auto* added = dynamic_cast<DocKF*>(AddFromDescriptor(package, ItemKind::Document));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->visible);
    EXPECT_THAT(NamesOf(ItemKind::Document), ElementsAre("notes.txt"));
    EXPECT_EQ(ReadFile(package.GetFolder() / "notes.txt"), "words");
    // A classification lives in the header, so nothing comes into the folder with it.
    const std::vector<std::string> before = ListFolder(package.GetFolder());
    ASSERT_NE(AddFromDescriptor(package, ItemKind::Classification), nullptr);
    EXPECT_EQ(ListFolder(package.GetFolder()), before);
}

// For the symbolic score the command only passes a request on to the editor; the package itself
// gains no item from it.
TEST_F(Commands, AddingAPartInTheTreeTellsTheEditorAndAddsNothing)
{
    // Stands in for the editor and keeps what it is told.
    struct Editor : ComponentViewer {
        std::vector<std::pair<int, std::string>> added;
        void NotifyPartAdded(int count, const std::string& name) override { added.emplace_back(count, name); }
    } editor;
    const Provide<ComponentViewer> provided{editor};
    ASSERT_TRUE(package.CreateNew("Second"));
    const std::size_t items = package.GetItems().size();
    EXPECT_EQ(AddFromDescriptor(package, ItemKind::SymbolicScore), nullptr);
    // The editor is told of one part with the fixed name "partName".
    EXPECT_THAT(editor.added, ElementsAre(std::pair<int, std::string>(1, "partName")));
    EXPECT_EQ(package.GetItems().size(), items);
}

// Starts without a library folder and watches what makes it and what ends up in it.
TEST_F(Commands, TheLibraryTakesOnlyRecordsAndComponentsInFilesOfTheirOwn)
{
    const Path library = TdfSettings::GetTdfPath() / "components";
    // Removed so that the message about making the folder can be expected.
    std::filesystem::remove_all(library);
    prompts.messages.clear();
    // A score has no descriptor of its own to go there, yet the library is made.
    EXPECT_TRUE(SaveComponentToLibrary(*package.GetSymbolicScore(0)));
    EXPECT_THAT(prompts.messages, ElementsAre("Created component directory"));
    EXPECT_THAT(ListFolder(library), ElementsAre());

    DocKF& notes = Drop<DocKF>("notes.txt", "words");
    auto& work = package.Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("FR")));
    ASSERT_TRUE(package.Save(Report::No));
    prompts.messages.clear();
    EXPECT_TRUE(SaveComponentToLibrary(notes) && SaveComponentToLibrary(work));
    EXPECT_THAT(prompts.messages, ElementsAre("Component saved!", "Component saved!"));
    // The classification brings a single record file, the document its descriptor and its content.
    EXPECT_THAT(ListFolder(library), ElementsAre("FR.cls", notes.secondText, "notes.txt"));
    EXPECT_EQ(ReadFile(library / "notes.txt"), "words");
    // The save above had reset the flag, and writing into the library leaves it so: the library is
    // separate from the package.
    EXPECT_FALSE(package.IsModified());
}

// Three attempts that add nothing, and still the package counts as modified after each one.
TEST_F(Commands, AddingFromTheLibraryChangesThePackageWhateverComesOfIt)
{
    AudioKF& audio = Drop<AudioKF>("song.mp3", "sound");
    ASSERT_TRUE(SaveComponentToLibrary(audio));
    // Each function only prepares the choices; the loop then makes the call, so that it follows
    // directly on the save.
    const std::function<void()> attempts[] = {
        [&] { prompts.choices = {0}; },  // the package's own recording: refused
        [&] { prompts.choices = {}; },   // cancelled
        [&] {},                          // nothing in the library for videos
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(package.Save(Report::No));
        attempts[attempt]();
        // The first two attempts ask for audio and the third for a video, of which the library has
        // none.
        EXPECT_EQ(AddFromDescriptor(package, attempt < 2 ? ItemKind::Audio : ItemKind::Video), nullptr);
        EXPECT_TRUE(package.IsModified()) << attempt;
        // A component that has drawn its identifier makes the next save a new version, even when it was refused.
        EXPECT_EQ(package.GetIdentification()->IsModified(), attempt == 0) << attempt;
    }
    // The refused recording has used an identifier.
    EXPECT_EQ(Drop<AudioKF>("other.mp3").GetComponentId().ToString(), "000011000003");
}

// The same rule for NewItem and for rule and font files, with a second question: did the attempt
// get far enough to draw an identifier?
TEST_F(Commands, AnAttemptToAddChangesThePackageWhateverComesOfIt)
{
    Drop<AudioKF>("song.mp3");
    Drop<TDFTreeItemData>("ruska.txt", "rules");
    // Up to its third entry the table is ordered by how far the command gets, and the loop relies
    // on that order in `attempt < 3` and `attempt > 0`.
    const std::function<void()> attempts[] = {
        [&] { NewItem(package, ItemKind::Audio); },  // the description cancelled
        [&] {                                        // the dialog cancelled
            prompts.texts = {"Intro"};
            // Stays false for the attempts that follow. They do not need a confirmation, as none
            // of them is meant to succeed.
            user.confirms = false;
            NewItem(package, ItemKind::Audio);
        },
        [&] {  // the package's own recording
            prompts.texts = {"Again"};
            // The very file that song.mp3 was dropped from, so its name is already linked in the
            // package.
            prompts.paths = {root / "outside/song.mp3"};
            NewItem(package, ItemKind::Audio);
        },
        [&] { NewItem(package, ItemKind::SymbolicScore); },         // a category that makes nothing
        [&] { AddRuleFile(package, root / "outside/ruska.txt"); },  // already there
        [&] { AddSymbolFontFiles(package, Outside("solo.fon")); },  // not a whole set
    };
    for (std::size_t attempt = 0; attempt < std::size(attempts); ++attempt) {
        ASSERT_TRUE(package.Save(Report::No));
        attempts[attempt]();
        EXPECT_TRUE(package.IsModified()) << attempt;
        // Once the component has drawn its identifier, the next save is a new version.
        if (attempt < 3) {
            // Attempt 0 ends at the description, before an identifier is drawn; attempts 1 and 2
            // end later and have used one up.
            EXPECT_EQ(package.GetIdentification()->IsModified(), attempt > 0) << attempt;
        }
    }
    EXPECT_THAT(NamesOf(ItemKind::Audio), ElementsAre("song.mp3"));

    // Only a print record that the user turns down leaves the package as it was.
    ASSERT_TRUE(package.Save(Report::No));
    // Turned down by the fixture's user. The number has been drawn, so the identification is
    // marked although the package is not.
    EXPECT_EQ(NewItem(package, ItemKind::Print), nullptr);
    EXPECT_FALSE(package.IsModified());
    EXPECT_TRUE(package.GetIdentification()->IsModified());

    // A performance refused for its name has drawn its identifier all the same.
    prompts.texts = {"Show", "Show"};
    const auto* show = dynamic_cast<const TDFRefModel*>(NewItem(package, ItemKind::Performance));
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(package.Save(Report::No));
    // The second text is also "Show", a name that the first performance already has.
    EXPECT_EQ(NewItem(package, ItemKind::Performance), nullptr);
    EXPECT_TRUE(package.GetIdentification()->IsModified());
    EXPECT_EQ(show->GetComponentId().kind, "08");
}

// Follows deletions through the items, the version, the groups and the files on disk. Two shows
// play song.mp3 and one plays other.mp3, so it can be seen which of them go along.
TEST_F(Commands, DeletingARecordingTakesTheShowsOnItsFileAndEveryDeletionIsANewVersion)
{
    AudioKF& song = Drop<AudioKF>("song.mp3");
    Drop<AudioKF>("other.mp3");
    const ExecKF* first = package.StorePerformance("first.ett", "SYNC sym \"song.mp3\" 1\r\n");
    const ExecKF* second = package.StorePerformance("second.ett", "SYNC sym \"song.mp3\" 1\r\n");
    package.StorePerformance("third.ett", "SYNC sym \"other.mp3\" 1\r\n");
    ASSERT_TRUE(first && second);
    // Copies, because the components themselves must not be used after RemoveItem.
    const std::vector<ComponentId> gone{song.GetComponentId(), first->GetComponentId(), second->GetComponentId()};
    const std::string songDescriptor = song.secondText;
    ASSERT_TRUE(package.Save(Report::No));
    const std::string version = package.GetIdentification()->GetFieldText("VERSION");

    // Only the recording is named; the two shows that name its file in their SYNC line go by
    // themselves.
    ASSERT_TRUE(RemoveItem(song));
    EXPECT_THAT(NamesOf(ItemKind::Audio), ElementsAre("other.mp3"));
    EXPECT_EQ(NamesOf(ItemKind::Performance).size(), 1U);
    EXPECT_TRUE(package.IsModified());
    // The version moves on with the deletion itself, not with the next save. The identification is
    // therefore not left marked, which would make that save count once more.
    EXPECT_NE(package.GetIdentification()->GetFieldText("VERSION"), version);
    EXPECT_FALSE(package.GetIdentification()->IsModified());
    // The groups must forget the deleted components as well, or a pack would go on listing them.
    for (const ComponentGroup& group : package.GetGroupRecord()->GetGroups()) {
        for (const ComponentId& id : gone)
            EXPECT_FALSE(group.Holds(id)) << group.name << " " << id.ToString();
    }
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_THAT(ListFolder(demo),
                AllOf(Not(Contains("song.mp3")), Not(Contains(songDescriptor)), Not(Contains("first.ett")),
                      Not(Contains("second.ett")), Contains("third.ett"), Contains("other.mp3")));

    // The score lets go of deleted lyrics; records take no file with them, and each deletion is a version.
    LyrKF& words = package.NewLyricComponent("", 1, "ENG", "Words");
    // The score holds a plain pointer to the lyric, so the deletion has to reset it before the
    // object is gone. That is checked after the loop.
    ScoreOf(package).lyric = &words;
    auto& work = package.Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("FR")));
    auto& print = package.Add(std::make_unique<TDFPrintR>("Opening"));
    ASSERT_TRUE(package.Save(Report::No));
    const std::vector<std::string> files = ListFolder(demo);
    for (TDFTreeItemData* item : std::initializer_list<TDFTreeItemData*>{&work, &print, &words}) {
        const std::string before = package.GetIdentification()->GetFieldText("VERSION");
        // The name is read beforehand, since the item no longer exists when the messages below
        // would print it.
        const std::string name = item->GetName();
        ASSERT_TRUE(RemoveItem(*item)) << name;
        EXPECT_NE(package.GetIdentification()->GetFieldText("VERSION"), before) << name;
    }
    EXPECT_EQ(ScoreOf(package).lyric, nullptr);
    ASSERT_TRUE(package.Save(Report::No));
    // Three items are deleted but only one file goes, that of the lyric; classification and print
    // record have none in the folder.
    EXPECT_EQ(ListFolder(demo).size(), files.size() - 1);
}

// One flag serves for both checks because they go together: an extra of kind None gives a new
// version and leaves its file, a rule file gives none and its file is removed.
TEST_F(Commands, DeletingAnExtraFileIsANewVersionAndKeepsItsFileUnlessItIsARuleOrFontFile)
{
    for (const auto& [kind, newVersion] : {std::pair{ExtraKind::None, true}, {ExtraKind::Rules, false}}) {
        // Written anew in each round, so both kinds start with a file of the same name and
        // content.
        ASSERT_TRUE(WriteFile(demo / "notes.txt", "notes"));
        TDFTreeItemData& extra = package.Add(std::make_unique<SymKFExtra>("notes.txt", kind));
        ASSERT_TRUE(package.Save(Report::No));
        const std::string before = package.GetIdentification()->GetFieldText("VERSION");
        ASSERT_TRUE(RemoveItem(extra));
        EXPECT_EQ(package.GetIdentification()->GetFieldText("VERSION") != before, newVersion);
        // The rule file goes at the next save; an extra of no known sort takes no file with it.
        ASSERT_TRUE(package.Save(Report::No));
        EXPECT_EQ(FileExists(demo / "notes.txt"), newVersion);
    }
}

// Takes page images all the way: import from subfolders, an index file with sizes, packing,
// reloading, and the deletion of the main score.
TEST_F(Commands, FoldersOfPagesBecomeAnImageScore)
{
    // p10 is written before p2, and plain text order would put it first too. The pages must come
    // out by number, with p2 (width 20) before p10 (width 30).
    Page("score/c/p10.png", 30);
    Page("score/c/p2.png", 20);
    Page("score/a/p.png", 1);
    // The index gives the page another size than the picture itself has, so it can be seen later
    // which of the two was used.
    Outside("score/a/a_index.txt", "# W=800.5 H=600\nmeasure 1\n");
    Page("score/b/p.png", 2);
    // Two page headers for a folder with one picture: the index does not fit, which gives the
    // message expected below.
    Outside("score/b/index.txt", "# W=1 H=1\n# W=1 H=1\n");
    prompts.paths = {root / "outside/score"};
    // "None" stands at 0 and a, b and c follow, so 3 makes c the main score.
    prompts.choices = {3};
    ImportScoreImages(package);
    EXPECT_THAT(prompts.messages.back(), testing::EndsWith("Measure incorrect"));
    // Folder a is already a part. Importing it again replaces that part, as the list of three
    // names below shows.
    EXPECT_TRUE(ImportScoreImageFolder(package, root / "outside/score/a"));
    const std::size_t told = prompts.messages.size();
    // A folder that is gone returns true and says nothing, unlike the same case in
    // ImportScoreImages.
    EXPECT_TRUE(ImportScoreImageFolder(package, root / "outside/score/gone"));
    EXPECT_EQ(prompts.messages.size(), told);
    EXPECT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("Main Score", "a", "b"));
    EXPECT_FALSE(MoveItem(*package.GetImageScore(1), MoveDirection::Up, false));

    ASSERT_TRUE(package.Save(Report::No) && package.Pack("Small") && package.Load(package.GetFolder()));
    const ImgKF& main = *package.GetImageScore(0);
    EXPECT_EQ(WriteImageIndex(main.ReadPages()), "# width=20 height=256\n# width=30 height=256\n");
    // The second page of the main score is p10.png. It is asked for by its name in the package,
    // with a backslash, and comes out of the pack with the same bytes.
    EXPECT_EQ(ReadFile(package.ProvideFile(main, "Image\\main2.png")), ReadFile(root / "outside/score/c/p10.png"));
    // 800.5 from the index is cut to 800, and the picture's own 1 by 256 is not used.
    EXPECT_EQ(WriteImageIndex(package.GetImageScore(1)->ReadPages()), "# width=800 height=600\nmeasure 1\n");

    // The parts stay when the main score goes, with their numbers and their pages.
    ASSERT_TRUE(package.Load(demo));
    // Saved again, a part's descriptor is the same, though it lists the pages that only its index gives.
    const std::string descriptor = ReadFile(demo / package.GetImageScore(1)->secondText).value();
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_EQ(ReadFile(demo / package.GetImageScore(1)->secondText), descriptor);
    const std::string mainDescriptor = package.GetImageScore(0)->secondText;
    // Both names are read while the scores exist, as the folder has to be searched for them after
    // the deletion.
    const std::string partPage = package.GetImageScore(1)->GetPageFile(1);
    ASSERT_TRUE(RemoveItem(*package.GetImageScore(0)) && package.Save(Report::No) && package.Load(demo));
    EXPECT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("a", "b"));
    // Number 0 stays empty: part a does not move up to become the main score.
    EXPECT_EQ(package.GetImageScore(0), nullptr);
    EXPECT_EQ(package.GetImageScore(1)->GetName(), "a");
    EXPECT_THAT(ListFolder(demo), AllOf(Not(Contains(mainDescriptor)), Contains(partPage)));
}

// "Main Score" is the name of the item, so a later folder with that name counts as the same score
// and replaces it.
TEST_F(Commands, AFolderNamedLikeTheMainScoreTakesItsPlace)
{
    Page("score/a/p.png", 1);
    Page("score/b/p.png", 2);
    Page("again/Main Score/p.png", 3);
    // score/a becomes the main score as the first import, score/b a part, and the last folder then
    // takes the place of what came from score/a.
    for (const char* folder : {"score/a", "score/b", "again/Main Score"})
        EXPECT_TRUE(ImportScoreImageFolder(package, root / "outside" / folder)) << folder;
    EXPECT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("Main Score", "b"));
    // The widths serve as marks: 3 is the page of the new folder, where 1 would be that of
    // score/a.
    EXPECT_EQ(package.GetImageScore(0)->ReadPages().at(0).width, 3);
    EXPECT_EQ(package.GetImageScore(1)->ReadPages().at(0).width, 2);
}

// Tells the cases in which an import ends before anything is decided from the one in which the
// user has already chosen a subfolder.
TEST_F(Commands, AnImportOfScoreImagesThatAddsNothingLeavesThePackageUnchanged)
{
    ASSERT_TRUE(EnsurePath(root / "outside/empty") && EnsurePath(root / "outside/one/a"));
    // Saves, sets the replies and runs the import. The replies are replaced in full, so nothing
    // queued for one case is left for the next. A failed ASSERT leaves only this function and not
    // the test.
    const auto importing = [&](std::deque<Path> paths, std::deque<int> choices) {
        ASSERT_TRUE(package.Save(Report::No));
        prompts.paths = std::move(paths);
        prompts.choices = std::move(choices);
        ImportScoreImages(package);
    };
    // The chooser cancelled, a folder without pictures or subfolders, and the choice of a subfolder cancelled.
    importing({}, {});
    EXPECT_FALSE(package.IsModified());
    importing({root / "outside/empty"}, {});
    EXPECT_FALSE(package.IsModified());
    importing({root / "outside/one"}, {});
    // Only the folder with a subfolder has brought up a list; the two cases before it ended
    // earlier.
    EXPECT_EQ(prompts.offered.size(), 1U);
    EXPECT_FALSE(package.IsModified());
    // A subfolder without pictures imports nothing, and the choice counts as a change all the same.
    importing({root / "outside/one"}, {1});
    EXPECT_TRUE(package.IsModified());
    EXPECT_THAT(NamesOf(ItemKind::ImageScore), IsEmpty());
}

// Checks that the chosen folder is remembered, what the list of subfolders contains, and how four
// further imports end.
TEST_F(Commands, TheChosenImageFolderIsKeptAndItsSubfoldersAreOfferedAfterNone)
{
    Page("score/b/p.png", 2);
    Page("score/a/p.png", 1);
    Page("score/c/p.png", 3);
    ASSERT_TRUE(EnsurePath(root / "outside/score/d") && EnsurePath(root / "outside/empty/sub"));
    Outside("score/d/notes.txt", "no page");
    const Path score = root / "outside/score";

    // "None" gives the main score to the first subfolder by name; one without pages cannot become a part.
    prompts.paths = {score};
    prompts.choices = {0};
    ImportScoreImages(package);
    EXPECT_EQ(prompts.requests.back().title, "Choose the Image Score directory");
    EXPECT_EQ(TdfSettings::GetImgScorePath(), score);
    // The stored variable ends with a separator, which is what joining an empty name adds, while
    // GetImgScorePath returns the folder without it.
    EXPECT_EQ(GetDirVariable(kImageScoreDirVariable), score / "");
    ASSERT_THAT(prompts.offered, ElementsAre(ElementsAre("None", "a", "b", "c", "d")));
    // The first entry is the text of the choice itself, which is recorded like a message; the
    // second is about d, which has only a text file.
    EXPECT_THAT(prompts.messages, ElementsAre("Choose the Main Score subfolder", "Cannot add score d"));
    EXPECT_THAT(prompts.captions, ElementsAre("Import score image", "TDFTreeCtrl::ImportScoreImages"));
    EXPECT_TRUE(prompts.alone.at(0)) << "the choice belongs to no window";
    EXPECT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("Main Score", "b", "c"));
    // Width 1 marks the page from score/a, the first subfolder by name.
    EXPECT_EQ(package.GetImageScore(0)->ReadPages().at(0).width, 1);

    // A folder of pages is the next part; nothing to choose from, a cancelled choice and a folder that is not there
    // each end the import, only the last with a word.
    prompts.messages.clear();
    prompts.captions.clear();
    // One path for each of the four runs. Folder a can become a part called "a" now, since its
    // first import went by the name of the main score. No choice is queued, so the third run ends
    // at the list.
    prompts.paths = {score / "a", root / "outside/empty/sub", score, root / "outside/gone"};
    for (int attempt = 0; attempt < 4; ++attempt)
        ImportScoreImages(package);
    EXPECT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("Main Score", "b", "c", "a"));
    EXPECT_THAT(prompts.messages, ElementsAre("Choose the Main Score subfolder",
                                              "Cannot open folder " + PathToText(root / "outside/gone")));
    EXPECT_THAT(prompts.captions, ElementsAre("Import score image", "TDFTreeCtrl::ImportScoreImages"));
}

// A folder that exists but cannot be read must be reported, and not be taken for an empty one,
// which would end without a word.
TEST_F(Commands, AChosenImageFolderThatCannotBeListedIsSaidSo)
{
    Page("score/a/p.png", 1);
    const Path score = root / "outside/score";
    std::filesystem::permissions(score, std::filesystem::perms::none);
    // Permission bits do not hold back a superuser, so the body runs through this helper, and its
    // first assertion makes sure that the folder really cannot be listed.
    RunAsOwnerOnly([&] {
        ASSERT_THAT(ListFolder(score), IsEmpty()) << "the folder cannot be listed";
        prompts.paths = {score};
        ImportScoreImages(package);
        EXPECT_THAT(prompts.messages, ElementsAre("Cannot open folder " + PathToText(score)));
        EXPECT_THAT(prompts.captions, ElementsAre("TDFTreeCtrl::ImportScoreImages"));
        EXPECT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre());
    });
    // Given back so that the folder can be removed again after the test.
    std::filesystem::permissions(score, std::filesystem::perms::owner_all);
}

// Deletes the last of two parts and expects the main score and the other part to be untouched.
TEST_F(Commands, DeletingAPartOfAnImageScoreTakesOnlyThatPart)
{
    Page("score/c/p1.png", 30);
    Page("score/a/p.png", 1);
    Page("score/b/p.png", 2);
    prompts.paths = {root / "outside/score"};
    // 3 is folder c, behind "None", a and b; a and b become parts 1 and 2.
    prompts.choices = {3};
    ImportScoreImages(package);
    ASSERT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("Main Score", "a", "b"));
    // Copied before the deletion, since the part cannot be asked for it afterwards.
    const std::string descriptor = package.GetImageScore(2)->secondText;
    ASSERT_TRUE(package.Save(Report::No));
    ASSERT_THAT(ListFolder(demo), Contains(descriptor));

    ASSERT_TRUE(RemoveItem(*package.GetImageScore(2)));
    EXPECT_THAT(NamesOf(ItemKind::ImageScore), ElementsAre("Main Score", "a"));
    EXPECT_EQ(package.GetImageScore(2), nullptr);
    EXPECT_TRUE(package.IsModified());
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_THAT(ListFolder(demo), Not(Contains(descriptor)));
}

// Reads the folder in which the chooser opens. No path is queued, so each import ends there as
// cancelled.
TEST_F(Commands, TheImageFolderChooserStartsInTheImageScoreDirectoryOrElseInTheScoreDirectory)
{
    const Path scores = TdfSettings::GetTdfPath();
    // If the score directory were only "/", removing its closing separator would leave nothing
    // useful to compare with.
    ASSERT_GT(PathToText(scores).size(), 1U);
    const Path scoresShown = WithoutClosingSeparator(scores);
    // A closing separator is dropped, and both "/" and an empty value count as not set, which
    // leads to the score directory. The folder named need not exist.
    for (const auto& [images, start] : {std::pair<Path, Path>{"/srv/pages", "/srv/pages"},
                                        {"/srv/pages/", "/srv/pages"},
                                        {"/", scoresShown},
                                        {"", scoresShown}}) {
        StoreDirVariable(kImageScoreDirVariable, images);
        prompts.requests.clear();
        ImportScoreImages(package);
        ASSERT_EQ(prompts.requests.size(), 1U) << images;
        EXPECT_EQ(prompts.requests[0].folder, start) << images;
    }
    // The variable outlives the loop, so it is set back to empty for whatever runs next.
    StoreDirVariable(kImageScoreDirVariable, {});
}

// Which files go with an item depends on its kind: a lyric takes its own descriptor but leaves the
// text that the user chose, and an extra of kind None leaves its file.
TEST_F(Commands, DeletingAnItemSchedulesOnlyTheFilesOfItsKind)
{
    prompts.texts = {"Words"};
    prompts.paths = {Outside("words.txt")};
    auto* lyric = dynamic_cast<LyrKF*>(NewItem(package, ItemKind::Lyrics));
    ASSERT_NE(lyric, nullptr);
    ASSERT_EQ(lyric->textFile, "words.txt");
    TDFTreeItemData& extra = package.Add(std::make_unique<SymKFExtra>("notes.txt", ExtraKind::None));
    ASSERT_TRUE(package.WriteComponentFile("notes.txt", "notes") && package.Save(Report::No));
    const std::string lyricFile = lyric->secondText;
    // Both files must be there first, or their absence or presence at the end would prove nothing.
    ASSERT_THAT(ListFolder(demo), AllOf(Contains(lyricFile), Contains("words.txt")));
    // Puts the words into the score, so that the deletion has a reference to release.
    ScoreOf(package).lyric = lyric;

    EXPECT_TRUE(RemoveItems({lyric, &extra}));
    EXPECT_EQ(ScoreOf(package).lyric, nullptr) << "no part of the score still has the words";
    ASSERT_TRUE(package.Save(Report::No));
    EXPECT_THAT(ListFolder(demo), AllOf(Not(Contains(lyricFile)), Contains("words.txt"), Contains("notes.txt")));
}

// Stands in for the player, the page viewer and the launcher of other programs. Each of them notes
// the content of the file it is given and not its path, so the same list can be expected whether
// the file came from the folder or from a pack.
struct Screen : ComponentViewer, Launcher, FileAssociations {
    std::vector<std::string> shown;
    Provide<ComponentViewer> viewer{*this};
    Provide<Launcher> launcher{*this};
    Provide<FileAssociations> associations{*this};

    bool PlayAudio(AudioKF& audio, const Path&) override
    {
        shown.push_back("player: " + audio.GetAudioStream()->ReadAll().value());
        // Only an MP3 counts as played. For another recording the false makes the caller go on to
        // a different program, which is why odd.wav appears twice in the test below.
        return audio.IsMp3();
    }

    void ShowDocument(const std::string&, const Path& file) override
    {
        // Reads the picture relative to the page, so it succeeds only if the companion folder lies
        // beside the page that is shown.
        shown.push_back("page with " + ReadFile(file.parent_path() / "page_file/logo.gif").value());
    }

    // Names a program for any file, so that opening never ends for want of one.
    std::optional<Arguments> FindOpenCommand(const std::string&) override { return Arguments{"other"}; }

    bool Start(const Arguments& arguments, PathSearch) override
    {
        // The file to open is the last argument. Reading it here shows that it exists at the
        // moment the program starts.
        shown.push_back("program: " + ReadFile(arguments.back()).value());
        return true;
    }
};

// Opens the same six components twice, first from the folder and then from packs, and expects the
// same calls both times.
TEST_F(Commands, ComponentsOpenFromTheFolderAndFromPacksAlike)
{
    Outside("page_file/logo.gif", "logo");
    // The name doubles as the content, so an entry in the list tells which file was opened.
    for (const char* name : {"Song.MP3", "odd.wav", "clip.avi", "page.htm", "run.exe", "show.spl"})
        Drop<ExtKF>(name, name);
    for (const bool packed : {false, true}) {
        ASSERT_TRUE(!packed || package.Pack("Small"));
        // A new one in each round, so the calls of the first round are not counted in the second.
        Screen screen;
        for (ExtKF* component : package.GetItems<ExtKF>())
            component->Open();
        // Four of the six show up here: run.exe ends at its question, for which no Yes is queued,
        // and show.spl is not opened at all.
        EXPECT_THAT(screen.shown, ElementsAre("player: Song.MP3", "player: odd.wav", "program: odd.wav",
                                              "program: clip.avi", "page with logo"));
        EXPECT_EQ(prompts.messages.back(), "Warning: do you want to execute the .exe file?");
    }
}

/// A program among the documents runs only when the user agrees; a presentation is not opened here at all.
TEST_F(Commands, ADocumentThatIsAProgramRunsOnlyOnYesAndAPresentationNotHere)
{
    // The extension is in capitals, and the question must come all the same.
    ExtKF& program = Drop<ExtKF>("Run.EXE", "code");
    ASSERT_EQ(program.GetKind(), ItemKind::Document);
    Screen screen;
    // The same program is opened twice and asked about each time; the first Yes would not be
    // remembered, nor is the No.
    prompts.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(program.Open());
    EXPECT_THAT(screen.shown, IsEmpty());
    EXPECT_TRUE(program.Open());
    EXPECT_THAT(screen.shown, ElementsAre("program: code"));
    EXPECT_THAT(prompts.captions, ElementsAre("Message", "Message"));

    prompts.StartOver();
    ExtKF& presentation = Drop<ExtKF>("show.spl");
    // Returns false without a question, so it is not treated as a program that the user could
    // allow.
    EXPECT_FALSE(presentation.Open()) << static_cast<int>(presentation.GetKind());
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_THAT(screen.shown, ElementsAre("program: code"));
}

// Two different tests of the name are at work: the player wants the extension at the end, while
// IsMidi and IsWave are content to find it anywhere.
TEST_F(Commands, ARecordingWhoseNameDoesNotEndInAPlayersExtensionGoesToAnotherProgram)
{
    ExtKF& take = *AddAudioFile(package, Outside("take.midi", "midi"));
    ExtKF& wave = *AddAudioFile(package, Outside("x.wave", "wave"));
    Screen screen;
    EXPECT_TRUE(take.Open());
    EXPECT_TRUE(wave.Open());
    // There is no "player:" entry, so the player was not even tried for .midi and .wave.
    EXPECT_THAT(screen.shown, ElementsAre("program: midi", "program: wave"));
    // Yet the extension is found anywhere in the name.
    EXPECT_TRUE(static_cast<AudioKF&>(take).IsMidi());
    EXPECT_TRUE(static_cast<AudioKF&>(wave).IsWave());
}

// Opening a packed page also extracts the entries whose names begin with its companion name. For
// page.htm that is "page_file", which covers page_file/logo.gif and page_file.css but not
// unrelated.gif.
TEST_F(Commands, APackedWebPageBringsWhatItsPackHoldsUnderItsCompanionName)
{
    DocKF& page = PackedPage();
    // As another program may pack it: a style sheet beside the companion folder, and a picture of no concern.
    const Path pack = PackOf(page);
    // The added entries stand before the page's own, so the selection cannot depend on their
    // coming after it.
    PackEntries entries{{"page_file.css", "style"}, {"unrelated.gif", "x"}};
    std::ranges::copy(EntriesOf(pack), std::back_inserter(entries));
    ASSERT_TRUE(Rewrite(pack, entries));
    // Removed in case it is there already, as the check below is for what this one opening
    // extracts.
    std::filesystem::remove(package.GetWorkDir() / "unrelated.gif");

    Screen screen;
    ASSERT_TRUE(page.Open());
    EXPECT_THAT(screen.shown, ElementsAre("page with logo"));
    EXPECT_EQ(ReadFile(package.GetWorkDir() / "page_file.css"), "style");
    EXPECT_FALSE(FileExists(package.GetWorkDir() / "unrelated.gif"));
}

// A pack from elsewhere may name an entry so that it would land outside the folder that it is extracted into: such a
// pack is refused whole, and nothing is written outside.
TEST_F(Commands, NoEntryOfAPackLandsOutsideThePackagesOwnExtractionFolder)
{
    DocKF& page = PackedPage();
    const Path pack = PackOf(page);
    const PackEntries entries = EntriesOf(pack);
    // The whole pack as bytes, to be written back at the end.
    const std::string original = ReadFile(pack).value();
    Screen screen;
    // The untouched pack opens first, which shows that the failures below come from the added
    // names alone.
    ASSERT_TRUE(page.Open());
    EXPECT_EQ(ReadFile(package.GetWorkDir() / "page_file/logo.gif"), "logo");

    // Where the names would lead from the extraction folder, two levels below the temporary folder, or anywhere.
    const Path absolute = root / "absolute.css";
    // From two levels below the temporary folder, page_file/../../../escaped.css ends at
    // escaped.css directly in it: page_file takes back one step and two remain. The others use
    // backslashes, lack the companion name, or give a full path.
    const std::string hostile[] = {"page_file/../../../escaped.css", "page_file\\..\\..\\escaped.css", "../../x",
                                   PathToText(absolute)};
    for (const std::string& name : hostile) {
        PackEntries withHostile = entries;
        // Put last, behind entries that are in order, so the pack must be refused even though its
        // beginning could be extracted.
        withHostile.emplace_back(name, "hostile");
        ASSERT_TRUE(Rewrite(pack, withHostile));
        // Without this the files extracted by the successful opening could still serve, and the
        // page would open.
        std::filesystem::remove_all(package.GetWorkDir());

        // Set back in each turn, because the end of the previous one left the added name in it.
        page.fileName = "page.htm";
        EXPECT_FALSE(page.Open()) << name;
        // Asks for the added entry directly, as if it were the component's own file, which must
        // give no path either.
        page.fileName = name;
        EXPECT_EQ(page.GetComponentFile(), Path()) << name;
        for (const Path& outside : {GetTempDir() / "escaped.css", GetTempDir() / "x", root / "x", absolute})
            EXPECT_FALSE(FileExists(outside)) << name << ": " << outside;
    }
    page.fileName = "page.htm";
    ASSERT_TRUE(WriteFile(pack, original));
}

/// A page's pictures lie in its companion folder whatever the extension of its name.
TEST_F(Commands, APackedPageOfEitherWebExtensionBringsItsCompanions)
{
    Outside("page_file/logo.gif", "logo");
    Drop<DocKF>("page.html");
    ASSERT_TRUE(package.Pack("Small"));
    // Takes away anything already extracted, so the page and its picture have to come out of the
    // pack.
    std::filesystem::remove_all(GetTempDir());

    Screen screen;
    ASSERT_TRUE(package.GetItems<DocKF>().at(0)->Open());
    EXPECT_THAT(screen.shown, ElementsAre("page with logo"));
}

// Looks for the group by a file name, optionally within one type of group only.
TEST_F(Commands, APackedFileIsFoundInTheGroupWhosePackHoldsIt)
{
    Outside("page_file/logo.gif", "logo");
    Drop<AudioKF>("song.mp3");
    Drop<DocKF>("page.htm");
    ASSERT_TRUE(package.Pack("Small"));
    const GroupRecord& groups = *package.GetGroupRecord();
    struct Case {
        std::optional<GroupType> type;
        const char* file;
        std::optional<GroupType> found;
    };
    // An empty type searches the groups of any type, and the file name may differ in case.
    // song.mp3 is in a pack, but asked for among the videos it gives no group.
    for (const auto& [type, file, found] :
         {Case{GroupType::Audio, "SONG.MP3", GroupType::Audio},
          Case{std::nullopt, "page_file/logo.gif", GroupType::Document},
          Case{std::nullopt, "page.htm", GroupType::Document}, Case{GroupType::Video, "song.mp3", std::nullopt},
          Case{std::nullopt, "absent.gif", std::nullopt}}) {
        const ComponentGroup* group = groups.FindGroupHoldingFile(type, file);
        EXPECT_EQ(group ? std::optional(group->type) : std::nullopt, found) << file;
    }
}

// In a package that is not packed the path is composed from the folder and the file name without
// asking whether the file exists, so a caller has to check that.
TEST_F(Commands, AFileThatIsGoneIsStillNamedInThePackageFolder)
{
    const DocKF& document = Drop<DocKF>("notes.pdf");
    ASSERT_TRUE(package.Save(Report::No));
    std::filesystem::remove(demo / "notes.pdf");
    EXPECT_EQ(document.GetComponentFile(), demo / "notes.pdf");
}

// First fills a small template given as text, then writes whole pages, and finally checks which
// template file is chosen for a language.
TEST_F(Commands, TheRecordPageShowsWhatIsFilledIn)
{
    auto work = TDFClassificationR::ForLanguage("ITA");
    // Holds markup and something that looks like a field. The markup has to be escaped, and the
    // inserted text must not be searched for fields again.
    work.title = "<b>{{TDFID}}";
    work.performers = {{"Anna", "Soprano"}, {"Bo", ""}};
    // The record is in ITA, so the ENG section drops out; GENRE is not filled in, so its section
    // drops out as well; the performers repeat their section, and Bo, without a role, gets no
    // colon.
    EXPECT_EQ(FillRecordTemplate(
                  "{{#language ENG}}Hello{{/language}}{{#language ITA}}{{title}} {{VERSION}}{{/language}}"
                  "{{#if GENRE}}Genre{{/if}}{{#performers}} {{NAME}}{{#if ROLE}}:{{ROLE}}{{/if}}{{/performers}}",
                  *package.GetIdentification(), &work),
              "&lt;b&gt;{{TDFID}} 0.1 Anna:Soprano Bo");

    work.title = "Aida";
    // Without a classification the page is still written, from the identification alone. The cast
    // gives both list elements the same type.
    for (const TDFClassificationR* record : {&work, static_cast<TDFClassificationR*>(nullptr)}) {
        const Path file = WriteRecordHtml(package, record).value();
        EXPECT_EQ(file, GetOwnTempDir() / "htmltemp.html") << "another program's page is its own";
        const std::string page = ReadFile(file).value();
        EXPECT_EQ(page.find("Aida") != page.npos, record != nullptr);
        // No field may be left open and none may be unknown, in either of the two pages.
        EXPECT_THAT(page, testing::AllOf(HasSubstr(package.GetObjectId().GetText()), Not(HasSubstr("{{")),
                                         Not(HasSubstr(kWrongField))));
    }

    // A language of its own has a page of its own; any other takes the general one.
    const std::optional<Path> fonts = GetDirVariable(kFontDirVariable);
    const Path own = GetTempDir() / "own_templates";
    std::filesystem::create_directories(own);
    ASSERT_TRUE(WriteFile(own / "id_classif_template.html", "general") &&
                WriteFile(own / "id_classif_template_ITA.html", "{{title}}") &&
                StoreDirVariable(kFontDirVariable, own));
    // Only ITA has a template with its name in it, so ENG falls back to the general file.
    for (const auto& [language, shown] : {std::pair{"ITA", "Aida"}, {"ENG", "general"}}) {
        work.language = language;
        EXPECT_EQ(ReadFile(WriteRecordHtml(package, &work).value()), shown) << language;
    }
    // The font directory is shared beyond this test and had been pointed at the templates made
    // here.
    StoreDirVariable(kFontDirVariable, fonts.value_or(Path()));
}

// Taking a component from the library first makes a new one, which draws an identifier, and then
// gives it the one from the descriptor. Both are checked, the drawn one through the generator.
TEST_F(Commands, EachCategoryOfTheLibraryDrawsTheIdentifierOfItsSortAndBringsItsFile)
{
    struct Row {
        ExtKF* (*add)(Package&, const Path&);
        ItemKind category;
        const char* file;
        const char* idKind;
    };
    // The kinds here are those of new components: the video draws 12, although AddVideoFile gave
    // the saved one 11.
    const Row rows[] = {{AddVideoFile, ItemKind::Video, "clip.avi", "12"},
                        {AddDocumentFile, ItemKind::Document, "notes.txt", "09"},
                        {AddBitmapFile, ItemKind::Image, "cover.png", "13"},
                        {AddScoreFile, ItemKind::OtherScore, "full.sco", "26"}};
    std::vector<std::string> ids;
    for (const Row& row : rows) {
        ExtKF* saved = row.add(package, Outside(row.file));
        ASSERT_TRUE(saved && SaveComponentToLibrary(*saved)) << row.file;
        // Kept as text, because the saved components go with their package when the second one is
        // made.
        ids.push_back(saved->GetComponentId().ToString());
    }
    ASSERT_TRUE(package.CreateNew("Second"));
    for (std::size_t at = 0; at < std::size(rows); ++at) {
        const Row& row = rows[at];
        // Each category has one entry in the library, so 0 is the right choice in each turn.
        prompts.choices = {0};
        const auto* added = dynamic_cast<const TDFRefModel*>(AddFromDescriptor(package, row.category));
        ASSERT_NE(added, nullptr) << row.file;
        EXPECT_EQ(Use<IdGenerator>().LastComponentId().kind, row.idKind) << row.file;
        // What it drew is used up; the component goes on under the identifier that its descriptor gives.
        EXPECT_EQ(added->GetComponentId().ToString(), ids[at]) << row.file;
        EXPECT_EQ(ReadFile(package.GetFolder() / row.file), "bytes") << row.file;
    }
}

// First saves what leaves no file in the library, then a classification, then a document twice,
// and compares the whole listing each time.
TEST_F(Commands, SaveIntoTheLibraryWritesRecordsAndFileComponentsOnlyAndASecondSaveWritesTheSameNamesAgain)
{
    const Path library = TdfSettings::GetTdfPath() / "components";
    std::filesystem::remove_all(library);
    const auto listing = [&] {
        std::vector<std::string> names;
        // With an error code a folder that does not exist gives an empty list and no exception.
        std::error_code error;
        for (std::filesystem::directory_iterator entry(library, error), end; !error && entry != end;
             entry.increment(error))
            names.push_back(PathToText(entry->path().filename()));
        // The order in which a directory is read is not defined, so the names are sorted to make
        // the comparisons steady.
        std::ranges::sort(names);
        return names;
    };

    // What the library does not hold is passed over without a word, but the folder is made for it.
    TDFPrintR& print = package.Add(std::make_unique<TDFPrintR>("Proof"));
    LyrKF& words = package.Add(std::make_unique<LyrKF>());
    ExecKF& show = package.Add(std::make_unique<ExecKF>("Show"));
    // Gives the show its slides, so it is a slide show like the ones that NewItem makes.
    show.slideShow.emplace();
    ImgKF& pages = package.Add(std::make_unique<ImgKF>());
    for (TDFTreeItemData* item : std::initializer_list<TDFTreeItemData*>{&print, &words, &show, &pages,
                                                                         package.GetItems<SymKFMainScore>().front()})
        EXPECT_TRUE(SaveComponentToLibrary(*item)) << item->GetName();
    EXPECT_THAT(prompts.messages, ElementsAre("Created component directory"));
    EXPECT_TRUE(DirExists(library));
    EXPECT_THAT(listing(), testing::IsEmpty());

    // A classification is a record file of its own, and brings no content.
    auto& work = package.Add(std::make_unique<TDFClassificationR>(TDFClassificationR::ForLanguage("FR")));
    EXPECT_TRUE(SaveComponentToLibrary(work));
    EXPECT_THAT(listing(), ElementsAre("FR.cls"));

    // A document's file comes from the package folder under its own name, beside its descriptor.
    DocKF& page = Drop<DocKF>("page.htm", "first");
    ASSERT_TRUE(SaveComponentToLibrary(page));
    // Capitals sort before small letters, and the hyphen before the dot, which gives this order.
    EXPECT_THAT(listing(), ElementsAre("FR.cls", "page-htm.dKF", "page.htm"));
    EXPECT_EQ(ReadFile(library / "page.htm"), "first");
    EXPECT_EQ(prompts.messages.back(), "Component saved!");

    // Saving it again replaces what the library holds under those names, and leaves the package as it is.
    page.GetIdentificationPart().publisher = "Again";
    // Resets the flag and writes the changed publisher, so that IsModified below speaks only of
    // saving into the library.
    ASSERT_TRUE(package.Save(Report::No));
    // Written straight into the folder: the library has to take the file as it lies there now, not
    // what was dropped earlier.
    ASSERT_TRUE(WriteFile(package.GetFolder() / "page.htm", "second"));
    ASSERT_TRUE(SaveComponentToLibrary(page));
    EXPECT_FALSE(package.IsModified());
    EXPECT_THAT(listing(), ElementsAre("FR.cls", "page-htm.dKF", "page.htm"));
    EXPECT_EQ(ReadFile(library / "page.htm"), "second");
    // The descriptor has been written again too, with the publisher set in between.
    EXPECT_THAT(ReadFile(library / "page-htm.dKF").value_or(""), testing::HasSubstr("Again"));
    EXPECT_EQ(prompts.messages.back(), "Component saved!");
    // The folder was there for the later saves, so the message about making it appears only once
    // in the whole test.
    EXPECT_EQ(std::ranges::count(prompts.messages, "Created component directory"), 1);
}
}  // namespace
}  // namespace partora
