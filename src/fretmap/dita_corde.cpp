/*
 * Holds one chord as text with a character per string, brought to length on construction and
 * changed by setters that ignore values out of range or order.
 */
#include "fretmap/dita_corde.h"

namespace fretmap {
namespace {

constexpr char kNoString = '0';

std::string PerString(std::string_view text, int strings, char absent)
{
    // Short text is padded and long text cut: "x32" for four strings becomes "x32o" when absent is
    // 'o'. A negative count acts as zero rather than turning into a huge size.
    std::string cut(text.substr(0, static_cast<std::size_t>(std::max(strings, 0))));
    cut.resize(static_cast<std::size_t>(std::max(strings, 0)), absent);
    return cut;
}

}  // namespace

DitaCorde::DitaCorde(std::string name, int strings, std::string_view frets, std::string_view barre, int position,
                     std::string_view fingers)
    : m_shape{.name = std::move(name),
              .frets = PerString(frets, strings, 'o'),
              .barre = PerString(barre, 2, kNoString),
              .position = position,
              .fingers = PerString(fingers, strings, '7')}
{
}

DitaCorde::DitaCorde(ChordShape shape) : m_shape(std::move(shape))
{
    m_shape.barre.resize(2, kNoString);
}

void DitaCorde::SetFret(int string, char fret)
{
    if (string >= 0 && string < GetNumStrings())
        m_shape.frets[string] = fret;
}

void DitaCorde::SetFinger(int string, char finger)
{
    if (string >= 0 && string < GetNumStrings())
        m_shape.fingers[string] = finger;
}

void DitaCorde::SetBarreFrom(char string)
{
    // Moving barre "13" to "57" must set the end first, as start '5' is refused while the end is
    // '3'.
    if (string == kNoString || string < GetBarreTo() || GetBarreTo() == kNoString)
        m_shape.barre[0] = string;
}

void DitaCorde::SetBarreTo(char string)
{
    if (string == kNoString || GetBarreFrom() < string)
        m_shape.barre[1] = string;
}

}  // namespace fretmap
