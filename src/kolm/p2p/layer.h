/// The object is a stack of layers. Commands travel down it and events up, until a layer marks them handled.
#pragma once

#include "kolm/p2p/clock.h"

#include <map>
#include <string>
#include <vector>

namespace kolm {

struct LayerCommand {
    std::string name;
    /// The arguments, joined by the field separator.
    std::string text;
    /// For "SendValidationAnswer": the requester's nickname and the request's stamp.
    std::string user;
    Stamp context = 0;
    /// For "CreateGroup": the group's files.
    std::vector<std::string> payload;
    /// A second word, which no command uses yet.
    std::string kind;
    /// The layer meant to handle it.
    std::string destination;
    bool handled = false;
};

enum class EventKind { Event, Error, Debug, Info };
enum class EventSource { P2P, Cscw };

struct LayerEvent {
    std::string name;
    /// A user's name or a peer's nickname.
    std::string user;
    std::string text;
    /// For a received message the sender's stamp.
    Stamp time = 0;
    EventKind kind = EventKind::Event;
    EventSource source = EventSource::P2P;
    /// For "OnExtCommand": when to execute it, on the synchronised clock.
    Stamp when = 0;
    /// For "OnFileTransferStart": tells the transfer from others.
    int number = 0;
    /// For "OnSelectNetworkIntrface": the host name of each address to choose from.
    std::map<std::string, std::string> candidates;
    bool handled = false;
};

class CommandHandler {
public:
    virtual ~CommandHandler() = default;

    /// Processes the command in the caller's thread, even one that is marked handled, and, unless it is handled
    /// afterwards, hands it down.
    virtual void SendCommand(LayerCommand command)
    {
        ProcessCommand(command);
        if (!command.handled && m_below)
            m_below->SendCommand(std::move(command));
    }
    void SendCommand(Stamp context, std::string name, std::string kind, std::string user, std::string text,
                     std::string destination, std::vector<std::string> payload)
    {
        SendCommand(MakeCommand(context, std::move(name), std::move(kind), std::move(user), std::move(text),
                                std::move(destination), std::move(payload)));
    }

    /// Hands the command to the layer below without processing it here.
    virtual void PostCommand(LayerCommand command)
    {
        if (m_below)
            m_below->SendCommand(std::move(command));
    }
    void PostCommand(Stamp context, std::string name, std::string kind, std::string user, std::string text,
                     std::string destination, std::vector<std::string> payload)
    {
        PostCommand(MakeCommand(context, std::move(name), std::move(kind), std::move(user), std::move(text),
                                std::move(destination), std::move(payload)));
    }

protected:
    void SetLayerBelow(CommandHandler& below) { m_below = &below; }

private:
    static LayerCommand MakeCommand(Stamp context, std::string name, std::string kind, std::string user,
                                    std::string text, std::string destination, std::vector<std::string> payload)
    {
        return {.name = std::move(name),
                .text = std::move(text),
                .user = std::move(user),
                .context = context,
                .payload = std::move(payload),
                .kind = std::move(kind),
                .destination = std::move(destination)};
    }

    virtual void ProcessCommand(LayerCommand& command) = 0;

    CommandHandler* m_below = nullptr;
};

class EventHandler {
public:
    explicit EventHandler(EventHandler* above = nullptr) : m_above(above) {}
    virtual ~EventHandler() = default;

    /// Processes the event in the caller's thread, even one that is marked handled, and, unless it is handled
    /// afterwards, hands it up.
    virtual void SendEvent(LayerEvent event)
    {
        ProcessEvent(event);
        if (!event.handled && m_above)
            m_above->SendEvent(std::move(event));
    }
    void SendEvent(Stamp time, std::string name, EventKind kind, std::string user, std::string text, EventSource source,
                   int number)
    {
        SendEvent(MakeEvent(time, std::move(name), kind, std::move(user), std::move(text), source, number));
    }

    /// Raises an event of this layer's own, which only the layers above process.
    virtual void PostEvent(LayerEvent event)
    {
        if (m_above)
            m_above->SendEvent(std::move(event));
    }
    void PostEvent(Stamp time, std::string name, EventKind kind, std::string user, std::string text, EventSource source,
                   int number)
    {
        PostEvent(MakeEvent(time, std::move(name), kind, std::move(user), std::move(text), source, number));
    }

private:
    static LayerEvent MakeEvent(Stamp time, std::string name, EventKind kind, std::string user, std::string text,
                                EventSource source, int number)
    {
        return {.name = std::move(name),
                .user = std::move(user),
                .text = std::move(text),
                .time = time,
                .kind = kind,
                .source = source,
                .number = number};
    }

    virtual void ProcessEvent(LayerEvent& event) = 0;

    EventHandler* m_above;
};

}  // namespace kolm
