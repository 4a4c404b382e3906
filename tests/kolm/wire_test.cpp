/*
 * Pins the bytes that frames are written to and read from, and what the readers refuse. Encoding
 * is compared with literal bytes, so a change of width or byte order fails. Parsing is fed short,
 * malformed and overlong input, and the offer reader a sequence of datagrams, since it keeps state
 * between them.
 */
#include "kolm/p2p/wire.h"

#include <gmock/gmock.h>

namespace kolm {
namespace {

using namespace std::string_literals;

// A pulse is an eight-byte word, the time with its low byte first, and sixteen bytes of nickname,
// padded with zeros or cut. The port goes high byte first: 29001 is 0x71 * 256 + 0x49.
TEST(Wire, FramesHaveTheirExactBytes)
{
    EXPECT_EQ((Pulse{Pulse::Word::HereIAm, 0x01020304, "abc"}.Encode()), "hereIam \4\3\2\1abc" + std::string(13, '\0'));
    EXPECT_EQ((Pulse{Pulse::Word::Goodbye, 0, "a nickname of twenty"}.Encode()), "goodbye \0\0\0\0a nickname of tw"s);
    EXPECT_EQ((MessageFrame{2, 1500000, "ABC"}.Encode()), "2\xB7"
                                                          "1500000\xA6"
                                                          "ABC");
    EXPECT_EQ((SynchroFrame{SynchroFrame::Word::End, -2, 1}.Encode()), "end__sync \xFE\xFF\xFF\xFF\1\0\0\0"s);
    EXPECT_EQ(FileOffer::EncodePort(29001), "\x71\x49");
}

// 4294967295 has all 32 bits set and so reads as -1; 1e300 is a multiple of 2^32, which leaves 0,
// the result that unreadable text also gives.
TEST(Wire, StampsKeepTheirLow32Bits)
{
    const std::pair<const char*, Stamp> cases[] = {
        {"-7", -7}, {"1500000.7", 1500000}, {"2e3", 2000}, {"4294967295", -1}, {"1e300", 0}, {"nan", 0}, {"x", 0}};
    for (const auto& [text, stamp] : cases)
        EXPECT_EQ(ParseStamp(text), stamp) << text;
}

TEST(Wire, MalformedFramesAreRejected)
{
    for (const std::string& bytes : {""s,
                                     "2\xB7"
                                     "15"s,
                                     "2\xA6hi"s,
                                     "123\xB7"
                                     "1\xA6hi"s,
                                     "x\xB7"
                                     "1\xA6hi"s,
                                     // The sender is named by the offset as written, and no peer is "05".
                                     "05\xB7"
                                     "1\xA6hi"s,
                                     "2\xB7"
                                     "1\xA6\0hi"s,
                                     "2\xB7" + std::string(30, '1') + "\xA6hi"})
        EXPECT_FALSE(MessageFrame::Parse(bytes)) << bytes;
    // The header ends at the first \xA6; later ones belong to the text.
    EXPECT_EQ(MessageFrame::Parse("2\xB7-1\xA6x\xB7y\xA6z")->text, "x\xB7y\xA6z");
    EXPECT_FALSE(Pulse::Parse(std::string(Pulse::kSize, 's')));
    EXPECT_FALSE(Pulse::Parse("sensin"));
    // A datagram of another length is read as far as a pulse goes.
    EXPECT_EQ(Pulse::Parse("sensing ")->nickname, "");
    EXPECT_EQ(Pulse::Parse("hereIam \1\0\0\0ab"s)->nickname, "ab");
    EXPECT_EQ(Pulse::Parse("hereIam \1\0\0\0ab"s)->runningTime, 1);
    EXPECT_EQ(Pulse::Parse("goodbye \0\0\0\0sixteen letters.and more"s)->nickname, "sixteen letters.");
}

TEST(Wire, AnOfferIsAPortAndAPlainNameFromOneSender)
{
    using Step = OfferReader::Step;
    const Endpoint one{1, 40000};
    const Endpoint other{2, 40000};
    OfferReader reader;
    EXPECT_EQ(reader.Read({one, "\x71"}), Step::BadPort);
    EXPECT_EQ(reader.Read({one, FileOffer::EncodePort(22)}), Step::Port);
    // Two bytes would also make a port, but after a port the reader expects a name. The address
    // then shows the port less 29000: 22 gives -28978.
    EXPECT_EQ(reader.Read({one, "ab"}), Step::Name);
    EXPECT_EQ(reader.Offer().from.ToString(), "0.0.0.1:-28978");
    EXPECT_EQ(reader.Read({one, FileOffer::EncodePort(29003)}), Step::Port);
    // Another sender is refused without ending the open offer, so the name from the first one
    // still completes it.
    EXPECT_EQ(reader.Read({other, "intruder"}), Step::BadPort);
    EXPECT_EQ(reader.Read({one, "..\\up/and\\x.mid"}), Step::Name);
    EXPECT_EQ(reader.Offer().name, "x.mid");
    EXPECT_EQ(reader.Offer().from.ToString(), "0.0.0.1:3");
    EXPECT_EQ(FileOffer::NameOf("C:\\dir/sub\\file.txt"), "file.txt");

    for (const std::string& name :
         {""s, "."s, "a/.."s, "a/"s, "x\x01\x1b\n.txt"s, "keep.txt\0.exe"s, "x\0/keep.txt"s, std::string(255, 'n')}) {
        // The reader takes a name just after a port, so each round sends one first.
        reader.Read({one, FileOffer::EncodePort(29003)});
        EXPECT_EQ(reader.Read({one, name}), Step::BadName) << name;
    }
}

}  // namespace
}  // namespace kolm
