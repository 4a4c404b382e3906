/*
 * Turns the object's calls into queued commands for the facade, and the events that come back into
 * console lines and outlet output. A login advances by events: the offer of network interfaces is
 * answered with a choice, and the connection with a join or creation of the group remembered at
 * login. `ProcessCommand` adjusts commands by setting the target or working it into the text.
 * Console lines and output are deferred or scheduled, not made directly by the event handlers.
 */
#include "kolm/kolm_client.h"

#include "platform/maxhost/scheduler.h"

namespace kolm {

using namespace maxhost;

namespace {

/// A request of the object, for the facade.
LayerCommand Request(std::string name, std::string text = {})
{
    return {.name = std::move(name), .text = std::move(text), .destination = "cscwLayer"};
}

}  // namespace

KolmClient::KolmClient(Object& object, Outlets outlets) : m_object(object), m_outlets(outlets)
{
    SetLayerBelow(m_layer);
    StartCommands();
    StartEvents();
}

KolmClient::~KolmClient()
{
    StopCommands();
    StopEvents();
    m_layer.Core().Peers().DoDisconnect();
}

bool KolmClient::Login(std::string_view applicationWord, const Membership& membership)
{
    // Stored before the command is posted, since `OnPeerConnected` reads the group and target from
    // here.
    m_membership.Set(membership);
    PostCommand(Request("Login", std::string(applicationWord) + kFieldSeparator + membership.user));
    return true;
}

bool KolmClient::Login(std::string_view applicationWord, const std::string& userName)
{
    Membership membership = m_membership.Get();
    membership.user = userName;
    return Login(applicationWord, membership);
}

void KolmClient::Logout()
{
    // The user's name still heads the lines that report the leaving.
    m_membership.Set({m_membership.Get().user});
    PostCommand(Request("Logout"));
}

void KolmClient::SendExtMessage(const std::string& message, const std::string& argument, const std::string& target)
{
    PostCommand(Request("SendExtMessage", message + kFieldSeparator + argument + kFieldSeparator + target));
}

void KolmClient::SendExtCommand(const std::string& command, std::chrono::microseconds delay, const std::string& target)
{
    PostCommand(Request("SendExtCommand",
                        command + kFieldSeparator + target + kFieldSeparator + std::to_string(delay.count())));
}

void KolmClient::ProcessEvent(LayerEvent& event)
{
    if (event.name == "OnFatalError")
        return;
    PeerListener::Dispatch(event);
    ReportListener::Dispatch(event);
    CscwListener::Dispatch(event);
}

void KolmClient::ProcessCommand(LayerCommand& command)
{
    if (command.name == "Login" || command.name == "Logout") {
        m_wantsNetwork = command.name == "Login";
    } else if (command.name == "SetNetworkInterface") {
        // The choice is posted from an event, so a logout may be processed before it; it is then
        // marked handled.
        command.handled = !m_wantsNetwork;
    } else if (command.name == "JoinGroup" || command.name == "CreateGroup") {
        // The target goes to the facade by `SetTarget`, and the command keeps the group's name
        // alone.
        const auto [group, target] = SplitAt(command.text, kFieldSeparator);
        if (command.name == "CreateGroup")
            m_layer.SetTarget(group, target, command.payload);
        else
            m_layer.SetTarget(group, target);
        command.text = group;
    } else if (command.name == "SendExtMessage") {
        cscwLayer::AddTargetToMessage(command);
    } else if (command.name == "SendExtCommand") {
        cscwLayer::AddTargetToCommand(command);
    }
}

bool KolmClient::OnSelectNetworkIntrface(LayerEvent& event)
{
    // Takes the first candidate without asking the user; the event must carry at least one.
    PostCommand(Request("SetNetworkInterface", event.candidates.begin()->first));
    return true;
}

bool KolmClient::OnPeerConnected(LayerEvent&)
{
    const Membership wanted = m_membership.Get();
    const char* const command = m_layer.GroupExists(wanted.group) ? "JoinGroup" : "CreateGroup";
    PostCommand(Request(command, wanted.group + kFieldSeparator + wanted.target));
    Print("Connected.");
    return true;
}

bool KolmClient::OnPeerDisconnected(LayerEvent&)
{
    m_userCount = 0;
    OutputStatus();
    Print("Disconnected.");
    return true;
}

bool KolmClient::OnUserAdded(LayerEvent& event)
{
    ++m_userCount;
    OutputStatus();
    Print("Aggiunto utente: " + event.text);
    return true;
}

bool KolmClient::OnUserRemoved(LayerEvent& event)
{
    --m_userCount;
    // The own departure lowers the count too, but sends nothing to the status outlet by itself.
    if (event.text != m_layer.GetLocalUser())
        OutputStatus();
    Print("Rimosso utente: " + event.text);
    return true;
}

bool KolmClient::OnGroupCreated(LayerEvent& event)
{
    // The announcement's text still carries the member count after the separator; only the name is
    // printed.
    Print("Creato gruppo: " + SplitAt(event.text, kFieldSeparator).first);
    return true;
}

bool KolmClient::OnExtMessage(LayerEvent& event)
{
    if (!event.text.empty())
        Deliver(m_outlets.messages, event.text, {});
    return true;
}

bool KolmClient::OnExtCommand(LayerEvent& event)
{
    if (event.text.empty())
        return true;
    // Turns the agreed time into a wait from now, so that members who receive the command at
    // different moments run it together. With `when` at 5,000,000 and the clock at 4,950,000,
    // 50,000 microseconds are left, a delay of 50 ms.
    const std::chrono::microseconds left(WrappingDifference(event.when, m_layer.GetTime()));
    Deliver(m_outlets.commands, event.text, std::chrono::duration_cast<Milliseconds>(left));
    return true;
}

void KolmClient::Print(const std::string& line)
{
    // The line is built now and owned by the closure, as `line` may be gone when it runs. The
    // fixed "%s" keeps a percent sign in a user's text from being read as a format.
    defer_low(m_object, [text = m_membership.Get().user + ") " + line] { post("%s", text.c_str()); });
}

void KolmClient::OutputStatus()
{
    // The count is read when the call runs, not when it is queued: two additions in quick
    // succession from 0 may put out 2 twice.
    defer_low(m_object, [this] { outlet_int(m_outlets.status, m_userCount); });
}

void KolmClient::Deliver(Outlet& outlet, const std::string& text, Milliseconds delay)
{
    std::unique_ptr<Atoms> buffer = atombuf_new(0);
    atombuf_text(*buffer, text);
    // The call takes a copy of the atoms.
    const auto output = [&outlet, atoms = *buffer] {
        if (atoms.empty())
            return;
        // A leading symbol becomes the message's selector and the rest its arguments, so "play 3"
        // sends `play` with 3; "1 2 3" goes out as a list.
        if (Symbol* const* selector = std::get_if<Symbol*>(&atoms.front()))
            outlet_anything(outlet, *selector, Atoms(atoms.begin() + 1, atoms.end()));
        else
            outlet_list(outlet, atoms);
    };
    schedule_delay(m_object, output, delay);
    atombuf_free(std::move(buffer));
}

}  // namespace kolm
