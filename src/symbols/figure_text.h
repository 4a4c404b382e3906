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
    /// Words cannot be undone, and their command is logged as it was sent.
    void FillLogEntry(EditCommand& /*entry*/) const override {}

private:
    std::string m_text;
    bool m_hidden;
};

using TGenerico = OfKind<FigureText, Kind::TGenerico>;
using Annotazione = OfKind<FigureText, Kind::Annotazione>;

/// The boxed text over a rest that tells the timpanist to retune.
class Timpano : public FigureText {
public:
    Timpano(std::string text, bool arrow) : FigureText(Kind::Timpano, std::move(text)), m_arrow(arrow) {}

    bool HasArrow() const { return m_arrow; }

    bool Equals(const Indicazione& other) const override;
    Extents GetExtents() const override;
    void Draw() override;
    /// Not the text dialog: a retuning is written anew.
    bool Inspect() override { return DrawObject::Inspect(); }  // NOLINT(bugprone-parent-virtual-call)
    /// As the other technique signs.
    void FillLogEntry(EditCommand& entry) const override
    {
        Indicazione::FillLogEntry(entry);  // NOLINT(bugprone-parent-virtual-call)
    }

private:
    bool m_arrow;
};

}  // namespace partora
