#include "midi/orchestration.h"

namespace partora {

void Orchestration::ToggleMute(std::size_t row)
{
    rows[row].mute = !rows[row].mute;
    if (rows[row].mute)
        rows[row].solo = false;
}

void Orchestration::ToggleSolo(std::size_t row)
{
    rows[row].solo = !rows[row].solo;
    if (!rows[row].solo)
        return;
    for (Row& other : rows)
        other.mute = !other.solo;
}

void Orchestration::PlayAll()
{
    for (Row& row : rows)
        row.mute = row.solo = false;
}

}  // namespace partora
