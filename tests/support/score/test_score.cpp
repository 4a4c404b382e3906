/*
 * Builds scores from a short text notation by way of the editor's own commands, and turns scores
 * back into text that tests can compare. Write splits the music into tokens and makes room for
 * them, WriteFigure turns each token into commands, and Insert and Apply fill in the paths before
 * the editor carries them out. The note value last written stays in the TestScore, so it passes
 * from token to token and from one Write to the next.
 */
#include "support/score/test_score.h"

#include "base/text.h"
#include "core/score/score_operations.h"

#include <bit>

#include <gtest/gtest.h>

namespace partora {
namespace {

constexpr int kAutomatic = static_cast<int>(Side::Automatic);

// Counts diatonic steps from the bottom line of the staff, then shifts them by the clef's offset
// against the treble clef. C4 is 4 * 7 + 0 = 28, and the bottom treble line, E4, is 30, so C4 lies
// at -2 in the treble. The first character must be a capital letter from A to G and the last a
// single octave digit; an accidental between them is ignored here.
int GetStep(std::string_view pitch, Kind clef)
{
    constexpr std::string_view kLetters = "CDEFGAB";
    constexpr int kBottomLineOfTreble = 4 * 7 + 2;
    const int diatonic = (pitch.back() - '0') * 7 + static_cast<int>(kLetters.find(pitch.front()));
    return diatonic - kBottomLineOfTreble + GetClefInfo(Kind::CViolino).offset - GetClefInfo(clef).offset;
}

void Describe(const Figura& figure, std::string& text)
{
    // The stem is read only from notes outside a container; the kind is checked first because the
    // static_cast checks nothing.
    const int stem = figure.IsNota() && !figure.GetContainer() ? static_cast<const Nota&>(figure).GetStemLength() : 0;
    text += Format(" %d@%d.%d%s%s", ToInt(figure.GetKind()), figure.GetStaff(),
                   figure.GetMembers().IsEmpty() ? figure.GetStaffStep() : 0,
                   stem > 0   ? "u"
                   : stem < 0 ? "d"
                              : "",
                   figure.IsSmall() ? "s" : "");
    for (const Indicazione& sign : figure.GetSigns())
        text += Format("+%d", ToInt(sign.GetKind()));
    // A spanner shows its kind as positive at the figure where it starts and negative elsewhere:
    // kind 7 gives "~7" and "~-7". Sorting makes the text independent of the order in which
    // spanners were attached; signs are not sorted, so their order does count.
    std::vector<int> ends;
    for (const IntEsteso* spanner : figure.GetSpanners())
        ends.push_back(spanner->GetStartFigure() == &figure ? ToInt(spanner->GetKind()) : -ToInt(spanner->GetKind()));
    std::ranges::sort(ends);
    for (const int end : ends)
        text += Format("~%d", end);
    if (figure.GetMembers().IsEmpty())
        return;
    text += " [";
    for (const Figura& member : figure.GetMembers())
        Describe(member, text);
    text += " ]";
}

void Describe(const Battuta& measure, std::string& text)
{
    for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff) {
        const StaffContext context = measure.GetIntestazione(staff).GetContext();
        text += Format("(%d %d %s)", ToInt(context.clef), context.key, context.meter.ToText().c_str());
    }
    // The loop includes RepeatCount, so it must remain the last slot for every sign to be
    // described.
    for (int slot = 0; slot <= static_cast<int>(MeasureSlot::RepeatCount); ++slot) {
        if (const DrawObject* sign = measure.GetSign(static_cast<MeasureSlot>(slot)))
            text += Format("+%d", ToInt(sign->GetKind()));
    }
    for (const Layer& layer : measure.GetLayers()) {
        // An empty layer leaves no trace, so a score that merely has more empty layers still
        // compares equal.
        text += layer.IsEmpty() ? "" : Format(" L%d:", layer.GetIndex());
        for (const Figura& figure : layer.GetFigures())
            Describe(figure, text);
    }
    text += Format(" |%d\n", ToInt(measure.GetBarra().GetKind()));
}

}  // namespace

EditCommand MakeCommand(Cmd id, CommandArgs args, std::string text)
{
    EditCommand command{.CommandId = id, .Text = std::move(text)};
    // The first range that holds the id decides the defaults. They are set before the caller's
    // arguments, which can therefore override them.
    if (IsBetween(id, Cmd::Slur, Cmd::PedalLine)) {
        command.ArgV[kArgSpannerSide] = kAutomatic;
    } else if (IsBetween(id, Cmd::FirstNote, Cmd::RepeatHalfMeasure)) {
        command.ArgV[kArgLayer] = 1;
        command.ArgV[kArgStemMode] = id == Cmd::Space ? 0 : kAutomatic;
    } else if (id >= Cmd::OneDot) {
        command.ArgV[kArgSide] = kAutomatic;
    }
    for (const auto& [index, value] : args)
        command.ArgV[index] = static_cast<std::int16_t>(value);
    return command;
}

std::string Describe(const ScoreContent& score)
{
    // Brackets are told apart by their number alone, not by the parts they join.
    std::string text = Format("%d brackets\n", static_cast<int>(std::ranges::distance(score.brackets)));
    for (const Spartito& part : score.parts) {
        text += "part " + part.GetNome() + ": " + part.GetLyrics().GetTokenText();
        for (const Sillaba& syllable : part.GetLyrics().GetSyllables()) {
            // Only a bound syllable has figures at its start and end to follow. It is written as
            // measure and sequence number at both ends, so " 1.2-1.3" runs from number 2 to number
            // 3 in measure 1.
            if (syllable.IsBound())
                text += Format(" %d.%d-%d.%d", syllable.start->GetBattuta()->Position(), syllable.start->GetSeqNumber(),
                               syllable.end->GetBattuta()->Position(), syllable.end->GetSeqNumber());
        }
        text += '\n';
        for (const Battuta& measure : part.GetMeasures())
            Describe(measure, text);
    }
    return text;
}

TestScore::TestScore(int staves, const std::string& name)
{
    EXPECT_TRUE(m_errors.LoadErrFiles());
    // Makes a fatal error fail the test with the last recorded message; that message must have
    // been recorded before the handler runs.
    m_errors.SetFatalHandler([this](int) { ADD_FAILURE() << "A fatal error: " << prompts.messages.back(); });
    // The canvas and the area must be in place before the first redraw, which comes once the score
    // has its part.
    CurView().CurCanvas = &canvas;
    editor.SetArea({canvas.GetWidth(), canvas.GetHeight()});
    m_content.AddNewSpartito(0, staves, name);
    editor.Redraw();
}

Figura& TestScore::Figure(MeasurePosition position, int index, int layer, int place) const
{
    // An index past the end throws from at() instead of reading beyond the list.
    return *Measure(position, place).GetLayer(layer).GetNested().at(index);
}

Nota& TestScore::Note(MeasurePosition position, int index, int layer, int place) const
{
    // Throws std::bad_cast if the figure there is not a note.
    return dynamic_cast<Nota&>(Figure(position, index, layer, place));
}

Spartito& TestScore::AddPart(int staves, const std::string& name)
{
    // The qualified name reaches the free function; without it the call would resolve to this
    // member.
    return partora::AddPart(m_content.parts.GetCount(), staves, name);
}

void TestScore::EnsureMeasures(int count)
{
    // Shorter parts grow at their end and longer ones stay as they are, so parts that were equally
    // long remain so.
    for (Spartito& part : m_content.parts) {
        while (part.GetNumBattute() < count)
            part.GetMeasures().AddBattuta(part.GetNumBattute() + 1);
    }
}

void TestScore::Write(std::string_view music, Voice voice)
{
    MeasurePosition position = voice.from;
    for (const auto& token : Split(music, ' ')) {
        // A bar moves on by one measure, which is then created even if nothing follows, so "C4/1
        // |" leaves an empty second measure. A failed assertion in WriteFigure ends only that
        // token; the loop goes on with the next.
        position += token == "|";
        EnsureMeasures(position);
        if (!token.empty() && token != "|")
            WriteFigure(token, Measure(position, voice.place), voice);
    }
    editor.Redraw();
}

void TestScore::WriteFigure(std::string_view token, Battuta& measure, const Voice& voice)
{
    if (token.starts_with('K')) {
        const int key = std::stoi(std::string(token.substr(1)));
        ASSERT_NE(Insert(MakeCommand(Cmd::Space, {{kArgSpaceCode, static_cast<int>(Cmd::FirstKey + key)}}), measure,
                         voice, nullptr),
                  nullptr)
            << token;
        return;
    }
    // This is the breve rest, the same command that the code below reaches with value index 0.
    // Handling it here leaves the running value unchanged.
    if (token == "r*2") {
        ASSERT_NE(Insert(MakeCommand(Cmd::FirstRest + 1), measure, voice, nullptr), nullptr) << token;
        return;
    }
    // Dots are counted anywhere but cut from the end, so they must come last. For "G4/8." that
    // leaves "G4/8" and one dot; then bit_width(8) = 4 becomes the value index and "G4" the pitch.
    // A quarter gives 3 and a whole note 1, so values must be powers of two.
    const int dots = static_cast<int>(std::ranges::count(token, '.'));
    token.remove_suffix(dots);
    if (const std::size_t slash = token.find('/'); slash != token.npos) {
        m_valueIndex = std::bit_width(std::stoul(std::string(token.substr(slash + 1))));
        token = token.substr(0, slash);
    }

    Figura* figure = nullptr;
    for (const auto& pitch : Split(token, '+')) {
        // The clef is the one in force at the end of the measure, so a change of clef already
        // written there counts for the notes that follow.
        const int step = pitch == "r" ? 0 : GetStep(pitch, measure.BuildEndHeader(voice.staff).clef);
        // The step travels as a size and a flag: C4 in the treble, at -2, is sent as 2 and not
        // positive.
        const Cmd id = (pitch == "r" ? Cmd::FirstRest + 1 : Cmd::FirstNote) + m_valueIndex;
        Figura* added = Insert(MakeCommand(id, {{kArgStep, std::abs(step)}, {kArgStepIsPositive, step > 0}}), measure,
                               voice, figure);
        ASSERT_NE(added, nullptr) << token;
        // The accidental belongs to the single note just added, whereas the dots below go once to
        // the whole figure, after all its pitches.
        if (pitch.size() == 3)
            Apply(pitch[1] == '#' ? Cmd::Sharp : pitch[1] == 'b' ? Cmd::Flat : Cmd::Natural, *added);
        // The next pitch of the token joins this figure, so "C4+E4" makes a chord; the first pitch
        // finds none and starts a new figure.
        figure = measure.GetLayer(voice.layer).GetNested().back();
    }
    if (dots > 0)
        Apply(Cmd::OneDot + (dots - 1), *figure);
}

Figura* TestScore::Insert(EditCommand command, Battuta& measure, const Voice& voice, const Figura* into)
{
    // Taken before the command runs, so that the reference is the last figure already in the layer
    // and the new one follows it. An empty layer has no reference and is marked as a start
    // instead.
    const std::vector<Figura*> figures = measure.GetLayer(voice.layer).GetNested();
    command.Path1 = measure.GetPath();
    // The command counts layers from 1, the Voice from 0. Values that the caller put into these
    // arguments are overwritten.
    command.ArgV[kArgLayer] = voice.layer + 1;
    command.ArgV[kArgStaff] = voice.staff;
    command.ArgV[kArgInto] = into != nullptr;
    command.ArgV[kArgAtStart] = figures.empty();
    command.ArgV[kArgReference] = figures.empty() ? 0 : figures.back()->GetSeqNumber();
    // Path1 goes in as the path of the measure and is read again after the command to find the new
    // figure; a command not carried out gives null.
    return editor.DoNetSymCmd(command) ? measure.GetSpartito()->FindFigura(command.Path1, SelObjType::Symbol) : nullptr;
}

bool TestScore::Apply(EditCommand command, DrawObject& target)
{
    if (const auto* measure = dynamic_cast<Battuta*>(&target)) {
        // A measure's own path would replace the staff that the caller chose in the command, so
        // that staff is saved and put back.
        const std::int16_t staff = command.Path1.staffPosition;
        command.Path1 = measure->GetPath();
        command.Path1.staffPosition = staff;
    } else {
        command.Path1 = Partitura::Select(target).path;
    }
    return editor.DoNetSymCmd(command);
}

Nota& TestScore::WriteNote(std::string_view music, bool small)
{
    Write(music);
    // This is the first figure of measure 1 in the first layer of the first part, not necessarily
    // the one just written if the measure already held music.
    Nota& note = Note(1, 0);
    if (small) {
        EXPECT_TRUE(Apply(Cmd::MakeSmall, note)) << music;
    }
    editor.Redraw();
    return note;
}

bool TestScore::ApplyEach(std::initializer_list<Cmd> ids, DrawObject& target)
{
    for (const Cmd id : ids) {
        if (!Apply(id, target)) {
            ADD_FAILURE() << "command " << static_cast<int>(id) << " was not carried out";
            return false;
        }
    }
    return true;
}

bool TestScore::Join(EditCommand command, Figura& start, Figura& end)
{
    // Apply fills in only the first path, from the start figure, so the end has to be set
    // beforehand.
    command.Path2 = end.GetPath();
    return Apply(std::move(command), start);
}

bool TestScore::WriteSpanned(std::string_view music, std::initializer_list<Span> spans)
{
    Write(music);
    for (const Span& span : spans)
        if (!Join(span.id, Figure(1, span.first), Figure(1, span.last)))
            return false;
    editor.Redraw();
    return true;
}

bool TestScore::Click(EditCommand command, SelectionType type, SelObjType level, GPoint point)
{
    command.SelectionType = type;
    command.SelObjType = level;
    editor.SetCommand(std::move(command));
    // Sends one click only; a command that takes two needs another DoCommand from the caller.
    return editor.DoCommand(point);
}

void TestScore::Look(const std::string& name)
{
    editor.Redraw();
    if (const char* folder = std::getenv("PARTORA_PICTURES")) {
        EXPECT_TRUE(canvas.WritePng(Path(folder) / (name + ".png")));
    }
}

ClefAndKeyChange WriteChangesCarryingSigns(TestScore& score)
{
    score.Write("C5/2 C5");
    // A bass clef after the first half, then D major.
    for (const Cmd code : {Cmd::FirstClef + 3, Cmd::FirstKey + 2}) {
        // Each change is inserted after the figure named as its reference. The clef follows the
        // note at index 0 and takes index 1; the key then follows the clef and takes index 2,
        // which moves the second note to index 3.
        const Figura& after = score.Figure(1, code == Cmd::FirstKey + 2 ? 1 : 0);
        EXPECT_TRUE(score.Apply(
            MakeCommand(Cmd::Space, {{kArgReference, after.GetSeqNumber()}, {kArgSpaceCode, static_cast<int>(code)}}),
            score.Measure(1)));
    }
    const ClefAndKeyChange changes{score.Figure(1, 1), score.Figure(1, 2)};
    // Confirms that the indices really hold the two changes before signs are attached to them.
    EXPECT_EQ(changes.clef.GetKind(), Kind::CBasso);
    EXPECT_EQ(changes.key.GetKind(), Kind::ArmaturaChiave);
    for (Figura* figure : {&changes.clef, &changes.key}) {
        EXPECT_TRUE(score.Apply(Cmd::Breath, *figure));
        EXPECT_TRUE(score.Apply(Cmd::Glasses, *figure));
        EXPECT_TRUE(score.Apply(MakeCommand(Cmd::GenericText, {}, "dolce"), *figure));
        EXPECT_TRUE(score.Apply(MakeCommand(Cmd::Annotation, {}, "take a breath"), *figure));
    }
    return changes;
}

}  // namespace partora
