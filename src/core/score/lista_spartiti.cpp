#include "core/score/lista_spartiti.h"

#include "core/view_state.h"

namespace partora {

Spartito* ListaSpartiti::GetSpartito(int number) const
{
    const auto found = std::ranges::find(begin(), end(), number, &Spartito::GetNumero);
    return found == end() ? nullptr : &*found;
}

Spartito& ListaSpartiti::InsertPart(int index, std::unique_ptr<Spartito> part)
{
    constexpr int kHighestKept = 10'000;
    if (part->GetNumero() <= 0 || part->GetNumero() > kHighestKept || GetSpartito(part->GetNumero()))
        part->SetNumero(m_nextNumber);
    m_nextNumber = std::max(m_nextNumber, part->GetNumero() + 1);
    Spartito& inserted = *part;
    InsertAt(index, std::move(part));
    return inserted;
}

std::int32_t ListaSpartiti::Hook0(HookRequest* request)
{
    for (Spartito& part : *this)
        part.Hook0(request);
    return 0;
}

bool ListaSpartiti::LoadLyrics(const std::string& prefix)
{
    bool read = true;
    for (Spartito& part : *this)
        read &= part.LoadLyrics(PathFromText(prefix + std::to_string(part.GetNumero()) + ".lyric.xml"));
    return read;
}

int ListaSpartiti::GetNumBattute() const
{
    int longest = 0;
    for (const Spartito& part : *this)
        longest = std::max(longest, part.GetNumBattute());
    return longest;
}

const Spartito* ListaSpartiti::GetLeadingPart() const
{
    if (CurView().CurPartView != 0)
        return GetAt(CurView().CurPartView - 1);
    const auto shown = std::ranges::find(begin(), end(), true, &Spartito::shown);
    return shown == end() ? nullptr : &*shown;
}

void ListaSpartiti::GotoMeasureLine(ViewRange& range, MeasurePosition position) const
{
    if (const Spartito* part = GetLeadingPart())
        part->ShowLineOf(range, position);
}

bool ListaSpartiti::LineForward(ViewRange& range) const
{
    const Spartito* part = GetLeadingPart();
    return part && part->GetMeasures().LineForward(range);
}

bool ListaSpartiti::LineBack(ViewRange& range) const
{
    const Spartito* part = GetLeadingPart();
    return part && part->GetMeasures().LineBack(range);
}

}  // namespace partora
