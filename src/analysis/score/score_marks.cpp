/*
 * Turns note numbers of an analysed voice into figures of the score, then colours those or
 * attaches text to them. Each path goes through FigureOfNote, and a note without a figure is
 * passed over. A note inside a chord also stands for its chord, which carries the stem and the
 * annotation. Highlights remembers what it tinted so that this can be undone, while HighlightNotes
 * sets the figures' own colour and remembers nothing.
 */
#include "analysis/score/score_marks.h"

#include "analysis/score/figures.h"
#include "core/score/battuta.h"
#include "core/score/score_services.h"

#include <algorithm>
#include <map>

namespace partora::analysis {

namespace {

/// The figure that has the stem and the signs.
Figura& WholeFigure(Figura& head)
{
    Figura* container = head.GetContainer();
    return container && container->GetKind() == Kind::Accordo ? *container : head;
}

}  // namespace

void Highlights::HighlightAll(std::span<const Occurrence> occurrences)
{
    // Repetitive music has very many long occurrences over the same notes, so only their reach is noted.
    std::map<const an_voice*, std::vector<int>> reaches;
    for (const Occurrence& occurrence : occurrences) {
        const an_voice* voice = occurrence.Voice();
        if (!voice)
            continue;
        std::vector<int>& reach = reaches[voice];
        // Only the first occurrence of a voice sizes the list; later calls keep what it holds.
        // Every start must lie below the voice's length.
        reach.resize(voice->GetLength());
        reach[occurrence.start] = std::max(reach[occurrence.start], occurrence.End());
    }
    for (const auto& [voice, reach] : reaches) {
        // One sweep covers overlaps: occurrences from 0 to 4 and from 2 to 7 leave reach[0] = 4
        // and reach[2] = 7, so notes 0 to 6 are each visited once and tinted.
        for (int note = 0, end = 0; note < voice->GetLength(); ++note) {
            end = std::max(end, reach[note]);
            if (Figura* figure = voice->FigureOfNote(note); figure && note < end) {
                Highlight(*figure);
                Highlight(WholeFigure(*figure));
            }
        }
    }
}

void Highlights::Highlight(Figura& figure)
{
    // What is highlighted already belongs to whoever did that.
    if (figure.GetShownColor() == kHighlightColor)
        return;
    m_tinted.emplace_back(&figure);
    figure.SetTint(kHighlightColor);
}

void Highlights::Restore()
{
    // The list is emptied before the loop, so a second call finds nothing to undo.
    for (const Handle<Figura>& figure : std::exchange(m_tinted, {})) {
        if (figure)
            figure->SetTint(std::nullopt);
    }
}

void Highlights::Keep()
{
    for (const Handle<Figura>& figure : m_tinted) {
        if (figure)
            figure->SetColor(kHighlightColor);
    }
    // With the colour now the figures' own, the tint can go; emptying the list also keeps a later
    // Restore from touching them.
    Restore();
}

void HighlightNotes(const an_voice& voice, int first, int count, bool on)
{
    // The range is cut to the voice: first = -2 with count = 5 colours notes 0 to 2.
    for (int note = std::max(first, 0); note < std::min(first + count, voice.GetLength()); ++note) {
        if (Figura* figure = voice.FigureOfNote(note)) {
            figure->SetColor(on ? kHighlightColor : kForeColor);
            WholeFigure(*figure).SetColor(on ? kHighlightColor : kForeColor);
            Use<ScoreViews>().RefreshViews(0);
        }
    }
}

void AnnotateNote(const an_voice& voice, int note, const std::string& text)
{
    // The chord holds the annotation, so of two texts for notes of one chord the first stays.
    if (Figura* head = voice.FigureOfNote(note); head && !WholeFigure(*head).GetSign(SignSlot::Annotation))
        Annotate(WholeFigure(*head), text);
    Use<ScoreViews>().RefreshViews(0);
}

void an_voice::HighlightOccurrence(const Occurrence& occurrence, bool on) const
{
    HighlightNotes(*this, occurrence.start, occurrence.length, on);
}

void an_voice::AnnotateOccurrence(const Occurrence& occurrence, const std::string& text) const
{
    AnnotateNote(*this, occurrence.start, text);
}

void an_voice::ShowOccurrence(const Occurrence& occurrence, AnalysisWindow& window) const
{
    // Asking the figure is right even when measures have been added since the search.
    if (const Figura* first = FigureOfNote(occurrence.start); first && first->GetBattuta())
        window.ShowMeasure(first->GetBattuta()->Position());
}

}  // namespace partora::analysis
