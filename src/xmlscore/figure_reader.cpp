#include "base/text.h"
#include "symbols/pausa.h"
#include "xmlscore/names.h"
#include "xmlscore/symbol_reader.h"
#include "xmlscore/symbolic_handler.h"

namespace partora::xml {
namespace {

using Figure = std::unique_ptr<Figura>;

void ReadUserSpacing(Element element, PerLayout<Spacing>& spacings)
{
    for (const auto& [slot, suffix] : kLayouts)
        spacings[slot].user = element.Int(std::string("SPACE") + suffix, -kWidestSpacing, kWidestSpacing);
}

FigureStatus ReadStatus(Element element)
{
    return ValueOf(kStatuses, element.Text("STATUS")).value_or(FigureStatus::Normal);
}

/// Any colour that a figure holds reads back as itself, -1 (none chosen) too.
void ReadColour(Element element, Figura& figure)
{
    if (!element.Text("COLOR").empty())
        figure.SetColor(static_cast<Color>(element.Int("COLOR", INT16_MIN, INT16_MAX)));
}

/// "SMALL" and "NORMAL" give the size; any other value leaves the size that the figure has.
void ReadSize(Element element, Figura& figure)
{
    if (const auto small = ValueOf(kSizes, element.Text("SIZE")))
        figure.SetSmall(*small);
}

/// What notes, chords and rests have in common; a chord takes no colour from the file, as its notes give their own.
void ReadAppearance(Element element, Figura& figure)
{
    figure.SetLink(element.Text("LINK"));
    figure.SetStatus(ReadStatus(element));
    if (figure.GetKind() != Kind::Accordo)
        ReadColour(element, figure);
}

void ReadHead(Element element, Nota& note)
{
    note.SetStaffStep(element.Int("HEIGHT"));
    note.SetHeadKind(HeadFromType(element.Text("HEAD")));
    if (IsAlphanumeric(note.GetHeadKind()))
        note.SetHeadCode(element.Text("HEAD_ALPHANUM"));
}

/// Only the direction is stored; the length comes from the rules when the measure is whole. The grace slash comes after
/// the size, and makes the note small whatever size the file gave it.
void ReadStem(Element element, Nota& note)
{
    if (const auto up = ValueOf(kSides, element.Text("STEM")))
        note.SetStemLength(*up ? 1 : -1);
    note.SetAcciaccatura(note.GetValue() == Kind::NCroma && element.IsTrue("ACCIACCATURA"));
}

/// The numbers of the groups and chords that hold a figure in its file, and the figure's own.
class FilePlace {
public:
    FilePlace(FigureAddress address) : m_address(address) {}

    /// Deeper than an address reaches, it names nothing.
    FilePlace Within(int number) const
    {
        FilePlace inner = *this;
        if (inner.m_depth < inner.m_address.figure.size())
            inner.m_address.figure[inner.m_depth] = number;
        ++inner.m_depth;
        return inner;
    }
    void Record(FileAddresses& addresses, Figura& figure) const
    {
        if (m_depth > 0 && m_depth <= m_address.figure.size())
            addresses.Add(m_address, figure);
    }

private:
    FigureAddress m_address;
    std::size_t m_depth = 0;
};

/// The notes of a chord, also those within one of its signs, as in a file that leaves out the end of the sign.
std::vector<Element> ChordNotes(Element chord)
{
    std::vector<Element> notes;
    for (const Element child : chord.ScoreChildren()) {
        if (child.Name() == "chordnote")
            notes.push_back(child);
        else if (IsSignElement(child.Name()))
            std::ranges::copy(ChordNotes(child), std::back_inserter(notes));
    }
    return notes;
}

class LayerReader {
public:
    LayerReader(Battuta& measure, Layer& layer, FileAddresses& addresses, FilePlace place, LayerNumbers& numbers)
        : m_measure(measure), m_layer(layer), m_addresses(addresses), m_place(place), m_numbers(numbers)
    {
    }

    void Read(const std::vector<Element>& elements)
    {
        for (const Element element : elements) {
            if (element.Name() == "userspacing")
                ReadUserSpacing(element, m_layer.Offsets());
            else if (element.Name() == "beam")
                ReadBeam(element);
            else
                AddCurrentFigure(ReadFigure(element, m_place));
        }
        for (const Handle<Indicazione>& sign : m_unplaced) {
            if (sign)
                sign->SetPlacement(Side::Automatic, *sign->GetOwner());
        }
    }

private:
    /// The figure keeps the number that the file gives it, unless the layer has given that number to another.
    void AddCurrentFigure(Figure figure)
    {
        if (!figure)
            return;
        const int from = m_layer.GetFigures().GetCount();
        m_numbers.Take(*figure);
        m_layer.AddFigura(std::move(figure));
        m_numbers.GiveBack(m_layer, from);
    }

    void ReadBeam(Element element)
    {
        const int id = element.Int("ID");
        auto group = std::make_unique<GruppoNote>();
        group->SetSeqNumber(id);
        group->SetStemDir(ValueOf(kGroupStems, element.Text("STEMS")).value_or(GroupStems::Up));
        group->SetStatus(ReadStatus(element));
        std::vector<Figure> members;
        CollectMembers(element, m_place.Within(id), members);
        // A beam takes the size of its notes, unless the file gives it one.
        const auto small = ValueOf(kSizes, element.Text("SIZE"));
        const int from = m_layer.GetFigures().GetCount();
        m_numbers.Take(*group);
        for (const Figure& member : members)
            m_numbers.Take(*member);
        GruppoNote* added = m_layer.AddGroup(std::move(group), std::move(members));
        m_numbers.GiveBack(m_layer, from);
        if (added && small)
            added->SetBeamSize(*small);
    }

    /// A beam within a beam adds its members to the outer one. Spacing between the figures of a beam belongs to no
    /// figure, and so is the layer's.
    void CollectMembers(Element beam, FilePlace place, std::vector<Figure>& members)
    {
        for (const Element element : beam.ScoreChildren()) {
            if (element.Name() == "beam")
                CollectMembers(element, place.Within(element.Int("ID")), members);
            else if (element.Name() == "userspacing")
                ReadUserSpacing(element, m_layer.Offsets());
            else if (Figure figure = ReadFigure(element, place))
                members.push_back(std::move(figure));
        }
    }

    /// `within` is the place of what holds it in the file.
    Figure ReadFigure(Element element, FilePlace within)
    {
        const int id = element.Int("ID");
        const FilePlace place = within.Within(id);
        Figure figure = MakeFigure(element, place);
        if (figure) {
            Complete(element, id, *figure);
            place.Record(m_addresses, *figure);
        }
        return figure;
    }

    void Complete(Element element, int id, Figura& figure, Figura* chord = nullptr)
    {
        figure.SetSeqNumber(id);
        if (figure.GetKind() != Kind::Accordo)
            figure.SetStaff(element.Int("STAFF", 0, m_measure.GetNumPentagrammi() - 1));
        ReadDetails(element, figure, chord);
    }

    /// What a sign holds, as in a file that leaves out the end of a sign, is the figure's as well.
    void ReadDetails(Element element, Figura& figure, Figura* chord)
    {
        for (const Element child : element.ScoreChildren()) {
            // A chord's note has no spacing of its own: the chord is spaced.
            if (child.Name() == "userspacing")
                ReadUserSpacing(child, (chord ? *chord : figure).Spacings());
            else
                ReadSign(child, figure, m_unplaced, chord);
            if (IsSignElement(child.Name()))
                ReadDetails(child, figure, chord);
        }
    }

    Figure MakeFigure(Element element, FilePlace place)
    {
        const std::string& name = element.Name();
        if (name == "note")
            return MakeNote(element);
        if (name == "chord")
            return MakeChord(element, place);
        if (name == "rest")
            return MakeRest(element);
        if (name == "repetition")
            return MakeRepeatSign(element);
        if (name == "anchorage")
            return std::make_unique<Spazio>(element.Int("SIZE"));
        if (name == "changekeysignature") {
            // Laid out at once, as though no key came before it; the layout of the measure then finds the one that
            // does.
            auto key = std::make_unique<ArmaturaChiave>(KeyFromType(element.Text("TYPE")));
            key->UpdateAlterazioni();
            return key;
        }
        const auto clef = name == "changeclef" ? ClefFromType(element.Text("TYPE")) : std::nullopt;
        return clef ? std::make_unique<Chiave>(*clef, element.Text("SIZE") != "NORMAL") : nullptr;
    }

    static Figure MakeNote(Element element)
    {
        const auto value = element.Choice("DURATION", kNoteValues);
        if (!value)
            return nullptr;
        auto note = std::make_unique<Nota>(*value);
        ReadHead(element, *note);
        ReadSize(element, *note);
        ReadStem(element, *note);
        ReadAppearance(element, *note);
        return note;
    }

    /// The chord is recorded at its place before its notes, which the same numbers with a 0 would name.
    Figure MakeChord(Element element, FilePlace place)
    {
        const auto value = ValueOf(kNoteValues, element.Text("DURATION"));
        if (!value) {
            // Each of its notes asks for the chord's value, and each is told.
            for (std::size_t count = ChordNotes(element).size(); count > 0; --count)
                XMLSymbolicHandler::ReportNotImplemented("chordnote", "DURATION", element.Text("DURATION"));
            return nullptr;
        }
        auto chord = std::make_unique<Accordo>(*value);
        ReadSize(element, *chord);
        ReadStem(element, *chord);
        ReadAppearance(element, *chord);
        chord->SetFingeringSide(element.Text("FINGERING") != "DOWN");
        std::vector<std::pair<FilePlace, Figura*>> notes;
        for (const Element child : ChordNotes(element)) {
            const int id = child.Int("ID");
            auto note = std::make_unique<Nota>(*value);
            note->SetAcciaccatura(chord->IsAcciaccatura());
            ReadHead(child, *note);
            Complete(child, id, *note, chord.get());
            Nota* added = chord->AddNota(std::move(note));
            if (!added)
                continue;
            ReadColour(child, *added);
            notes.emplace_back(place.Within(id), added);
        }
        if (chord->GetMembers().IsEmpty())
            return nullptr;
        place.Record(m_addresses, *chord);
        for (const auto& [notePlace, note] : notes)
            notePlace.Record(m_addresses, *note);
        return chord;
    }

    Figure MakeRest(Element element)
    {
        const auto value = element.Choice("DURATION", kRestValues);
        if (!value)
            return nullptr;
        if (value == Kind::PGenerica)
            SetCount(Kind::NumPausa, std::to_string(element.Int("MEASURES")));
        auto rest = std::make_unique<Pausa>(*value);
        rest->SetStaffStep(element.Int("HEIGHT"));
        ReadSize(element, *rest);
        ReadAppearance(element, *rest);
        return rest;
    }

    Figure MakeRepeatSign(Element element)
    {
        const auto kind = element.Choice("TYPE", kRepeatSigns);
        const bool counted = kind == Kind::RipBattuta && element.Int("MEASURES") != 0;
        if (counted) {
            auto count = std::make_unique<Riferimento>(Kind::TNumerico, std::to_string(element.Int("MEASURES")));
            count->SetFont(FontSlot::Music);
            m_measure.SetSign(MeasureSlot::RepeatCount, std::move(count));
        }
        return kind ? std::make_unique<Ripetizione>(*kind) : nullptr;
    }

    void SetCount(Kind kind, const std::string& text)
    {
        m_measure.SetSign(MeasureSlot::Count, std::make_unique<Riferimento>(kind, text));
    }

    Battuta& m_measure;
    Layer& m_layer;
    FileAddresses& m_addresses;
    FilePlace m_place;
    LayerNumbers& m_numbers;
    UnplacedSigns m_unplaced;
};

}  // namespace

HeadKind HeadFromType(const std::string& type)
{
    return static_cast<HeadKind>(IndexOfName(kHeads, type).value_or(0));
}

std::optional<Kind> AccidentalFromType(const std::string& type)
{
    return ValueOf(kAccidentals, type);
}

void FileAddresses::Add(const FigureAddress& address, Figura& figure)
{
    if (m_wanted)
        m_figures.try_emplace(KeyOf(address), &figure);
}

Figura* FileAddresses::Find(const FigureAddress& address) const
{
    const auto found = m_figures.find(KeyOf(address));
    return found == m_figures.end() ? nullptr : found->second;
}

std::array<int, 5> FileAddresses::KeyOf(const FigureAddress& address)
{
    // As a measure looks a figure up: a layer that no measure has is its first, and numbers are compared as 16 bits.
    const int layer = address.layer >= 1 && address.layer <= kMostLayers ? address.layer : 1;
    const auto number = [&](std::size_t depth) {
        return static_cast<int>(static_cast<std::int16_t>(address.figure[depth]));
    };
    return {address.measure, layer, number(0), number(1), number(2)};
}

std::size_t FileAddresses::Hash::operator()(const std::array<int, 5>& key) const
{
    std::size_t hash = 0;
    for (const int number : key)
        hash = hash * 1'000'003 + static_cast<unsigned>(number);
    return hash;
}

void LayerNumbers::Take(Figura& figure)
{
    // The layer's own numbering then never goes past the numbers that a figure can hold.
    constexpr int kMostFigures = INT16_MAX - 1;
    m_used = true;
    figure.ForSelfAndMembers([&](Figura& one) {
        if (++m_count > kMostFigures)
            throw XmlStop{"a layer holds more figures than it can number"};
        m_fileNumbers[&one] = one.GetSeqNumber();
        one.SetSeqNumber(0);
    });
}

/// As the layer numbers a figure that it takes: one whose number is none or given already gets the next free number,
/// and once those run out the lowest number that is free again.
void LayerNumbers::GiveBack(Layer& layer, int from)
{
    for (int index = from; index < layer.GetFigures().GetCount(); ++index) {
        Figura& added = *layer.GetFigures().GetAt(index);
        std::vector<Figura*> unnumbered;
        int highest = 0;
        added.ForSelfAndMembers([&](Figura& one) {
            if (const auto kept = m_fileNumbers.find(&one); kept != m_fileNumbers.end()) {
                one.SetSeqNumber(kept->second);
                m_fileNumbers.erase(kept);
            }
            const int number = one.GetSeqNumber();
            if (number <= 0 || (number < m_next && m_taken.contains(number)))
                unnumbered.push_back(&one);
            highest = std::max(highest, number);
        });
        m_next = std::max(m_next, highest + 1);
        int reused = 0;
        for (Figura* one : unnumbered) {
            while (m_next > INT16_MAX && m_taken.contains(++reused)) {
            }
            one->SetSeqNumber(m_next > INT16_MAX ? reused : m_next++);
        }
        added.ForSelfAndMembers([&](const Figura& one) { m_taken.insert(one.GetSeqNumber()); });
    }
}

void LayerNumbers::Finish(Battuta& measure, int index) const
{
    if (m_used)
        measure.GetLayer(index).SetNextNum(m_next);
}

void ReadIntoLayer(const std::vector<Element>& elements, Battuta& measure, int measureId, int layer,
                   FileAddresses& addresses, MeasureNumbers& numbers)
{
    LayerReader(measure, measure.GetLayer(layer - 1), addresses, FilePlace({measureId, layer, {}}), numbers[layer - 1])
        .Read(elements);
}

}  // namespace partora::xml
