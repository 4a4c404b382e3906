/*
 * Checks the data records of a package and the rules that sort files by their names.
 * Identification and classification records answer GetFieldText by key, so most tests fill the
 * members directly, ask by key and compare the text, including what a fresh record or a value out
 * of range gives. Dates go through SetDate, which clears what cannot exist, and the text of a date
 * follows the suffix of its key. ClassifyFileType turns a name into a file type, and KindOf turns
 * that into the kind of item that takes the file.
 */
#include "base/text.h"
#include "package/classification.h"
#include "package/component.h"
#include "package/component_groups.h"
#include "package/file_types.h"
#include "package/print_record.h"

#include <gmock/gmock.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace partora {
namespace {

TEST(Records, AnImpossibleDateBecomesTheEmptyOne)
{
    // The members stand in the order in which SetDate takes them: month, day, year.
    struct Case {
        int month, day, year;
        bool exists;
    };
    // A year divisible by 100 has a 29 February only when 400 divides it too: 2000 and 2400 have
    // one, 1900 and 2100 do not, and 2004 has one by the rule of four. Zeros for both month and
    // day mean that just the year is known and are kept, while a day without a month is refused.
    for (const auto& [month, day, year, exists] :
         {Case{2, 29, 2000, true}, Case{2, 29, 1900, false}, Case{0, 0, 1999, true}, Case{0, 1, 1999, false},
          Case{4, 31, 2001, false}, Case{13, 1, 2001, false}, Case{2, 29, 2400, true}, Case{2, 29, 2100, false},
          Case{2, 29, 2004, true}, Case{2, 30, 2000, false}, Case{12, 31, 2001, true}, Case{1, 32, 2001, false},
          Case{-1, 1, 2001, false}, Case{1, -1, 2001, false},
          // The year has sixteen bits.
          Case{1, 1, -32768, true}, Case{1, 1, 32768, false}}) {
        // Starts from a real date, so a refused one must clear the value and not simply leave the
        // old one in place.
        DateValue date{1, 1, 1};
        date.SetDate(month, day, year);
        // DateValue holds day, month, year, while SetDate takes the month first. Mixing up the two
        // orders goes unnoticed by the compiler, since they are plain integers.
        EXPECT_EQ(date, (exists ? DateValue{day, month, year} : DateValue{})) << month << "/" << day << "/" << year;
    }
}

TEST(Records, AnswerTheirFieldsByKeysOfAnyCase)
{
    TDFIdentificationR identification;
    // The array counts from 0 and the keys from 1, so index 1 answers to ISXX2.
    identification.isxx[1] = {IsxxType::Ismn, "M-1"};
    // A number that matches no known type. Its text must come out empty.
    identification.isxx[2].type = static_cast<IsxxType>(5);
    // Writing to a member does not mark the record as modified. Code that changes a field has to
    // call SetModified itself.
    EXPECT_FALSE(identification.IsModified());
    // A record with no data still gives texts of a fixed form: version 0.1, nine zeros for the
    // identifier, and a date whose year is one digit padded with blanks to four places. A key that
    // is not in the table gives "Wrong_Field", not an empty text, so it can be told from an empty
    // field.
    for (const auto& [key, text] : {std::pair{"version", "0.1"},
                                    {"TDFID", "000000000"},
                                    {"RESPONSIBLENAME", ""},
                                    {"QUALITYLEVEL", "0"},
                                    {"PublishingStatus", "none"},
                                    {"isxx2-type", "ISMN"},
                                    {"ISXX1-TYPE", ""},
                                    {"ISXX3-TYPE", ""},
                                    {"DATEOFPREPARATION-YMD", "   0/00/00"},
                                    {"X", "Wrong_Field"}})
        EXPECT_EQ(identification.GetFieldText(key), text);
    // The identifier set here is read back in two ways, by getter and by key, and both must join
    // its two parts without a separator.
    identification.SetObjectId({.publisher = "AB12", .number = "00042"});
    EXPECT_EQ(identification.GetObjectId().GetText(), "AB1200042");
    EXPECT_EQ(identification.GetFieldText("tdfid"), "AB1200042");
    identification.localDistributorName = "Shop";
    identification.localDistributorId = "LD1";
    identification.catalogId = "Op. 1";
    identification.secondPublisher = "Other";
    identification.responsibleName = "Ann";
    identification.isxx[0] = {IsxxType::Isbn, "978-0"};
    EXPECT_EQ(identification.GetFieldText("ISXX1-TYPE"), "ISBN");
    EXPECT_EQ(identification.GetFieldText("isxx1-code"), "978-0");
    // Publisher and geographic area were not set and come back as "-", while the address was not
    // set either and comes back empty. Code that tests for a missing value has to know both forms.
    for (const auto& [answer, text] : {std::pair{identification.GetPublisher(), "-"},
                                       {identification.GetCatalogId(), "Op. 1"},
                                       {identification.GetSecondPublisher(), "Other"},
                                       {identification.GetLocalDistributorId(), "LD1"},
                                       {identification.GetResponsibleName(), "Ann"},
                                       {identification.GetMusicGeographicArea(), "-"},
                                       {identification.GetLocalDistributorName(), "Shop"},
                                       {identification.GetUri(), ""}})
        EXPECT_EQ(answer, text);
    // The named states run from -1 to 3. Numbers on either side of them, such as -2 and 4, give an
    // empty text and must not read past the names.
    for (const auto& [status, text] : {std::pair{0, "published"},
                                       {1, "unpublished"},
                                       {2, "master"},
                                       {3, "internet"},
                                       {-1, "none"},
                                       {4, ""},
                                       {9, ""},
                                       {-2, ""}}) {
        // The cast lets the test store numbers that have no enumerator.
        identification.publishingStatus = static_cast<PublishingStatus>(status);
        EXPECT_EQ(identification.GetFieldText("PUBLISHINGSTATUS"), text) << status;
    }

    TDFClassificationR work("Italian");
    // A start without an end is shown as open: "1800-?".
    work.epochStart = 1800;
    work.compositionDate.SetDate(3, 4, 1999);
    // An empty review date gives an empty text here, unlike the empty preparation date of an
    // identification, which gives "   0/00/00". The date of composition was set as month 3, day 4,
    // so the DMY form starts with 04.
    for (const auto& [key, text] : {std::pair{"title", "-"},
                                    {"GENRE", "-"},
                                    {"NATIONALITY", ""},
                                    {"EPOCH", "1800-?"},
                                    {"DATEOFCOMPOSITION-DMY", "04/03/1999"},
                                    {"DATEOFREVIEW-YMD", ""},
                                    {"INSTRUMENTTONALITY", ""},
                                    {"performers", ""},
                                    {"X", "Wrong_Field"}})
        EXPECT_EQ(work.GetFieldText(key), text) << key;

    // Only the year is known; the review date has nothing to do with it.
    work.compositionDate.SetDate(0, 0, 1999);
    // Zero means that this end of the epoch is unknown. With 1850 as the other end the text is
    // "?-1850".
    work.epochStart = 0;
    work.epochEnd = 1850;
    work.instrumentTonality = InstrumentTonality::G;
    // This first list must leave no trace after the second call, or the size checked below would
    // be 3.
    work.SetPerformers(PerformerLIST{{"Old", "Bass"}});
    // The given list takes the place of the one it had, in its order.
    work.SetPerformers(PerformerLIST{{"Anna", "Soprano"}, {"Bea", "Alto"}});
    ASSERT_EQ(work.performers.size(), 2U);
    EXPECT_EQ(work.performers[0].name + " " + work.performers[0].role + ", " + work.performers[1].name,
              "Anna Soprano, Bea");
    // A year that stands alone keeps its zeros for month and day, "1999/00/00". The performers key
    // tells only that there are some, by the fixed word "Performers"; the names have to be read
    // from the list itself.
    for (const auto& [key, text] : {std::pair{"DATEOFCOMPOSITION-YMD", "1999/00/00"},
                                    {"DATEOFREVIEW-MDY", ""},
                                    {"EPOCH", "?-1850"},
                                    {"INSTRUMENTTONALITY", "G"},
                                    {"performers", "Performers"}})
        EXPECT_EQ(work.GetFieldText(key), text) << key;
    // With both ends unknown the text is empty and not "?-?".
    work.epochEnd = 0;
    EXPECT_EQ(work.GetFieldText("EPOCH"), "");
    EXPECT_EQ(EpochText(1800, 1850), "1800-1850");
    // Index 3 is the last one here that has a name. Those outside the range, 4 and -1, give an
    // empty text.
    for (const auto& [index, name] : {std::pair{0, "A"}, {3, "G"}, {4, ""}, {-1, ""}})
        EXPECT_EQ(InstrumentTonalityName(index), name) << index;
}

TEST(Records, AnIdentificationAnswersEveryKeyOfItsTableAndACopyOfItTheSame)
{
    using Record = TDFIdentificationR;
    // Pairs a key with the member it must read. Storing a different text in each member, made from
    // its key, makes two swapped fields show up at once.
    const std::pair<const char*, std::string Record::*> texts[] = {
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
    Record identification;
    for (const auto& [key, field] : texts)
        identification.*field = std::string("of ") + key;
    // Index 2 answers to the keys that start with ISXX3.
    identification.isxx[2] = {IsxxType::Isrc, "IT-A00"};
    identification.qualityLevel = -7;
    identification.preparationDate.SetDate(3, 4, 1999);
    identification.SetModified();
    // Raises the version from 0.1 to 1.1 and clears the modified flag, which is why the flag was
    // set just before.
    identification.IncrementVersion();
    EXPECT_FALSE(identification.IsModified());
    // Set once more so that the copies have a true flag to carry over; false would look the same
    // as a flag that was lost.
    identification.SetModified();
    // What every item has is copied too.
    identification.SetName("Opus");
    identification.secondText = "opus.tdf";
    identification.visible = false;
    identification.available = false;

    // The copy constructor and the assignment are separate functions, so a member forgotten in one
    // of them would not show in the other. The loop runs the same checks on both and on the
    // original.
    const Record copy = identification;
    Record assigned;
    assigned = identification;
    for (const Record* record : std::array<const Record*, 3>{&identification, &copy, &assigned}) {
        for (const auto& [key, field] : texts) {
            EXPECT_EQ(record->GetFieldText(key), std::string("of ") + key);
            // Keys are compared without regard to case, so the lower-case form must give the same
            // text.
            EXPECT_EQ(record->GetFieldText(ToLower(key)), std::string("of ") + key);
        }
        // Day and month are both at most 12 and differ, so an exchange of the two would give
        // another text instead of passing by chance. The quality level shows that a minus sign is
        // kept.
        for (const auto& [key, text] : {std::pair{"ISXX3-TYPE", "ISRC"},
                                        {"ISXX3-CODE", "IT-A00"},
                                        {"QUALITYLEVEL", "-7"},
                                        {"VERSION", "1.1"},
                                        {"DATEOFPREPARATION-YMD", "1999/03/04"},
                                        {"DATEOFPREPARATION-DMY", "04/03/1999"},
                                        {"DATEOFPREPARATION-MDY", "03/04/1999"}})
            EXPECT_EQ(record->GetFieldText(key), text) << key;
        EXPECT_TRUE(record->IsModified());
        EXPECT_EQ(record->GetKind(), ItemKind::Identification);
        EXPECT_EQ(std::tuple(record->GetName(), record->secondText, record->visible, record->available),
                  std::tuple("Opus", "opus.tdf", false, false));
    }
    // Made after the others were changed, this record must have the plain defaults, with both
    // flags on and the number at 0.
    const Record fresh;
    EXPECT_EQ(std::tuple(fresh.GetName(), fresh.secondText, fresh.visible, fresh.available),
              std::tuple("", "", true, true));
    EXPECT_EQ(std::tuple(fresh.catalogId, fresh.uri, fresh.responsibleName, fresh.qualityLevel),
              std::tuple("", "", "", 0));
    EXPECT_TRUE(fresh.preparationDate.IsEmpty());
}

TEST(Records, AClassificationAnswersEveryKeyOfItsTable)
{
    using Record = TDFClassificationR;
    // The table drives the whole test: the defaults, the lookup by key in both cases, and in its
    // order also the list of required keys. A text field added to the record needs a row here and
    // one in the table of getters.
    const std::pair<const char*, std::string Record::*> texts[] = {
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
    // A new record asks for the five fields that the dialog requires with a "-"; every other text is empty.
    Record fresh("English");
    // Collects the keys whose member starts with "-". They are gathered in the order of the table,
    // and the comparison after the loop depends on that order.
    std::vector<std::string> required;
    for (const auto& [key, field] : texts) {
        const std::string usual = fresh.*field;
        EXPECT_EQ(fresh.GetFieldText(key), usual) << key;
        // No other default is allowed, so the description "English" must not end up in a text
        // field such as the language. It names the record and nothing more.
        EXPECT_TRUE(usual.empty() || usual == "-") << key;
        if (usual == "-")
            required.push_back(key);
    }
    EXPECT_THAT(required, testing::ElementsAre("AUTHOR", "UNIQUESHORTNAME", "TITLE", "GENRE", "STYLE"));
    // The fields that are not text have their own empty forms: the duration is a plain 0, while an
    // unknown epoch gives no text.
    EXPECT_EQ(fresh.GetFieldText("DURATION"), "0");
    EXPECT_EQ(fresh.GetFieldText("EPOCH"), "");
    // Without a description nothing is asked for.
    const Record blank;
    // The members are read directly here, since the constructor without a description must leave
    // them empty and not put in the "-".
    for (const auto& [key, field] : texts)
        EXPECT_EQ(blank.*field, "") << key;
    EXPECT_TRUE(blank.compositionDate.IsEmpty() && blank.reviewDate.IsEmpty() && blank.performers.empty());
    EXPECT_EQ(std::tuple(blank.GetName(), blank.secondText, blank.GetKind()),
              std::tuple("", "", ItemKind::Classification));

    Record work("English");
    for (const auto& [key, field] : texts)
        work.*field = std::string("of ") + key;
    work.compositionDate.SetDate(3, 4, 1999);
    // Differs from the date of composition in day, month and year, so a key that reads the wrong
    // date is noticed.
    work.reviewDate.SetDate(11, 12, 2003);
    work.duration = 754;
    work.instrumentTonality = InstrumentTonality::B;
    for (const auto& [key, field] : texts) {
        EXPECT_EQ(work.GetFieldText(key), std::string("of ") + key);
        EXPECT_EQ(work.GetFieldText(ToLower(key)), std::string("of ") + key);
    }
    // Each text has a getter of its own.
    using Getter = std::string (Record::*)() const;
    // A second table, from key to getter, because a getter can return the wrong member while the
    // lookup by key is right. It uses the texts stored above, so it must come after the loop that
    // fills them.
    const std::pair<const char*, Getter> getters[] = {
        {"AUTHOR", &Record::GetAuthor},
        {"UNIQUESHORTNAME", &Record::GetUniqueShortName},
        {"ORIGINALLANGUAGE", &Record::GetOriginalLanguage},
        {"LANGUAGEOFTHISCLASSIFICATION", &Record::GetLanguage},
        {"LOCATIONOFCOMPOSITION", &Record::GetCompositionLocation},
        {"NATIONALITY", &Record::GetNationality},
        {"DEDICATEDTO", &Record::GetDedicatedTo},
        {"COMMITMENT", &Record::GetCommitment},
        {"FIRSTEXECUTION", &Record::GetFirstExecution},
        {"TITLE", &Record::GetTitle},
        {"PARALLELTITLE", &Record::GetParallelTitle},
        {"ACT", &Record::GetAct},
        {"MOVEMENT", &Record::GetMovement},
        {"PIECETYPEORENSEMBLE", &Record::GetEnsemble},
        {"GENRE", &Record::GetGenre},
        {"STYLE", &Record::GetStyle},
        {"PURPOSE", &Record::GetPurpose},
        {"EXTRACTEDFROM", &Record::GetExtractedFrom},
        {"ASEQUENCENUMBER", &Record::GetSequenceNumber},
        {"ALPHANUMERICNUMBERING", &Record::GetAlphanumericNumbering},
        {"CRITICALREVIEW", &Record::GetCriticalReview},
        {"REVIEWER", &Record::GetReviewer},
        {"PIECETONALITY", &Record::GetPieceTonality},
        {"INSTRUMENT", &Record::GetInstrument},
        {"ATEXTUALDESCRIPTION", &Record::GetTextualDescription},
    };
    for (const auto& [key, getter] : getters)
        EXPECT_EQ((work.*getter)(), std::string("of ") + key) << key;
    // A date key needs its suffix, and without one DATEOFREVIEW is as unknown as any made-up key.
    // The mixed-case rows check that the suffix is matched without regard to case too.
    for (const auto& [key, text] : {std::pair{"DateOfComposition-YMD", "1999/03/04"},
                                    {"DATEOFCOMPOSITION-DMY", "04/03/1999"},
                                    {"DATEOFCOMPOSITION-MDY", "03/04/1999"},
                                    {"dateofreview-ymd", "2003/11/12"},
                                    {"DATEOFREVIEW-DMY", "12/11/2003"},
                                    {"DATEOFREVIEW-MDY", "11/12/2003"},
                                    {"DATEOFREVIEW", "Wrong_Field"},
                                    {"Duration", "754"},
                                    {"INSTRUMENTTONALITY", "B"}})
        EXPECT_EQ(work.GetFieldText(key), text) << key;

    // A year of fewer than four digits is padded with blanks when it leads, with zeros when it ends the date.
    work.compositionDate.SetDate(7, 1, 999);
    // For the year 999 the leading form is " 999/07/01" and the trailing forms end in "0999". Both
    // keep four places, so the texts stay ten characters long.
    for (const auto& [key, text] : {std::pair{"DATEOFCOMPOSITION-YMD", " 999/07/01"},
                                    {"DATEOFCOMPOSITION-DMY", "01/07/0999"},
                                    {"DATEOFCOMPOSITION-MDY", "07/01/0999"}})
        EXPECT_EQ(work.GetFieldText(key), text) << key;
}

TEST(Records, ANewPrintRecordPrintsNothingYet)
{
    // The argument is the name of the record and leaves secondText empty.
    const TDFPrintR record("Parts for the concert");
    EXPECT_EQ(record.GetKind(), ItemKind::Print);
    EXPECT_EQ(record.GetName(), "Parts for the concert");
    EXPECT_EQ(record.secondText, "");
    EXPECT_TRUE(record.components.empty());
    // The identifiers it prints are a list of their own type, which groups share.
    static_assert(std::is_same_v<decltype(record.components), TDFCIDLIST>);
    static_assert(std::is_same_v<decltype(ComponentGroup::ids), TDFCIDLIST>);
    // A copy, since the record is const. It shows that the type behaves as a normal list that can
    // grow.
    TDFCIDLIST printed = record.components;
    printed.push_back(ComponentId());
    EXPECT_EQ(printed.size(), 1U);
    EXPECT_EQ(record.componentId, ComponentId());
    EXPECT_EQ(record.params, PrintParams());
    EXPECT_EQ(record.printType, PrintType::Symbolic);
    EXPECT_FALSE(record.isPart);
    // Part numbers may start at 0, so -1 is what stands for no part.
    EXPECT_EQ(record.partNumber, -1);
}

TEST(FileTypes, FollowTheEndOfTheName)
{
    // The ending is matched in any case, but the special name of the rules file is not:
    // "ruska.txt" is found, while "Ruska.txt" is an ordinary text. Some endings lead to types one
    // would not expect, such as .tifffe to Jpeg and .qtf to Mpeg beside .qts to Avi. A name
    // without an ending falls back to Png.
    for (const auto& [name, type] : {std::pair{"Song.MP3", FileType::Mp3},
                                     {"dir/ruska.txt", FileType::Rules},
                                     {"Ruska.txt", FileType::Text},
                                     // Only a separator ends a folder's part: no drive letter is cut off.
                                     {"C:ruska.txt", FileType::Text},
                                     {"a.TIFFFE", FileType::Jpeg},
                                     {"a.qts", FileType::Avi},
                                     {"a.qtf", FileType::Mpeg},
                                     {"a.eps", FileType::PostScript},
                                     {"notes", FileType::Png}})
        EXPECT_EQ(ClassifyFileType(name), type) << name;
}

TEST(FileTypes, EveryKnownExtensionInAnyCaseGivesItsTypeAndItsTypeACategory)
{
    struct Case {
        FileType type;
        // The extensions in one string, separated by blanks and taken apart by SplitWords in the
        // loop.
        const char* extensions;
        ItemKind category;
    };
    // Several types share a category, so KindOf cannot be turned round: Tiff, Gif, Png, Bmp and
    // Jpeg all give Image. An extension moved to another type can therefore also change the kind
    // of component that a file becomes.
    for (const auto& [type, extensions, category] : {
             Case{FileType::PostScript, ".ps .eps", ItemKind::Document},
             {FileType::Pdf, ".pdf", ItemKind::Document},
             {FileType::Text, ".txt", ItemKind::Document},
             {FileType::Tiff, ".tif .pcd .pcx .tga .tiff", ItemKind::Image},
             {FileType::Gif, ".gif", ItemKind::Image},
             {FileType::Mp3, ".mp3", ItemKind::Audio},
             {FileType::Wave, ".wav", ItemKind::Audio},
             {FileType::Html, ".htm .html", ItemKind::Document},
             {FileType::OtherDocument,
              ".wk1 .wk2 .wk3 .wk4 .rtf .asc .pab .scd .ans .wps .wpd .wri .xls .doc .ppt .pub .swf .x32 .spl .spa "
              ".FLA .dcr .dir .aam .aas .u32 .exe .a6r .a6p",
              ItemKind::Document},
             {FileType::Avi, ".avi .qt .qts", ItemKind::Video},
             {FileType::Mpeg, ".mpg .qtf .mpv .mp2 .mp1 .mpa .mpe .dv .aiff .aif .SND .wma .wmv .mpeg .mov .AU",
              ItemKind::Video},
             {FileType::OtherScore, ".mus .sib .etf", ItemKind::OtherScore},
             {FileType::Png, ".png .pnm", ItemKind::Image},
             {FileType::Bmp, ".bmp", ItemKind::Image},
             {FileType::Jpeg, ".jpg .tifffe", ItemKind::Image},
             {FileType::Midi, ".mid .rmi", ItemKind::Audio},
             {FileType::SymbolFont, ".fon .tbl .pfa .fog", ItemKind::Extra},
         }) {
        for (const std::string_view extension : SplitWords(extensions)) {
            // Three forms of each extension: as written in the table, in capitals behind a folder
            // with a backslash, and in small letters. ".mp3" is tried as "a.mp3", "DIR\B.MP3" and
            // "b.mp3".
            for (const std::string& name : {"a" + std::string(extension), ToUpper("dir\\b" + std::string(extension)),
                                            ToLower("b" + std::string(extension))})
                EXPECT_EQ(ClassifyFileType(name), type) << name;
        }
        EXPECT_EQ(KindOf(type), category) << static_cast<int>(type);
    }
    // The rules name counts in all small or all capital letters, and the folder in front of it is
    // ignored with either separator.
    for (const char* rules : {"ruska.txt", "RUSKA.TXT", "folder/ruska.txt", "c:\\rules\\RUSKA.TXT"})
        EXPECT_EQ(ClassifyFileType(rules), FileType::Rules) << rules;
    EXPECT_EQ(KindOf(FileType::Rules), ItemKind::Extra);
    // Png is the answer for whatever is not recognised, so it does not prove that a file is an
    // image. A bare "mp3" has no dot and is not an extension, and in "a.mp3.bak" only the last
    // ending counts.
    for (const char* other : {"", "a.", "mp3", "a.mp3.bak", "a.xml"})
        EXPECT_EQ(ClassifyFileType(other), FileType::Png) << other;
}

TEST(FileTypes, OnlyAnimationsAndPresentationsAreLeftToTheirOwnPlayers)
{
    // These endings belong to the type OtherDocument in the table above, so the file type alone is
    // not enough to tell a presentation.
    for (const char* name : {"a.swf", "a.X32", "a.spl", "a.SPA", "a.fla", "a.aas", "a.u32"})
        EXPECT_TRUE(IsPresentationFile(name)) << name;
    // .exe and .dcr have that same type and must still be refused. "a.swf.txt" is judged by its
    // last ending, and "swf" without a dot has none.
    for (const char* name : {"a.exe", "a.dcr", "a.swf.txt", "swf", "a.pdf"})
        EXPECT_FALSE(IsPresentationFile(name)) << name;
}

// The order of the patterns shows in the results. "///a////b" shrinks to "/a/b" because double
// slashes are replaced until none is left. The two slashes that come from four backslashes appear
// after that step and stay, so running the function a second time on "a//b" would give "a/b".
TEST(FileNames, LoseDoubledSeparatorsButKeepASingleBackslash)
{
    // Each pattern is done with before the next is looked for, so four backslashes leave two slashes.
    for (const auto& [path, normal] : {std::pair{R"(C:\\dir//sub/\x)", "C:/dir/sub/x"},
                                       {R"(a\b)", R"(a\b)"},
                                       {"///a////b", "/a/b"},
                                       {R"(a\\\\b)", "a//b"},
                                       {"", ""}})
        EXPECT_EQ(NormaliseSlashes(path), normal) << path;
}

}  // namespace
}  // namespace partora
