/// The parts of the score, from the top.
#pragma once

#include "core/score/spartito.h"

namespace partora {

class ListaSpartiti : public HookBlock, private Lista<Spartito> {
public:
    using Lista::begin;
    using Lista::end;
    using Lista::GetAt;
    using Lista::GetCount;
    using Lista::GetFirst;
    using Lista::GetLast;
    using Lista::GetNext;
    using Lista::GetPrev;
    using Lista::IndexOf;
    using Lista::IsEmpty;
    using Lista::Take;

    Spartito* GetSpartito(int number) const;
    /// The part keeps its number, unless it has none or that is taken.
    Spartito& InsertPart(int index, std::unique_ptr<Spartito> part);
    Spartito& AppendPart(std::unique_ptr<Spartito> part) { return InsertPart(GetCount(), std::move(part)); }
    /// Of the longest part.
    int GetNumBattute() const;
    /// Each part takes its syllables from the lyric file named by the prefix, its number and ".lyric.xml". False when
    /// a file that is there could not be read.
    bool LoadLyrics(const std::string& prefix);

    /// The range of a view is that of every part it shows, and the lines of the first of them count: the measures of
    /// a column begin a line together. Each answers whether the range moved.
    void GotoMeasureLine(ViewRange& range, MeasurePosition position) const;
    bool LineForward(ViewRange& range) const;
    bool LineBack(ViewRange& range) const;

    /// Hands the request to each part, from the top.
    std::int32_t Hook0(HookRequest* request) override;

private:
    /// The part alone in a part view, else the first part that the full score shows. Null when there is none.
    const Spartito* GetLeadingPart() const;

    int m_nextNumber = 1;
};

}  // namespace partora
