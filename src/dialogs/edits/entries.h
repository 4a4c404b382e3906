/// The checks on what is typed into the dialogs. Each answers what to tell the user, or nothing when all is well.
#pragma once

#include "base/prompts.h"
#include "base/text.h"

#include <variant>

namespace partora {

struct Complaint {
    std::string text;
    std::string caption = "Message";
    Icon icon = Icon::Warning;
};

using Verdict = std::optional<Complaint>;

/// Shows the complaint, if there is one. True when there is none.
bool Passes(const Verdict& verdict);

/// An optional sign and digits. The empty text counts as a number, which is 0.
inline bool IsNumber(std::string_view text)
{
    return AllDigits(text.substr(text.starts_with('-') || text.starts_with('+') ? 1 : 0));
}

/// Without an end, the start alone is meant.
Verdict CheckMeasureRange(std::string_view start, std::optional<std::string> end, int measures);
/// One measure, or two joined by "-"; 0 or nothing means all.
Verdict CheckMeasureText(std::string_view text, int measures);
Verdict CheckSequenceRange(std::string_view from, std::string_view to, int measures);
Verdict CheckPageRange(std::string_view from, std::string_view to);
Verdict CheckImageBox(std::string_view width, std::string_view height, bool fileExists);
Verdict CheckTupletNumber(std::string_view number);
Verdict CheckMetronome(std::string_view movement, bool hasNoteValue);

/// The text that the time-signature command takes, from the signature as shown and, if given, as counted.
std::variant<std::string, Complaint> ComposeTimeSignature(std::string_view shown,
                                                          const std::optional<std::string>& internal);

}  // namespace partora
