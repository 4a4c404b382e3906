/*
 * Collects a lectern's page marks and sends them to the master as short encoded messages.
 * AggiungiPagina only adds to m_marks; SetPage sends what has gathered and empties it, and
 * Req_NBat does that before it asks for measures.
 */
#include "editor/lectern/ld_mas.h"

#include "base/service.h"
#include "core/error_manager.h"
#include "core/score/partitura.h"

#include <new>

namespace partora {
namespace {

enum Message { kRequestMeasures = 14, kSetPage = 15, kEnd = 16 };

}  // namespace

/// A message that the transport did not take is reported; one that waits for the lectern is not while the lectern runs,
/// when `waitsDuringRun`.
void LdMas::Send(const std::vector<int>& values, const char* method, bool waitsDuringRun) const
{
    std::string message(1, static_cast<char>(m_lectern + 1));
    for (const int value : values) {
        // Four bits go into each character, lowest first: 300 (0x12C) becomes 0x7C 0x72 0x71 0x70.
        // The 0x70 keeps each from being zero, which ends the message.
        for (int shift = 0; shift < 16; shift += 4)
            message += static_cast<char>(0x70 | (value >> shift & 0xF));
    }
    const int answer = Use<Network>().Send(m_destination, message + '\0');
    if (answer == 0 || (answer == Network::kDeadlock && waitsDuringRun && CurSession().IsExecuting()))
        return;
    ReportError(ErrorArea::Network, answer == Network::kDeadlock ? "EC_DEADLOCK" : "EC_NO_SEND", "LdMas", method);
}

void LdMas::AggiungiPagina(MeasureKey measure, int page, MeasureKey firstMeasure)
{
    // A mark without room is dropped; the marks before it stay.
    try {
        if (m_lastPage < 0) {
            m_marks = {ToInt(firstMeasure), 1};
            m_lastPage = 0;
        } else if (m_lastPage != page) {
            m_marks.insert(m_marks.end(), {ToInt(measure), page});
            // Set after the insertion, so a page whose mark found no room can still be marked
            // later.
            m_lastPage = page;
        }
    } catch (const std::bad_alloc&) {
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", "LdMas", "AggiungiPagina()");
    }
}

void LdMas::SetPage()
{
    std::vector<int> values = std::exchange(m_marks, {});
    if (values.empty())
        return;
    // Marks {7, 1, 12, 2} go out as {15, 2, 7, 1, 12, 2}: the kind, the number of pairs, then the
    // pairs.
    values.insert(values.begin(), {kSetPage, static_cast<int>(values.size() / 2)});
    Send(values, "SetPage()", true);
}

void LdMas::Req_NBat(int count)
{
    if (std::exchange(m_requested, true))
        return;
    SetPage();
    Send({kRequestMeasures, count}, "Req_NBat()");
}

void LdMas::SendEndImp()
{
    Send({kEnd}, "SendEndImp()", true);
}

void LdMas::ClearPages()
{
    // Unsent marks are lost here, so SetPage has to run first where they are still wanted, as in
    // CloseMessages.
    m_marks.clear();
    m_lastPage = -1;
}

}  // namespace partora
