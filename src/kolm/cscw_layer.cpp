#include "kolm/cscw_layer.h"

#include "base/text.h"
#include "kolm/p2p/wire.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kolm {
namespace {

/// The first three fields of the text, empty where it has fewer.
std::array<std::string, 3> ThreeFields(std::string_view text)
{
    std::vector<std::string> fields;
    SplitString(text, fields, kFieldSeparator);
    fields.resize(std::max<std::size_t>(fields.size(), 3));
    return {fields[0], fields[1], fields[2]};
}

std::string Addressed(const std::string& target, const std::string& text)
{
    return target.empty() ? text : kTargetMark + target + ' ' + text;
}

}  // namespace

cscwLayer::cscwLayer(EventHandler& client, const Timings& timings) : EventQueue(&client), m_core(*this, timings)
{
    SetLayerBelow(m_core);
    StartEvents();
    StartCommands();
}

cscwLayer::~cscwLayer()
{
    StopCommands();
    StopEvents();
}

void cscwLayer::SetTarget(const std::string&, std::string target)
{
    m_target.Set(std::move(target));
}

void cscwLayer::SetTarget(const std::string& group, std::string target, const std::vector<std::string>&)
{
    SetTarget(group, std::move(target));
}

void cscwLayer::AddTargetToMessage(LayerCommand& command)
{
    const auto [message, argument, target] = ThreeFields(command.text);
    command.text = Addressed(target, message) + kFieldSeparator + Addressed(target, argument);
}

void cscwLayer::AddTargetToCommand(LayerCommand& command)
{
    const auto [text, target, delay] = ThreeFields(command.text);
    command.text = Addressed(target, text) + kFieldSeparator + delay;
}

void cscwLayer::ProcessCommand(LayerCommand& command)
{
    const std::string& name = command.name;
    if (name == "Login")
        m_core.Login(ThreeFields(command.text)[1]);
    else if (name == "Logout")
        m_core.Logout();
    else if (name == "LeaveGroup")
        m_core.LeaveGroup();
    else if (name == "JoinGroup")
        m_core.JoinGroup(command.text);
    else if (name == "CreateGroup")
        m_core.CreateGroup(command.text, command.payload);
    else if (name == "SendValidationAnswer")
        m_core.SendValidationAnswer(command.context, command.user, partora::LeadingInt(command.text) == 1);
    else if (name == "SendExtMessage")
        m_core.SendExtMessage(command.text);
    else if (name == "SendExtCommand")
        m_core.SendExtCommand(command.text);
    else
        return;
    command.handled = true;
}

void cscwLayer::ProcessEvent(LayerEvent& event)
{
    enum class Side { Report, Peer, Group };
    // In the order in which the names are tried. Any other name goes on untouched: the fatal error, and those that
    // only the core acts on.
    static constexpr std::pair<std::string_view, Side> kRoutes[] = {
        {"OnConnectionError", Side::Report},     {"OnCommunicationError", Side::Report},
        {"OnDebugMessage", Side::Report},        {"OnInfoMessage", Side::Report},
        {"OnPeerConnected", Side::Peer},         {"OnPeerDisconnected", Side::Peer},
        {"OnGroupCreated", Side::Group},         {"OnUserAdded", Side::Group},
        {"OnUserRemoved", Side::Group},          {"OnGroupRemoved", Side::Group},
        {"OnFileTransferRequest", Side::Peer},   {"OnFileTransferRefused", Side::Peer},
        {"OnFileTransferStart", Side::Peer},     {"OnFileTransferComplete", Side::Peer},
        {"OnFileReceived", Side::Peer},          {"OnFileTransferAbort", Side::Peer},
        {"OnSelectNetworkIntrface", Side::Peer}, {"OnExtMessage", Side::Group},
        {"OnExtCommand", Side::Group},           {"OnJoinError", Side::Group},
        {"OnAddToContext", Side::Group},         {"OnRemoveFromContext", Side::Group},
        {"OnValidationRequest", Side::Group},
    };
    const auto* route = std::ranges::find(kRoutes, event.name, &std::pair<std::string_view, Side>::first);
    if (route == std::end(kRoutes))
        return;
    switch (route->second) {
    case Side::Report: ReportListener::Dispatch(event); break;
    case Side::Peer: PeerListener::Dispatch(event); break;
    case Side::Group: CscwListener::Dispatch(event); break;
    }
}

bool cscwLayer::FilterByTarget(LayerEvent& event) const
{
    event.text = SplitAt(event.text, kFieldSeparator).first;
    if (!event.text.starts_with(kTargetMark))
        return true;
    event.text.erase(0, 1);
    const auto [addressed, bare] = SplitAt(event.text, ' ');
    const std::string own = m_target.Get();
    if (addressed == own || addressed.empty())
        event.text = bare;
    else if (!own.empty())
        event.handled = true;
    return true;
}

}  // namespace kolm
