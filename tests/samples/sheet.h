/// A score that is engraved only to be looked at, on screen and in print.
/// Whatever the editor refuses or reports fails the test.
#pragma once

#include "base/directories.h"
#include "base/text.h"
#include "print/print_pages.h"
#include "support/score/test_score.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace partora {

/// Where the sheets go to be looked at; nothing when $PARTORA_PICTURES names no folder.
inline std::optional<Path> GetPicturesFolder()
{
    const char* folder = std::getenv("PARTORA_PICTURES");
    return folder ? std::optional<Path>(folder) : std::nullopt;
}

/// Writes the print file of the current view, and in the pictures folder also its first pages as "name-1.png", ... at
/// 300 dots an inch.
inline void PrintSheet(ScoreContent& score, const std::string& name, int pages)
{
    const std::optional<Path> folder = GetPicturesFolder();
    const Path file = folder.value_or(GetTempDir()) / (name + ".ps");
    ASSERT_TRUE(WritePrintFile(score, file));
    if (!folder)
        return;
    const std::string render = Format("gs -q -dSAFER -r300 -sDEVICE=png16m -dLastPage=%d -o '%s' '%s'", pages,
                                      (*folder / (name + "-%d.png")).string(), file.string());
    EXPECT_EQ(std::system(render.c_str()), 0) << render;
}

class Sheet : public TestScore {
public:
    explicit Sheet(int staves = 1, const std::string& name = {}, int systems = 9) : TestScore(staves, name)
    {
        CurView().CurViewKind = ViewKind::Print;
        PageBlock& page = CurPartitura().GetViewedSetup().print.first;
        page.systemsPerPage = systems;
        page.staffDistance = 35;
    }

    ~Sheet()
    {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        Look(name);
        PrintSheet(CurPartitura(), name, kPages);
        EXPECT_THAT(prompts.messages, testing::IsEmpty());
    }

    void Put(const EditCommand& command, DrawObject& target)
    {
        EXPECT_TRUE(Apply(command, target)) << "command " << static_cast<int>(command.CommandId);
    }
    void Put(Cmd id, DrawObject& target) { Put(MakeCommand(id), target); }

    void Span(const EditCommand& command, Figura& start, Figura& end)
    {
        EXPECT_TRUE(Join(command, start, end)) << "command " << static_cast<int>(command.CommandId);
    }
    void Span(Cmd id, Figura& start, Figura& end) { Span(MakeCommand(id), start, end); }

    /// A breath mark belongs to a space after the note.
    void BreatheAfter(MeasurePosition position, int index)
    {
        const int after = Figure(position, index).GetSeqNumber();
        Put(MakeCommand(Cmd::Space, {{kArgReference, after}, {kArgSpaceSize, 60}}), Measure(position));
        Put(Cmd::Breath, Figure(position, index + 1));
    }

    /// Writes `music` into the next measure of the first part that has not been written this way.
    MeasurePosition Append(std::string_view music)
    {
        Write(music, {.from = ++m_written});
        return m_written;
    }

private:
    static constexpr int kPages = 2;
    MeasurePosition m_written = 0;
};

}  // namespace partora
