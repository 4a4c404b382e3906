#include "symbols/spazio.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "core/graphics/gscreen.h"
#include "symbols/editing_options.h"
#include "symbols/value_signs.h"

namespace partora {

Spazio::Spazio(int size) : Figura(Kind::Spazio), m_size(size)
{
    SetColor(kSpaceColor);
}

void Spazio::InitDefaults()
{
    Figura::InitDefaults();
    // Clefs and key signatures keep the colour they were given.
    if (IsSpace())
        SetColor(kSpaceColor);
}

int Spazio::Between(int previous, int next) const
{
    // The size is kept as it was given, for the files; a place more than ten times the way off stays at ten.
    const auto size = static_cast<std::int64_t>(std::clamp(m_size, -1000, 1000));
    return static_cast<int>(previous + size * (static_cast<std::int64_t>(next) - previous) / 100);
}

void Spazio::SetShowSpaces(int value)
{
    Options().showSpaces = value != 0;
}

bool Spazio::GetShowSpaces()
{
    return Options().showSpaces;
}

void Spazio::PlaceBreath()
{
    // At one height above the staff's bottom line, whatever step the space stands on.
    constexpr int kBreathHeight = 33;
    if (Indicazione* breath = GetSign(SignSlot::Breath))
        breath->SetPos({GetPos().x, GetStaffY(GetStaff()) + kBreathHeight});
}

LayoutPass Spazio::Layout(LayoutPass pass)
{
    // A plain space takes the small box of a figure again; clefs and key signatures keep the room of their glyphs.
    if (IsSpace() && pass == LayoutPass::UnderSlurs)
        m_base = m_extents = kFigureExtents;
    PlaceBreath();
    return Figura::Layout(pass);
}

void Spazio::Draw()
{
    // A figure that was hidden stays hidden, a repeat sign or a space too, unless invisible figures are seen.
    if (!IsVisible())
        return;
    static constexpr SignSlot kOverTheBox[] = {SignSlot::Breath};
    DrawSigns(kOverTheBox);
    if (IsSpace() && GetShowSpaces()) {
        CurDevice().SetColor(GetShownColor());
        CurDevice().DrawRect(GRect::FromExtents(GetPos(), m_base), false);
    }
    if (Indicazione* breath = GetSign(SignSlot::Breath))
        breath->Draw();
}

void Spazio::Highlight()
{
    if (!IsSpace())
        return Figura::Highlight();
    HighlightBox();
}

void Spazio::Unhighlight()
{
    if (!IsSpace())
        return Figura::Unhighlight();
    UnhighlightBox();
}

void Spazio::HighlightBox()
{
    SaveColor(GetColor());
    CurDevice().SetColor(kHighlightColor);
    CurDevice().DrawRect(GetRect(), false);
    Screen().SetDrwMode(DrawMode::Copy);
}

void Spazio::UnhighlightBox()
{
    // It never took the highlight colour itself: its box goes back to the colour it saved.
    CurDevice().SetColor(GetSavedColor());
    CurDevice().DrawRect(GetRect(), false);
    Screen().SetDrwMode(DrawMode::Copy);
}

DrawObject* Spazio::SelectAt(GPoint point, SelObjType level)
{
    return Figura::SelectAt(point, level == SelObjType::SingleNote ? SelObjType::Figure : level);
}

namespace {

/// The entry of the innermost figure of a path; none when the path names no figure.
std::int16_t* NumberAtDepth(SelectionPath& path)
{
    const int depth = path.level - kLayerTopLevel;
    return depth >= 0 && depth < std::ssize(path.figure) ? &path.figure[depth] : nullptr;
}

bool TakesSpace(int flag)
{
    return flag == static_cast<int>(SelObjType::Symbol) || flag == static_cast<int>(SelObjType::Figure) ||
           flag == static_cast<int>(SelObjType::SingleNote);
}

}  // namespace

int Spazio::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    // A clef or key signature is hit wherever its glyphs reach.
    if (GRect::FromExtents(GetPos(), IsSpace() ? m_base : GetExtents()).Contains(point)) {
        if (TakesSpace(flag)) {
            found = this;
            if (std::int16_t* number = NumberAtDepth(path))
                *number = GetSeqNumber();
        }
        return 1;
    }
    if (Indicazione* breath = GetSign(SignSlot::Breath); breath && breath->SelectAt(point, flag, found, path) == 1) {
        if (std::int16_t* number = NumberAtDepth(path))
            *number = GetSeqNumber();
        return 1;
    }
    found = nullptr;
    return Figura::SelectAt(point, flag, found, path);
}

int Spazio::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    found = nullptr;
    SelectionPath asked = path;
    const std::int16_t* number = NumberAtDepth(asked);
    if (path.symbol == 0 && number && *number == GetSeqNumber()) {
        if (TakesSpace(flag))
            found = this;
        return 1;
    }
    if (path.symbol != 0 && flag == 0 && number && *number == GetSeqNumber()) {
        if (Indicazione* breath = GetSign(SignSlot::Breath); breath && breath->SelectByKind(path, 0, found) == 1)
            return 1;
    }
    found = nullptr;
    return Figura::SelectByKind(path, flag, found);
}

CommandResult Spazio::SymCommand(EditCommand& command)
{
    switch (command.CommandId) {
    case Cmd::Glasses:
    case Cmd::GenericText:
    case Cmd::Annotation: return Figura::SymCommand(command);
    case Cmd::Breath: return CmdSpazioPrFiato(command);
    default: return CommandResult::Unknown;
    }
}

DrawObject* Spazio::GetAttachedFor(const EditCommand& command)
{
    return command.CommandId == Cmd::Breath ? GetSign(SignSlot::Breath) : Figura::GetAttachedFor(command);
}

CommandResult Spazio::CmdSpazioPrFiato(EditCommand& command)
{
    RemoveSigns(SignSlot::Breath);
    std::unique_ptr<PrFiato> breath;
    try {
        breath = std::make_unique<PrFiato>();
    } catch (const std::bad_alloc&) {
        // The space is left without a breath mark.
        return ReportMemoryFault("Spazio", "CmdSpazioPrFiato");
    }
    const CommandResult result = AttachFor(command, std::move(breath), Side::Above);
    PlaceBreath();
    return result;
}

void Spazio::FillLogEntry(EditCommand& entry) const
{
    const std::int16_t spaceCode = entry.CommandId == Cmd::Space ? entry.ArgV[kArgSpaceCode] : 0;
    Figura::FillLogEntry(entry);
    entry.ArgV[kArgSpaceCode] = spaceCode;
    entry.ArgV[kArgSpaceSize] = m_size;
}

}  // namespace partora
