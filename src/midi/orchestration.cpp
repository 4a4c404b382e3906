#include "midi/orchestration.h"

namespace partora {

void Orchestration::ToggleMute(std::size_t row)
{
    Row& toggled = rows[row];
    toggled.mute = !toggled.mute;
    if (toggled.mute)
        toggled.solo = false;
    toggled.status = toggled.mute ? Status::Mute : Status::Play;
}

void Orchestration::ToggleSolo(std::size_t row)
{
    Row& toggled = rows[row];
    toggled.solo = !toggled.solo;
    if (!toggled.solo) {
        toggled.status = Status::Play;
        return;
    }
    toggled.mute = false;
    for (Row& other : rows) {
        if (!other.solo) {
            other.mute = true;
            other.status = Status::Mute;
        }
    }
    toggled.status = Status::Solo;
}

void Orchestration::PlayAll()
{
    for (Row& row : rows) {
        row.mute = row.solo = false;
        row.status = Status::Play;
    }
}

}  // namespace partora
