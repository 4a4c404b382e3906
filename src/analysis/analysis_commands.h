/// The commands of the Analysis menu. Each analyses the open score as it is at that moment.
#pragma once

#include "analysis/analysis_window.h"

namespace partora::analysis {

/// `SearchText` and `AddEmptyPart` have no menu item.
enum class AnalysisCommand {
    SearchText = 1000,
    ExportTNF = 1001,
    SearchMelody = 1011,
    SearchRhythm = 1012,
    SearchHarmonicPattern = 1013,
    Reduction = 1021,
    FiguredBass = 1031,
    Tonalities = 1032,
    Motives = 1033,
    ParticularMotives = 1034,
    HarmonyRulesMenu = 1040,
    NewHarmonyRules = 1041,
    LoadHarmonyRules = 1042,
    SaveHarmonyRules = 1043,
    SaveHarmonyRulesAs = 1044,
    SetDefaultHarmonyRules = 1045,
    DatabaseMenu = 1050,
    DatabaseMelody = 1051,
    DatabaseRhythm = 1052,
    DatabaseGeneral = 1053,
    DatabaseParticular = 1054,
    RewritingRulesMenu = 1070,
    NewRewritingRules = 1071,
    LoadRewritingRules = 1072,
    SaveRewritingRules = 1073,
    SaveRewritingRulesAs = 1074,
    ApplyRewritingRules = 1075,
    EnharmonicSpelling = 1081,
    AddEmptyPart = 1100,
};

void OnAnalysisCommand(AnalysisCommand command, AnalysisWindow& window);

}  // namespace partora::analysis
