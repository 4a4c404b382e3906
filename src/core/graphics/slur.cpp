#include "core/graphics/slur.h"

#include <algorithm>
#include <cmath>

namespace partora {
namespace {

constexpr double kLongChord = 150;
constexpr double kLongChordSize = 18;
/// How far from an end its height is taken.
constexpr double kHeightProbe = 7;

/// Longer curves are traced in finer steps. The last row that fits holds.
struct Sampling {
    LineStyle style;
    double longerThan;
    double step;
    double tolerance = 2.5;
    double thinEnd = 0.1;  ///< the share of a solid curve, at each end, that stays one pixel thin
};

using enum LineStyle;
constexpr Sampling kSamplings[] = {
    {Solid, 80, 0.025, 2.5, 0.05},
    {Solid, 200, 0.0125, 2.5, 0.025},
    {Solid, 500, 0.0085, 3, 0.0125},
    {Solid, 800, 0.0055, 4, 0.0085},
    {Dashed, 60, 0.03},
    {Dashed, 120, 0.02},
    {Dashed, 240, 0.015},
    {Dashed, 320, 0.009},
    {Dashed, 360, 0.006, 4},
    {Dotted, 0, 0.015},
    {Dotted, 40, 0.012},
    {Dotted, 60, 0.0086},
    {Dotted, 75, 0.0076},
    {Dotted, 90, 0.0064},
    {Dotted, 120, 0.0058},
    {Dotted, 140, 0.0052},
    {Dotted, 180, 0.0044},
    {Dotted, 280, 0.0036},
    {Dotted, 320, 0.003},
    {Dotted, 340, 0.0024},
    {Dotted, 360, 0.002},
    {Dotted, 400, 0.0018, 4},
};

Sampling ChooseSampling(LineStyle style, double length)
{
    Sampling chosen{style, 0, 0.05};
    for (const Sampling& row : kSamplings) {
        if (row.style == style && length > row.longerThan)
            chosen = row;
    }
    return chosen;
}

/// Steps summed up to 1 may come out a hair beyond it, and still stand for the end.
constexpr double kParameterRounding = 1e-9;

/// Sums of steps fall a little short or long, and the last one must not be lost to that.
bool Within(double t, double last)
{
    return t <= last + kParameterRounding;
}

double ControlHeight(double length)
{
    if (length >= kLongChord)
        return kLongChordSize;
    return length < 30 ? 0.2 * length : (length / 6 + 5) * 0.6;
}

double ControlInset(double length)
{
    if (length >= kLongChord)
        return kLongChordSize;
    return length < 24 ? 0.3 * length - 0.6 : (length / 2 + 15.5) * 0.3;
}

}  // namespace

Slur::Slur(GPoint from, GPoint to, bool up, LineStyle style, Color color) : m_up(up)
{
    Set(from, to, color);
    m_style = style;
}

void Slur::Set(GPoint from, GPoint to, Color color)
{
    m_style = Solid;
    m_color = color;
    m_start = from.x > to.x ? to : from;
    m_end = from.x > to.x ? from : to;
    m_userShape = false;
    UpdateShape();
    m_up ? SetControlsUp(0) : SetControlsDown(0);
}

void Slur::SetUp(bool up)
{
    m_up = up;
    m_up ? SetControlsUp(0) : SetControlsDown(0);
}

void Slur::ChooseDirection()
{
    const SlurDirection& in = m_direction;
    if (in.forced && (in.forcedDirection == SlurDirection::kAbove || in.forcedDirection == SlurDirection::kBelow))
        SetUp(in.forcedDirection == SlurDirection::kAbove);
    else
        SetUp(!(in.startStemUp && in.endStemUp));
}

void Slur::UpdateShape()
{
    const GPoint chord = m_end - m_start;
    m_length = std::hypot(chord.x, chord.y);
    m_angle = chord.x == 0 ? 0 : std::atan2(chord.y, chord.x);
    m_cos = std::cos(m_angle);
    m_sin = std::sin(m_angle);
    m_height = ControlHeight(m_length);
    m_inset = ControlInset(m_length);
}

void Slur::SetControlsUp(double offset)
{
    m_control1 = m_height * m_k1 + offset;
    m_control2 = m_height * m_k2 + offset;
}

void Slur::SetControlsDown(double offset)
{
    m_control1 = -m_height * m_k1 + offset;
    m_control2 = -m_height * m_k2 + offset;
}

SlurShape Slur::GetShape() const
{
    return {m_inset, m_k1, m_inset, m_k2};
}

void Slur::SetUserShape(const SlurShape& shape)
{
    // Beyond this the curve leaves any page, and its points would not fit into the device's integers.
    constexpr double kLargestFactor = 1000;
    m_k1 = std::clamp(shape.k1, -kLargestFactor, kLargestFactor);
    m_k2 = std::clamp(shape.k2, -kLargestFactor, kLargestFactor);
    m_userShape = true;
    m_up ? SetControlsUp(0) : SetControlsDown(0);
}

double Slur::Evaluate(double t) const
{
    if (!IsOnTheCurve(t))
        return kOffTheCurve;
    return m_cos * GetArch().Evaluate(t) + t * m_sin * m_length;
}

// A chord shorter than the probe would ask beyond the curve's end: its heights are taken at the other end.
double Slur::GetStartHeight() const
{
    return std::abs(Evaluate(std::min(kHeightProbe / m_length, 1.0)));
}

double Slur::GetEndHeight() const
{
    return std::abs(Evaluate(std::max(1 - kHeightProbe / m_length, 0.0)) - (m_end.y - m_start.y));
}

Slur Slur::ShapedToItsSide() const
{
    Slur shaped = *this;
    shaped.UpdateShape();
    m_up ? shaped.SetControlsUp(0) : shaped.SetControlsDown(0);
    return shaped;
}

GPoint Slur::PointAt(double t, double lift) const
{
    // The last of the summed steps may stand a hair beyond the end.
    t = std::min(t, 1.0);
    return {static_cast<int>(m_start.x + t * (m_end.x - m_start.x)),
            static_cast<int>(m_start.y + Evaluate(t) + (m_up ? lift : -lift))};
}

void Slur::Draw(GDevice& device) const
{
    device.SetColor(m_color);
    ShapedToItsSide().Trace(device);
}

std::optional<GRect> Slur::GetDrawnBox() const
{
    // Takes in both ends of every line, as a measuring device does line by line.
    struct Measure {
        GPoint pen;
        std::optional<GRect> box;

        void MoveTo(GPoint point) { pen = point; }
        void LineTo(GPoint point)
        {
            const GRect line(pen, point);
            box = box ? GRect({std::min(box->left, line.left), std::max(box->top, line.top)},
                              {std::max(box->right, line.right), std::min(box->bottom, line.bottom)})
                      : line;
            pen = point;
        }
    } measure;
    ShapedToItsSide().Trace(measure);
    return measure.box;
}

void Slur::Trace(auto& pen) const
{
    switch (m_style) {
    case Solid: return TraceCrescent(pen);
    case Dashed: return TraceBroken(pen, 4, 2);
    case Dotted: return TraceBroken(pen, 2, 7);
    }
}

void Slur::TraceCrescent(auto& pen) const
{
    const Sampling sampling = ChooseSampling(m_style, m_length);
    // The whole curve from its start, then the curve bar its ends twice over, the second time its middle alone.
    pen.MoveTo(m_start);
    for (double t = 0; Within(t, 1); t += sampling.step)
        pen.LineTo(PointAt(t));
    for (const auto& [margin, lift] : {std::pair{sampling.thinEnd, 0.75}, {0.2, 1.0}}) {
        pen.MoveTo(PointAt(margin));
        for (double t = margin + sampling.step; Within(t, 1 - margin); t += sampling.step)
            pen.LineTo(PointAt(t, lift));
    }
}

void Slur::TraceBroken(auto& pen, int drawnSteps, int skippedSteps) const
{
    const double step = ChooseSampling(m_style, m_length).step;
    pen.MoveTo(m_start);
    for (int i = 0; Within(i * step, 1); ++i) {
        if (i % (drawnSteps + skippedSteps) < drawnSteps)
            pen.LineTo(PointAt(i * step));
        else
            pen.MoveTo(PointAt(i * step));
    }
}

bool Slur::HitTest(GPoint point) const
{
    const Slur shaped = ShapedToItsSide();
    const Sampling sampling = ChooseSampling(m_style, m_length);
    for (double t = 0; Within(t, 1); t += sampling.step) {
        const GPoint away = point - shaped.PointAt(t);
        if (std::hypot(away.x, away.y) <= sampling.tolerance)
            return true;
    }
    return false;
}

}  // namespace partora
