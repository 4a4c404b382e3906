/// An open score with one window, for tests: built by edit commands and drawn with the shipped fonts and rules.
#pragma once

#include "core/error_manager.h"
#include "core/graphics/canvas.h"
#include "core/score/partitura.h"
#include "support/recorded_prompts.h"
#include "symbols/editing_options.h"
#include "textformat/ruska/ruska.h"

#include <initializer_list>

namespace partora {

/// Pairs of an argument's index and its value.
using CommandArgs = std::initializer_list<std::pair<int, int>>;

/// With stems and sides left to the formatting rules.
EditCommand MakeCommand(Cmd id, CommandArgs args = {}, std::string text = {});

/// All that a file would have to keep of the music, one line a measure. Equal scores give equal texts.
std::string Describe(const ScoreContent& score);

class TestScore {
    ViewGuard m_view{ViewState{}};
    ErrorManager m_errors;
    ScoreContent m_content;
    ScoreSession m_session;
    EditingOptions m_options;
    Provide<ErrorManager> m_providedErrors{m_errors};
    Provide<ScoreContent> m_providedContent{m_content};
    Provide<ScoreSession> m_providedSession{m_session};
    Provide<EditingOptions> m_providedOptions{m_options};

public:
    RecordedPrompts prompts;
    InstalledRules rules;
    Canvas canvas{1006, 706};
    Partitura editor;

    /// One part of one empty measure.
    explicit TestScore(int staves = 1, const std::string& name = {});

    /// Places and positions count from 1, layers and figures from 0. Beamed groups count by their members.
    Spartito& Part(int place = 1) const { return *m_content.parts.GetAt(place - 1); }
    Battuta& Measure(MeasurePosition position, int place = 1) const { return *Part(place).GetMeasures().At(position); }
    Figura& Figure(MeasurePosition position, int index, int layer = 0, int place = 1) const;
    Nota& Note(MeasurePosition position, int index, int layer = 0, int place = 1) const;

    struct Voice {
        int place = 1;
        int layer = 0;
        int staff = 0;
        MeasurePosition from = 1;
    };
    /// Appends music such as "C4/4 F#4/8. G4/16 C4+E4+G4/2 | r/1". A value holds until the next; "#", "b" and "n"
    /// write an accidental, "K2" is a key signature of code 2 and "r*2" a rest of two measures. All parts get the
    /// measures that it needs.
    void Write(std::string_view music, Voice voice);
    void Write(std::string_view music) { Write(music, {}); }
    /// Writes a measure whose first figure is a note, makes that note small if asked, redraws, and answers the note.
    Nota& WriteNote(std::string_view music, bool small);
    Spartito& AddPart(int staves = 1, const std::string& name = {});
    void EnsureMeasures(int count);

    /// Each answers whether the command was carried out.
    bool Apply(EditCommand command, DrawObject& target);
    bool Apply(Cmd id, DrawObject& target) { return Apply(MakeCommand(id), target); }
    /// Gives the commands one after another; a command that is not carried out fails the test, and the rest are not
    /// given.
    bool ApplyEach(std::initializer_list<Cmd> ids, DrawObject& target);
    bool Join(EditCommand command, Figura& start, Figura& end);
    bool Join(Cmd id, Figura& start, Figura& end) { return Join(MakeCommand(id), start, end); }
    bool Click(EditCommand command, SelectionType type, SelObjType level, GPoint point);

    /// A spanner from one figure of the first measure to another, both counted from 0.
    struct Span {
        Cmd id;
        int first;
        int last;
    };
    /// Writes one measure of music, joins its figures by each span in turn and redraws. False, with nothing more
    /// joined, at the first span not carried out.
    bool WriteSpanned(std::string_view music, std::initializer_list<Span> spans);

    bool IsInked(GPoint point) const { return canvas.GetPixel(point.x, canvas.FlipY(point.y)) != 0xFFFFFF; }
    /// Redraws, and saves the page as a picture if $PARTORA_PICTURES names a folder.
    void Look(const std::string& name);

private:
    void WriteFigure(std::string_view token, Battuta& measure, const Voice& voice);
    Figura* Insert(EditCommand command, Battuta& measure, const Voice& voice, const Figura* into);

    int m_valueIndex = 3;  ///< from the breve
};

/// A change of clef and one of key within a measure.
struct ClefAndKeyChange {
    Figura& clef;
    Figura& key;
};

/// Two half notes with a bass clef after the first, then D major; each change carries a breath mark, glasses, the
/// text "dolce" and the annotation "take a breath".
ClefAndKeyChange WriteChangesCarryingSigns(TestScore& score);

}  // namespace partora
