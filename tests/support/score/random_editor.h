/// A user who clicks at random: arms any command, and aims it at some figure of the page or beside one.
#pragma once

#include "support/score/test_score.h"

#include <random>

namespace partora {

class RandomEditor {
public:
    RandomEditor(Partitura& editor, unsigned seed) : m_editor(editor), m_random(seed) {}

    /// One command in the current view; answers whether it was carried out.
    bool Step();

private:
    int Pick(int first, int last) { return std::uniform_int_distribution(first, last)(m_random); }
    Cmd Pick(Cmd first, Cmd last) { return first + Pick(0, last - first); }
    GPoint PickPoint(bool onFigure);
    bool Click(EditCommand command, SelectionType type, SelObjType level);

    bool InsertFigure();
    bool AttachSign();
    bool DrawSpanner();
    bool Beam();
    /// Writes new words under a part, as the lyric editor does, or deletes them.
    bool Sing();
    bool ChangeMeasure();
    bool ChangePart();

    Partitura& m_editor;
    std::mt19937 m_random;
};

}  // namespace partora
