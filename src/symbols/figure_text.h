/// The words attached to a figure.
#pragma once

#include "symbols/indicazione.h"

namespace partora {

/// A generic text, which is centred on its figure and can be hidden, or an annotation, which starts at it.
class FigureText : public Indicazione {
public:
    explicit FigureText(Kind kind, std::string text = {}, bool hidden = false)
        : Indicazione(kind), m_text(std::move(text)), m_hidden(hidden)
    {
    }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }

    bool Equals(const Indicazione& other) const override;
    Extents GetExtents() const override;
    void Draw() override;
    bool Inspect() override;
    /// Deleted alone, words cannot be taken back; their command is logged as it was sent.
    void FillLogEntry(EditCommand& /*entry*/) const override {}
    /// With their side, their wording and whether they are hidden.
    void FillLogEntryWithFigure(EditCommand& entry) const override;

private:
    std::string m_text;
    bool m_hidden;
};

using TGenerico = OfKind<FigureText, Kind::TGenerico>;
using Annotazione = OfKind<FigureText, Kind::Annotazione>;

/// The boxed text over a rest that tells the timpanist to retune. A technique sign, though it is written as words.
class Timpano : public Strumento {
public:
    /// A new one shows a blank until its command gives it its words.
    /// `arrow` is the number its command gives, kept and compared as given; any but 0 draws the arrow.
    explicit Timpano(std::string text = " ", int arrow = 0)
        : Strumento(Kind::Timpano), m_text(std::move(text)), m_arrow(arrow)
    {
    }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text) { m_text = text; }
    /// Where its words start in the current view; the box and the arrow are drawn about them.
    GPoint GetPosition() const { return GetPos(); }
    bool HasArrow() const { return m_arrow != 0; }
    int GetArrow() const { return m_arrow; }
    void SetArrow(int arrow) { m_arrow = arrow; }

    /// 283 the sign itself.
    Indicazione* GetAttachedFor(const EditCommand& command) override
    {
        return command.CommandId == Cmd::Timpani ? this : nullptr;
    }
    bool Equals(const Indicazione& other) const override;
    Extents GetExtents() const override;
    void Draw() override;
    /// With its words and its arrow. Deleted alone, it cannot be taken back.
    void FillLogEntryWithFigure(EditCommand& entry) const override;

private:
    std::string m_text;
    int m_arrow;
};

}  // namespace partora
