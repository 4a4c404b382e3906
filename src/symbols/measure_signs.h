/// The signs that belong to a measure as a whole.
#pragma once

#include "core/graphics/text.h"
#include "symbols/nota.h"

namespace partora {

/// A segno, a coda, a rehearsal letter, a jump text, or the count over a measure.
class Riferimento : public Text {
public:
    /// A count of measures that is no number, or too large a one, stays blank.
    /// A count of measures that is no number, or too large a one, stays blank. A coda or a segno is a character of
    /// the music font, and as tall as that font, as any text is as tall as its own.
    explicit Riferimento(Kind kind, std::string_view text = {});

private:
    GPoint GetPenOffset() const override;
};

using Coda = OfKind<Riferimento, Kind::Coda>;
using Segno = OfKind<Riferimento, Kind::Segno>;
/// The creator gives it its letter.
using Lettera = OfKind<Riferimento, Kind::Lettera>;
using TSalto = OfKind<Riferimento, Kind::TSalto>;
/// The words of a tempo mark.
using TMovimento = OfKind<Riferimento, Kind::TMovimento>;
/// A large number that is shown and never written.
using NumGrande = OfKind<Riferimento, Kind::TNumerico>;
using NumPausa = OfKind<Riferimento, Kind::NumPausa>;
using NumUguale = OfKind<Riferimento, Kind::NumUguale>;

/// The number of a measure, shown above the first measure of each line but the first.
class NumBattuta : public TNumerico {
public:
    explicit NumBattuta(MeasurePosition number) : TNumerico(FontSlot::Text, Kind::NumBattuta) { SetNumber(number); }
};

/// One bar for each beat that the conductor gives.
class Scansione : public DrawObject {
public:
    explicit Scansione(int beats) : DrawObject(Kind::Scansione), m_beats(std::clamp(beats, 0, 99)) {}

    int GetBeats() const { return m_beats; }
    Extents GetExtents() const override;
    void Draw() override;

private:
    int m_beats;
};

struct Metronomo {
    Kind beat = Kind::NSemiminima;
    bool dotted = false;
    int perMinute = 60;

    bool IsValid() const { return IsBetween(beat, Kind::NBreve, Kind::NFusa) && perMinute > 0; }
    /// In whole notes.
    float GetBeatDuration() const { return GetNoteDuration(beat) * (dotted ? 1.5F : 1); }
    float GetWholeMillis() const { return 60'000 / GetBeatDuration() / static_cast<float>(perMinute); }
};

/// A tempo mark: a text, and a metronome mark or none.
class Movimento : public DrawObject {
public:
    Movimento(std::string text, std::optional<Metronomo> metronome);

    const std::string& GetText() const { return m_text; }
    const std::optional<Metronomo>& GetMetronomo() const { return m_metronome; }
    /// A metronome mark that is not valid counts as none.
    void SetMovimento(std::string text, std::optional<Metronomo> metronome);
    /// 0 without a metronome mark.
    float GetWholeMillis() const { return m_metronome ? m_metronome->GetWholeMillis() : 0; }

    /// The form that the metronome dialog edits: "Allegro*30120" is the text, the beat, its dot and the number.
    std::string ToDialogText() const;
    /// Without a whole tail after the last "*", only the text changes.
    void SetDialogText(std::string_view text);

    /// Its text, and the opening parenthesis of a metronome mark: "Allegro (".
    std::string GetLead() const;
    /// The small note of its metronome mark, laid out after the lead; none without a mark.
    std::unique_ptr<Nota> MakeBeat() const;
    /// Where the pieces of the metronome mark that follow its note are drawn: "=", a gap and the number, and ")".
    struct TailPens {
        GPoint equals;
        GPoint number;
        GPoint close;
    };
    /// Each piece stands a small gap after the one before, and ")" closes the number.
    TailPens GetTailPens(const Nota& beat) const;
    std::string GetNumber() const;

    Extents GetExtents() const override;
    void Draw() override;
    bool Inspect() override;

private:
    std::string m_text;
    std::optional<Metronomo> m_metronome;
};

}  // namespace partora
