/// The dialogs of the words in a score: tempo marks, and the texts attached to figures.
#pragma once

#include "base/ui/dialog.h"
#include "core/graphics/draw_object.h"

#include <wx/font.h>

#include <optional>

namespace partora {

struct MetronomeEntry {
    std::string text;  ///< Such as "Allegro*30120"; empty for a new mark.
    Displacement offset;
};

/// Offsets of a mark from its place, shown with two decimals; a field left empty reads as 0.
class OffsetFields {
public:
    OffsetFields() = default;
    /// A new mark has no place yet to show.
    OffsetFields(Form row, Displacement offset, bool shown = true, const Caption& dxLabel = "dx",
                 const Caption& dyLabel = "dy");

    Displacement Get() const { return {HeldOffset(LeadingReal(m_dx.Get())), HeldOffset(LeadingReal(m_dy.Get()))}; }

private:
    TextField m_dx;
    TextField m_dy;
};

/// A tempo word, a beat value with an optional dot, and a number of beats a minute.
class DMetronome : public Dialog {
public:
    explicit DMetronome(const MetronomeEntry& initial);

    MetronomeEntry GetEntry() const;

private:
    /// A mark that is words alone may stay so.
    bool IsWordsAlone() const;

    std::string m_initial;
    TextField m_movement;
    ListField m_beat;
    CheckField m_dotted;
    TextField m_perMinute;
    OffsetFields m_offset;
};

std::optional<MetronomeEntry> RunMetronomeDlg(const MetronomeEntry& initial);

struct GenericTextEntry {
    std::string text;
    bool above = true;
    bool hidden = false;
    Displacement offset;
    /// Answers only: the texts are left aligned, in the font the dialog was made with.
    int alignment = 0;
    wxFont font;
};

/// The text, side, offsets and hiding of a free text at a note or rest.
class GenericTextDlg : public Dialog {
public:
    GenericTextDlg(const GenericTextEntry& initial, bool mayHide);

    GenericTextEntry GetEntry() const;

private:
    std::size_t m_longest;
    TextField m_text;
    CheckField m_hidden;
    RadioField m_side;
    OffsetFields m_offset;
    wxFont m_font;
};

std::optional<GenericTextEntry> RunGenericTextDlg(const GenericTextEntry& initial, bool mayHide);

}  // namespace partora
