/// The braces and square brackets that join parts at the left of every system.
#pragma once

#include "core/graphics/gdevice.h"
#include "core/score/spartito.h"

#include <optional>

namespace partora {

class ListaSpartiti;

/// What both kinds share: the two parts that they join, their number and their nesting.
class Parentesi : public DrawObject {
public:
    static constexpr int kWidth = 7;
    /// From one level of nesting to the next.
    static constexpr int kPitch = kWidth + 2;

    Handle<Spartito> upper;
    Handle<Spartito> lower;
    int number = 0;
    int level = 1;  ///< one more than the highest that it contains

    /// One for each system that both its parts have in the current view.
    std::vector<GRect> GetRects() const;
    /// Of that system of both its parts in the current view; none where either has no such system.
    std::optional<GRect> GetRect(std::size_t system) const;
    /// Takes its place and height in that system, and answers whether both its parts have it.
    bool LayOut(std::size_t system);
    /// As tall as `height`, for the system that it is laid out in.
    virtual void Init(int /*height*/) {}
    /// On the current device, which is the printer's while a page is printed: at the place and height that it took
    /// last.
    virtual void Print() const {}
    /// Answers 1 where its point test holds, and the path then gets its number in the measure entry and the numbers
    /// of its upper and lower part in the first two figure entries; the path's other entries are left as they were.
    /// With `flag` 0 it is chosen, as `found`.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    /// As a click or a log names it: its number in the measure entry, and the numbers of its upper and lower part in
    /// the first two figure entries.
    SelectionPath GetPath() const;
    /// Whether the path names it: its number and the numbers of both its parts.
    bool SelectByKind(const SelectionPath& path) const;
    /// Answers 1 where the path names it, and it is then `found` with `flag` 0.
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;

    /// It stands where it was drawn last, as tall as it was there and as wide as it always is.
    Extents GetExtents() const override { return {.up = m_height, .right = kWidth}; }
    bool IsPointIn(GPoint point) const override;
    void Draw() override;

protected:
    Parentesi(Kind kind, Spartito& upper, Spartito& lower) : DrawObject(kind), upper(&upper), lower(&lower) {}

    /// Of one system, from the top of its upper part to the bottom of its lower part.
    virtual GRect GetFrame(int x, int top, int bottom) const;
    void StoreHeight(int height) { m_height = height; }

private:
    friend class ListaParentesi;
    /// In the place and height that it took in that system.
    void DrawSystem(GDevice& device, std::size_t system) const;
    virtual void DrawIn(GDevice& device, const GRect& frame) const = 0;

    int m_height = 0;
};

/// Joins the staves of one instrument, such as a piano's.
class ParGraffa final : public Parentesi {
public:
    ParGraffa(Spartito& upper, Spartito& lower) : Parentesi(Kind::ParGraffa, upper, lower) {}

    /// How far left of the point that it is printed at its pen stands.
    int displacement = 0;

    /// Takes the height and builds its shape anew; a height below 1, or the one that it has, changes nothing.
    void Init(int height) override;
    void Print() const override;
    /// The rows of its upper half, from the middle up; empty until it has a height.
    const std::vector<std::uint32_t>& GetShape() const { return m_shape; }
    /// Point by point, left of `x`, from `y` down to twice its half height below: nothing while it has no shape, or
    /// at a point on either axis.
    void DrawAt(int x, int y) const;
    /// The brace of a part on its own, as tall as it was laid out: its pen `displacement` units further left than a
    /// brace's pen at `x` stands, and its middle half its height below `y`.
    void PrintAt(int x, int y) const;

private:
    GRect GetFrame(int x, int top, int bottom) const override;
    void DrawIn(GDevice& device, const GRect& frame) const override;

    std::vector<std::uint32_t> m_shape;
};

/// Joins the parts of a group of instruments.
class ParQuadra final : public Parentesi {
public:
    ParQuadra(Spartito& upper, Spartito& lower) : Parentesi(Kind::ParQuadra, upper, lower) {}

    void Init(int height) override { SetHeight(height); }
    void SetHeight(int height) { StoreHeight(height); }
    void Print() const override;

private:
    void DrawIn(GDevice& device, const GRect& frame) const override;
};

class ListaParentesi : public HookBlock {
public:
    auto begin() const { return m_brackets.begin(); }
    auto end() const { return m_brackets.end(); }

    /// A brace for `Kind::ParGraffa`, else a square bracket. It gets `number` if that is above all so far.
    Parentesi& Add(Kind kind, Spartito& upper, Spartito& lower, int number = 0);
    /// Null when there is none.
    Parentesi* GetFirst() const { return m_brackets.GetFirst(); }
    /// Unlinks a bracket of the list and hands it over; none for anything else.
    [[nodiscard]] std::unique_ptr<Parentesi> RemoveBracket(const DrawObject* bracket);
    /// Each bracket whose two parts are shown in the full score takes its place and height in that system of theirs,
    /// and is drawn there.
    void Layout(std::size_t system) const;
    /// Each bracket whose two parts are shown in the full score, in every system that they have.
    void DrawAll() const;
    /// Each bracket takes its place and height in that system and is printed there; one whose parts are not both in
    /// it is printed where it stood last, unless it has stood nowhere on the page.
    void Print(std::size_t system) const;
    /// The first bracket that a click looking for any symbol hits, with its path; none for any other level.
    Parentesi* SelectAt(GPoint point, SelObjType level, SelectionPath& path) const;
    void DeleteForPart(const Spartito& part);
    /// Hands the request to each bracket.
    std::int32_t Hook0(HookRequest* request) override;

    /// Works out the levels, and answers the room that the brackets need.
    int Nest(const ListaSpartiti& parts);
    /// Left of the systems, for the outermost level; hidden parts' brackets count too.
    int GetLeftRoom() const;
    /// No brackets, and numbers from 1 again.
    void Reset();

private:
    Lista<Parentesi> m_brackets;
    int m_nextNumber = 1;
};

}  // namespace partora
