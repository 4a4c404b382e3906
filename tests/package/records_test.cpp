#include "package/classification.h"
#include "package/file_types.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

TEST(Records, AnImpossibleDateBecomesTheEmptyOne)
{
    struct Case {
        int month, day, year;
        bool exists;
    };
    for (const auto& [month, day, year, exists] :
         {Case{2, 29, 2000, true}, Case{2, 29, 1900, false}, Case{0, 0, 1999, true}, Case{0, 1, 1999, false},
          Case{4, 31, 2001, false}, Case{13, 1, 2001, false}}) {
        DateValue date{1, 1, 1};
        date.SetDate(month, day, year);
        EXPECT_EQ(date, (exists ? DateValue{day, month, year} : DateValue{})) << month << "/" << day << "/" << year;
    }
}

TEST(Records, AnswerTheirFieldsByKeysOfAnyCase)
{
    TDFIdentificationR identification;
    identification.isxx[1] = {IsxxType::Ismn, "M-1"};
    for (const auto& [key, text] : {std::pair{"version", "0.1"},
                                    {"PublishingStatus", "none"},
                                    {"isxx2-type", "ISMN"},
                                    {"ISXX1-TYPE", ""},
                                    {"DATEOFPREPARATION-YMD", "   0/00/00"},
                                    {"X", "Wrong_Field"}})
        EXPECT_EQ(identification.GetFieldText(key), text);
    for (const auto& [status, text] : {std::pair{3, "internet"}, {4, ""}, {9, ""}}) {
        identification.publishingStatus = static_cast<PublishingStatus>(status);
        EXPECT_EQ(identification.GetFieldText("PUBLISHINGSTATUS"), text) << status;
    }

    TDFClassificationR work("Italian");
    work.epochStart = 1800;
    work.compositionDate.SetDate(3, 4, 1999);
    for (const auto& [key, text] : {std::pair{"title", "-"},
                                    {"EPOCH", "1800-?"},
                                    {"DATEOFCOMPOSITION-DMY", "04/03/1999"},
                                    {"DATEOFREVIEW-YMD", ""},
                                    {"INSTRUMENTTONALITY", ""},
                                    {"X", "Wrong_Field"}})
        EXPECT_EQ(work.GetFieldText(key), text);
}

TEST(FileTypes, FollowTheEndOfTheName)
{
    for (const auto& [name, type] : {std::pair{"Song.MP3", FileType::Mp3},
                                     {"dir/ruska.txt", FileType::Rules},
                                     {"Ruska.txt", FileType::Text},
                                     {"a.TIFFFE", FileType::Jpeg},
                                     {"a.qts", FileType::Avi},
                                     {"a.qtf", FileType::Mpeg},
                                     {"a.eps", FileType::PostScript},
                                     {"notes", FileType::Png}})
        EXPECT_EQ(ClassifyFileType(name), type) << name;
}

}  // namespace
}  // namespace partora
