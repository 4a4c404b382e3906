/// Operations on whole parts and on ranges of measures of the open score.
#pragma once

#include "core/score/score_services.h"

namespace partora {

/// In a part view each of these four acts on that part alone.
void Justify(const MeasureRange& range, JustificationType type, double value);
void TransposeRange(const MeasureRange& range, const Transposition& how);
/// Beams the measures by their time signature, or takes their beams away.
void AutoBeam(const MeasureRange& range, bool beam);
void AutoStems(const MeasureRange& range);

/// These tell the package, so that its items follow the parts.
Spartito& AddPart(int index, int staves, const std::string& name);
void DeletePart(const Spartito& part);
/// A new part from the clipboard; null when that cannot be read without a fault. A part that the file completed
/// before its fault goes in all the same.
Spartito* PastePart(int index);
/// To just below `above`.
void MovePart(Spartito& part, const Spartito& above);
/// Even the last part shown: the full score then shows nothing until the parts are shown again.
void HidePart(Spartito& part);
void ShowAllParts();
/// One-staff parts become the staves of a new last part.
bool JoinParts(const std::vector<Spartito*>& parts);
bool CanMerge(const Spartito& first, const Spartito& second);
/// A new last part gets copies of the voices of both.
bool MergeParts(const Spartito& first, const Spartito& second);
/// The layers that the user chooses move to a new last part.
bool SplitPartByLayer(Spartito& part);
/// Each staff becomes a part.
bool DisjoinStaves(Spartito& part);

}  // namespace partora
