/*
 * Checks that component descriptors survive the way through XML. An object is written into an
 * element tree by WriteDescription or into a file by the Savecomponent functions, then read into a
 * fresh object by TDFComponentParser and compared. A parser made with a path reads that file,
 * while one made without a path works on the tree or node handed to it. Failures are told apart
 * too: a refused read just returns false, whereas a refused save also prompts the user.
 */
#include "packagefiles/descriptor_xml.h"

#include "package/audio_component.h"
#include "package/classification.h"
#include "package/media_components.h"
#include "package/score_components.h"
#include "packagefiles/record_xml.h"
#include "packagefiles/talvo_file.h"

#include "support/recorded_prompts.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

// The descriptor elements are read under whatever root holds them: a descriptor file's, or the one under which a
// score's reader copies those of its file aside.
TEST(ComponentParser, ReadsTheDescriptorElementsUnderTheRootThatHoldsThem)
{
    SymKFPart written("Viola");
    written.GetIdentificationPart().publisher = "Edizioni";
    written.classifications.front().title = "Aria";
    written.SetScoreId({"ABCD", "00042"});
    written.SetWatermark("code", "algorithm", "parameter");
    written.size = 12;
    XmlElement root{"TMP"};
    WriteDescription(written, root);

    SymKFPart read;
    TDFComponentParser().ReadDescriptorTree(read, root);
    EXPECT_EQ(read.GetName(), "Viola");
    EXPECT_EQ(read.GetIdentificationPart().publisher, "Edizioni");
    EXPECT_EQ(read.classifications.at(0).title, "Aria");
    EXPECT_EQ(read.GetScoreId(), written.GetScoreId());
    EXPECT_EQ(read.GetWatermark().parameter, "parameter");
    EXPECT_EQ(read.size, 12);

    // Copies some of the elements, leaving out those that carry the name and the score identifier.
    XmlElement copied{"TMP"};
    for (const XmlElement& child : root.children) {
        if (child.name == kIdentificationElement || child.name == kClassificationElement || child.name == "Watermark")
            copied.children.push_back(child);
    }
    // Starts with a name and identifier of its own, so a reader that reset fields without an
    // element would be noticed.
    SymKFPart partly("Flute");
    partly.SetScoreId({"WXYZ", "00001"});
    TDFComponentParser().ReadDescriptorTree(partly, copied);
    EXPECT_EQ(partly.classifications.at(0).title, "Aria");
    EXPECT_EQ(partly.GetWatermark().code, "code");
    EXPECT_EQ(partly.GetScoreId().publisher, "WXYZ") << "what the elements leave out stays";
    EXPECT_EQ(partly.GetName(), "Flute");
}

// Each descriptor is written under its second text into the folder and read back by the operation of its kind; a
// file that is missing, damaged or of another kind reads as nothing, and one that cannot be written is said so.
TEST(ComponentParser, ReadsBackWhatTheDescriptorWriterWroteIntoAFolder)
{
    const TemporaryFolder folder;
    const TalvoFile package;
    const Path& at = folder.GetPath();
    RecordedPrompts prompts;
    AudioKF take("Take one");
    take.secondText = "take.akf";
    take.fileName = "take.mp3";
    take.classifications.front().title = "Aria";
    ScoreKF score("Facsimile");
    // The test does not create \"sub\", so saving has to make the folder before it can write
    // there.
    score.secondText = "sub/facsimile.xkf";
    score.fileName = "facsimile.pdf";
    VideoKF video("Film");
    video.secondText = "film.vkf";
    DocKF document("Notes");
    document.secondText = "notes.dkf";
    BitmapKF picture("Cover");
    picture.secondText = "cover.bkf";
    TDFClassificationR record;
    record.title = "Sonata";
    // Given without an ending, unlike the others: SaveClassification adds .cls, and the file is
    // read back as sonata.cls.
    record.secondText = "sonata";

    EXPECT_TRUE(Savecomponent::SaveAudio(take, package, at));
    EXPECT_TRUE(Savecomponent::SaveScore(score, package, at));
    EXPECT_TRUE(Savecomponent::SaveVideo(video, package, at));
    EXPECT_TRUE(Savecomponent::SaveDocument(document, package, at));
    EXPECT_TRUE(Savecomponent::SaveBitmap(picture, package, at));
    EXPECT_TRUE(Savecomponent::SaveClassification(record, package, at));
    EXPECT_THAT(prompts.messages, testing::IsEmpty());
    // The root element names the kind, here AKF for audio.
    EXPECT_TRUE(ReadFile(folder / "take.akf")->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AKF>\n"));

    AudioKF takeRead;
    EXPECT_TRUE(TDFComponentParser(folder / "take.akf").ParseAudio(takeRead));
    EXPECT_EQ(takeRead.GetName(), "Take one");
    EXPECT_EQ(takeRead.fileName, "take.mp3");
    EXPECT_EQ(takeRead.classifications.at(0).title, "Aria");
    ScoreKF scoreRead;
    EXPECT_TRUE(TDFComponentParser(folder / "sub/facsimile.xkf").ParseScore(scoreRead));
    EXPECT_EQ(scoreRead.fileName, "facsimile.pdf");
    VideoKF videoRead;
    DocKF documentRead;
    BitmapKF pictureRead;
    EXPECT_TRUE(TDFComponentParser(folder / "film.vkf").ParseVideo(videoRead));
    EXPECT_TRUE(TDFComponentParser(folder / "notes.dkf").ParseDocument(documentRead));
    EXPECT_TRUE(TDFComponentParser(folder / "cover.bkf").ParseBitmap(pictureRead));
    EXPECT_EQ(pictureRead.GetName(), "Cover");
    TDFClassificationR recordRead;
    // A null node makes the parser read the file it was made with. Further down a node is passed
    // instead, and the parser needs no path.
    EXPECT_TRUE(TDFComponentParser(folder / "sonata.cls").ParseClassification(nullptr, recordRead));
    EXPECT_EQ(recordRead.title, "Sonata");
    const auto element = ParseXmlTree(*ReadFile(folder / "sonata.cls"));
    TDFClassificationR fromNode;
    // std::get throws if parsing gave something other than an element, so a damaged file fails the
    // test here.
    EXPECT_TRUE(TDFComponentParser().ParseClassification(&std::get<XmlElement>(element), fromNode));
    EXPECT_EQ(fromNode.title, "Sonata");

    // The XML declaration and the <AKF> line take 39 and 6 characters with their line ends, so 60
    // characters break off 15 into the content, without the closing root tag.
    ASSERT_TRUE(WriteFile(folder / "cut.akf", ReadFile(folder / "take.akf")->substr(0, 60)));
    AudioKF refused;
    EXPECT_FALSE(TDFComponentParser(folder / "gone.akf").ParseAudio(refused));
    EXPECT_FALSE(TDFComponentParser(folder / "cut.akf").ParseAudio(refused));
    // A sound file of another kind is refused like a damaged one, and the next line tries the
    // reverse with an audio file read as a classification.
    EXPECT_FALSE(TDFComponentParser(folder / "film.vkf").ParseAudio(refused));
    EXPECT_FALSE(TDFComponentParser(folder / "take.akf").ParseClassification(nullptr, recordRead));

    AudioKF outside("Outside");
    outside.secondText = "../outside.akf";
    // Saving starts from \"inner\", so \"../outside.akf\" would land in the temporary folder
    // itself, which is where the next line looks.
    EXPECT_FALSE(Savecomponent::SaveAudio(outside, package, at / "inner"));
    EXPECT_FALSE(std::filesystem::exists(folder / "outside.akf"));
    // The messages were not cleared since the successful saves, so this also shows that the four
    // failed reads prompted nothing.
    EXPECT_THAT(prompts.messages, testing::ElementsAre("Cannot open file"));
}

}  // namespace
}  // namespace partora
