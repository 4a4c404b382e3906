/// Which command gives a note which sign, for the signs that need no more than their kind.
#pragma once

#include "core/command_id.h"
#include "core/kind.h"

namespace partora {

struct SignCommand {
    Cmd command;
    Kind kind;
    int variant = 0;  ///< 1 for a double mordent and a wavy glissando
};

inline constexpr SignCommand kSignCommands[] = {
    {Cmd::Glissando, Kind::Glissato},
    {Cmd::WavyGlissando, Kind::Glissato, 1},
    {Cmd::UpperTurn, Kind::GSuperiore},
    {Cmd::SlashedTurn, Kind::GSlash},
    {Cmd::UpwardTurn, Kind::GUp},
    {Cmd::LowerTurn, Kind::GInferiore},
    {Cmd::UpperMordent, Kind::MSuperiore},
    {Cmd::DoubleUpperMordent, Kind::MSuperiore, 1},
    {Cmd::LowerMordent, Kind::MInferiore},
    {Cmd::DoubleLowerMordent, Kind::MInferiore, 1},
    {Cmd::Tenuto, Kind::Tenuto},
    {Cmd::PuntoAllung, Kind::PuntoAllung},
    {Cmd::Sforzato, Kind::Sforzato},
    {Cmd::Accento, Kind::Accento},
    {Cmd::Martellato, Kind::Martellato},
    {Cmd::MartDolce, Kind::MartDolce},
    {Cmd::Staccato, Kind::Staccato},
    {Cmd::MuteOffBrass, Kind::ViaSordBrass},
    {Cmd::MuteOffStrings, Kind::ViaSordStrings},
    {Cmd::MuteOffText, Kind::ViaSordText},
    {Cmd::MuteOnBrass, Kind::ConSordBrass},
    {Cmd::MuteOnStrings, Kind::ConSordStrings},
    {Cmd::MuteOnText, Kind::ConSordText},
    {Cmd::HarmonicStrings, Kind::ArmoniciStrings},
    {Cmd::HarmonicBrass, Kind::ArmoniciBrass},
    {Cmd::Arco, Kind::Arco},
    {Cmd::Pizzicato, Kind::Pizzicato},
    {Cmd::BowTip, Kind::Punta},
    {Cmd::BowFrog, Kind::Tallone},
    {Cmd::Fingerboard, Kind::Tastiera},
    {Cmd::Bridge, Kind::Ponticello},
    {Cmd::UpBow, Kind::ArcoSu},
    {Cmd::DownBow, Kind::ArcoGiu},
};

/// 241 to 254: the commands that give a note an ornament (246 and 250 give none).
constexpr bool IsOrnamentCommand(Cmd id)
{
    return IsBetween(id, Cmd::Tremolo, Cmd::UpperTurn) || IsBetween(id, Cmd::SlashedTurn, Cmd::LowerTurn) ||
           IsBetween(id, Cmd::UpperMordent, Cmd::DoubleLowerMordent);
}

}  // namespace partora
