#include "core/score/lista_spartiti.h"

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

int ListaSpartiti::GetNumBattute() const
{
    int longest = 0;
    for (const Spartito& part : *this)
        longest = std::max(longest, part.GetNumBattute());
    return longest;
}

}  // namespace partora
