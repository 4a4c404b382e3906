/*
 * Walks the notes of a part in one fixed order and keeps a stem length for each. Nothing but its
 * position ties a length to its note, so recording and restoring share the same walk.
 */
#include "editor/logs/stems_record.h"

#include "symbols/nota.h"

#include <algorithm>

namespace partora {
namespace {

template <class Visit>
void ForEachNote(const Spartito& part, const Visit& visit)
{
    for (const Battuta& measure : part.GetMeasures()) {
        for (Figura* figure : measure.GetNested()) {
            figure->ForSelfAndMembers([&](Figura& one) {
                if (one.IsNota())
                    visit(static_cast<Nota&>(one));
            });
        }
    }
}

int GetWay(int stem)
{
    // Gives 1, 0 or -1: a length of -7 gives 0 - 1 = -1.
    return (stem > 0) - (stem < 0);
}

}  // namespace

bool StemsRecord::operator==(const StemsRecord& other) const
{
    return std::ranges::equal(m_stems, other.m_stems, [](int a, int b) { return GetWay(a) == GetWay(b); });
}

StemsRecord::StemsRecord(const Spartito& part)
{
    ForEachNote(part, [this](const Nota& note) { m_stems.push_back(static_cast<std::int16_t>(note.GetStemLength())); });
}

bool StemsRecord::RestoreInto(Spartito& part) const
{
    // A fresh record serves to count the notes before any is changed.
    if (StemsRecord(part).m_stems.size() != m_stems.size())
        return false;
    auto stem = m_stems.begin();
    ForEachNote(part, [&](Nota& note) {
        if (GetWay(note.GetStemLength()) != GetWay(*stem))
            note.SetStemLength(*stem);
        // Advances for notes left alone too, or later lengths would land on the wrong notes.
        ++stem;
    });
    return true;
}

}  // namespace partora
