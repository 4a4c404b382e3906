/// How a menu item, key or palette button becomes an edit command: it prompts for a click and leaves the command
/// pending in the score. All of this acts in the current view.
#pragma once

#include "editor/commands/input_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace partora {

/// What the user is to click, and how.
struct Target {
    SelectionType selection;
    SelObjType level;
};

constexpr Target kAnySymbol{SelectionType::Symbol, SelObjType::Symbol};
constexpr Target kPart{SelectionType::Symbol, SelObjType::Part};
constexpr Target kMeasure{SelectionType::Symbol, SelObjType::Measure};
constexpr Target kMeasureColumn{SelectionType::Symbol, SelObjType::MeasureByX};
constexpr Target kFigure{SelectionType::Symbol, SelObjType::Figure};
constexpr Target kNoteOrChord{SelectionType::Symbol, SelObjType::NoteOrChord};
constexpr Target kSingleNote{SelectionType::Symbol, SelObjType::SingleNote};
constexpr Target kBeamedGroup{SelectionType::Symbol, SelObjType::Group};
constexpr Target kStaffPosition{SelectionType::Insertion, SelObjType::Measure};
constexpr Target kTimePosition{SelectionType::Insertion, SelObjType::MeasureByX};
constexpr Target kTwoFigures{SelectionType::TwoClicks, SelObjType::Figure};
constexpr Target kTwoParts{SelectionType::TwoClicks, SelObjType::Part};
constexpr Target kArea{SelectionType::Rectangle, SelObjType::Symbol};

/// Which views take the command. `FullScore` is the current one, and refuses when that shows a single part.
enum class Reach { AllViews, CurrentView, FullScore };

struct Argument {
    int slot;
    int value;
};

/// Most commands take the pointer marker off, or show it while a note waits to be placed; switching a link display
/// off leaves it as it is.
enum class AfterSending { SwitchMarker, KeepMarker };

/// Calling it arms the command, with the input state in the arguments that carry it.
struct Tool {
    std::string prompt;  ///< An empty one keeps what is shown.
    Cmd command;
    Target target;
    Reach reach = Reach::AllViews;
    std::vector<Argument> arguments;
    /// None leaves the score the text of the command that it had pending; an empty one replaces it.
    std::optional<std::string> text;
    AfterSending after = AfterSending::SwitchMarker;

    void operator()() const;
};

/// Carries out a command that needs no click, with the pointer marker off.
void RunImmediate(Cmd command, const std::vector<Argument>& arguments = {},
                  const std::optional<std::string>& text = std::nullopt);
/// The same, leaving the pointer marker as it is.
void SendImmediate(Cmd command, const std::vector<Argument>& arguments = {},
                   const std::optional<std::string>& text = std::nullopt);

/// Tells the user and answers false when the current view shows a single part.
bool RequireFullScore();
int NotAvailableOnLectern();
int NotAvailableInVersion();

/// Asks for at most `length` characters into `buffer`. False when the user cancels, answers nothing or types
/// anything but digits; `out` then holds the number that the digits before the first other character make.
bool AskNumber(const std::string& message, std::string& buffer, std::size_t length, const std::string& caption,
               std::uint16_t& out);

namespace KeboMenu {

/// In the tool bar of the current frame.
void ShowPrompt(const std::string& text);

/// Each steps one value of the input state, which takes effect on the pending commands at once.
int NextLayer();
int CycleChordMode();
int CycleStemMode();
void CycleHeadKind();
void CycleLineStyle();

}  // namespace KeboMenu
}  // namespace partora
