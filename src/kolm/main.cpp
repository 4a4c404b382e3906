// The "kolm" object, through which a patch joins a group and exchanges messages and timed commands with its members.
#include "kolm/kolm_client.h"

#include <limits>
#include <memory>
#include <new>
#include <system_error>

namespace kolm {
namespace {

using namespace maxhost;

/// Inlets and outlets alike, from the left.
enum Inlet { kCommands, kMessages, kStatus };
constexpr const char* kInletNames[] = {"Commands", "Messages", "Status"};

constexpr std::string_view kEverybody = "ALL";
constexpr std::string_view kOwnTarget = "SELF";
/// What the object logs in as.
constexpr std::string_view kApplicationWord = "KOLM";
/// How a patch writes the empty symbol.
constexpr std::string_view kEmptySymbol = "\"\"";
/// The members could not tell a later moment from a past one.
constexpr long kLongestDelayMs = std::numeric_limits<Stamp>::max() / 1000;

/// The protocol has no escapes, so these would forge fields, members or targets.
bool RefuseSeparators(std::initializer_list<std::string_view> texts)
{
    for (const std::string_view text : texts) {
        if (text.find_first_of(std::string{kFieldSeparator, kItemSeparator, kTargetMark}) != text.npos) {
            post("kolm: reserved character in %s", std::string(text).c_str());
            return true;
        }
    }
    return false;
}

class KolmObject : public Object {
public:
    /// Without threads or memory for its client the object is made all the same, with its inlets and outlets, so that
    /// the patch keeps its cords and the host goes on; its messages then reach nobody.
    KolmObject()
        : m_proxy2(proxy_new(*this, kStatus)),
          m_proxy1(proxy_new(*this, kMessages)), m_outlets{.status = intout(*this),
                                                           .messages = outlet_new(*this),
                                                           .commands = intout(*this)}
    {
        try {
            m_client = std::make_unique<KolmClient>(*this, m_outlets);
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
    }

    /// The client stops its threads first, so that nothing comes in by the inlets as they go.
    ~KolmObject() override
    {
        m_client.reset();
        freeobject(std::move(m_proxy2));
        freeobject(std::move(m_proxy1));
    }

    void Assist(Side, int index, std::string& text) const override
    {
        if (index >= 0 && index < std::ssize(kInletNames))
            text = kInletNames[index];
    }

    void Join(const Message& message)
    {
        Membership wanted{message.SymbolAt(0)->name, message.SymbolAt(1)->name, message.SymbolAt(2)->name};
        if (!CameByStatusInlet() || !m_client || RefuseSeparators({wanted.user, wanted.group, wanted.target}))
            return;
        if (wanted.target == kEverybody)
            wanted.target = m_client->GetTarget();
        m_client->Login(kApplicationWord, wanted);
    }

    void Leave(const Message&)
    {
        if (CameByStatusInlet() && m_client)
            m_client->Logout();
    }

    /// The selector names the target.
    void Anything(const Message& message)
    {
        const std::string& selector = message.selector->name;
        if (message.atoms.size() != 2)
            return post(message.atoms.size() < 2 ? "kolm: too few arguments" : "kolm: too much arguments");
        if (proxy_getinlet(*this) == kStatus)
            return post("kolm: wrong inlet for %s command", selector.c_str());
        if (!m_client)
            return;

        const std::string target = selector == kEverybody   ? ""
                                   : selector == kOwnTarget ? m_client->GetTarget()
                                                            : selector;
        if (proxy_getinlet(*this) == kMessages)
            SendMessage(target, AtomToText(message.atoms[0]), AtomToText(message.atoms[1]));
        else if (const long* delayMs = std::get_if<long>(&message.atoms[0]))
            SendCommand(target, *delayMs, AtomToText(message.atoms[1]));
    }

private:
    bool CameByStatusInlet() const
    {
        if (proxy_getinlet(*this) != kStatus)
            post("kolm: wrong inlet command");
        return proxy_getinlet(*this) == kStatus;
    }

    void SendMessage(const std::string& target, const std::string& text, const std::string& argument)
    {
        if (text != kEmptySymbol && !RefuseSeparators({target, text, argument}))
            m_client->SendExtMessage(text, argument == kEmptySymbol ? "" : argument, target);
    }

    void SendCommand(const std::string& target, long delayMs, const std::string& text)
    {
        if (delayMs > kLongestDelayMs)
            post("kolm: delay longer than %ld ms", kLongestDelayMs);
        else if (text != kEmptySymbol && !RefuseSeparators({target, text}))
            m_client->SendExtCommand(text, Milliseconds(std::max(delayMs, 0L)), target);
    }

    std::unique_ptr<Proxy> m_proxy2;
    std::unique_ptr<Proxy> m_proxy1;
    Outlets m_outlets;
    /// Null when it could not be made.
    std::unique_ptr<KolmClient> m_client;
};

}  // namespace
}  // namespace kolm

int main()
{
    using namespace maxhost;
    using kolm::KolmObject;

    Class& kolmClass = setup([](const Atoms&) -> std::unique_ptr<Object> { return newobject<KolmObject>(); });
    addmess(kolmClass, "assist", ArgType::HostOnly);
    addmess<KolmObject>(kolmClass, "anything", {ArgType::Any}, &KolmObject::Anything);
    addmess<KolmObject>(kolmClass, "join", {ArgType::Symbol, ArgType::Symbol, ArgType::OptionalSymbol},
                        &KolmObject::Join);
    addmess<KolmObject>(kolmClass, "leave", {}, &KolmObject::Leave);
    post("kolm loaded. ver. %s, %s", __DATE__, __TIME__);
    return 0;
}
