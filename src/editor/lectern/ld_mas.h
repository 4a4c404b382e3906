/// The messages by which a lectern tells the master on which page each of its measures falls.
#pragma once

#include "core/measure_id.h"

#include <cstdint>
#include <string>
#include <vector>

namespace partora {

/// The lecterns share one program, so no transport takes the messages anywhere.
class Network {
public:
    /// What a transport answers when the lectern is not ready to take the message.
    static constexpr int kDeadlock = -7;

    virtual ~Network() = default;
    /// 0 when the message was sent to the destination.
    virtual int Send(std::int32_t /*destination*/, const std::string& /*message*/) { return 0; }
};

class LdMas {
public:
    /// The first mark is always page 1 of the first measure, and a page is marked once.
    void AggiungiPagina(MeasureKey measure, int page, MeasureKey firstMeasure);
    /// Sends the marks made since the last time, if any.
    void SetPage();
    /// Asks for measures, once only.
    void Req_NBat(int count);
    /// Tells that the compilation has ended.
    void SendEndImp();
    /// The next mark is again the first of a compilation.
    void ClearPages();
    /// What the lectern's paging would wait for: nothing keeps a lectern busy, so always 0.
    int GetBusy() const { return 0; }

    /// The measure at which the page being read begins during a run, 0 before the first turn.
    MeasurePosition GetPagePosition() const { return m_pagePosition; }
    void SetPagePosition(MeasurePosition measure) { m_pagePosition = measure; }

private:
    /// The lectern's number from 1, each value as four characters with its lowest four bits first, and a zero.
    void Send(const std::vector<int>& values, const char* method, bool waitsDuringRun = false) const;

    /// Nothing numbers the lecterns or addresses their messages yet: both stay 0.
    std::uint8_t m_lectern = 0;
    std::int32_t m_destination = 0;
    std::vector<int> m_marks;  ///< measure, page, measure, page...
    /// Each lectern keeps its own: lecterns compiling at once would otherwise drop each other's marks.
    int m_lastPage = -1;  ///< -1 before the first mark
    bool m_requested = false;
    MeasurePosition m_pagePosition = 0;
};

}  // namespace partora
