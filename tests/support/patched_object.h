/// An object of the host with a cord on every outlet, spoken to and heard in the words of a patch.
#pragma once

#include "platform/maxhost/host.h"

#include <utility>

namespace maxhost {

// Turns each message that an object sends from an outlet into a line of text kept per outlet, and
// text from the test into messages to its inlets.
inline std::string ToText(const Atoms& atoms)
{
    std::string text;
    for (const Atom& atom : atoms)
        text += (&atom == atoms.data() ? "" : " ") + AtomToText(atom);
    return text;
}

class PatchedObject {
public:
    using Lines = std::vector<std::string>;

    explicit PatchedObject(std::unique_ptr<Object> object)
        : m_outputs(object->OutletCount()), m_object(std::move(object))
    {
        for (int outlet = 0; outlet < m_object->OutletCount(); ++outlet) {
            m_object->OutletAt(outlet).cords.push_back([&lines = m_outputs[outlet]](const Message& message) {
                lines.push_back(message.selector->name + (message.atoms.empty() ? "" : " ") + ToText(message.atoms));
            });
        }
    }

    void Send(int inlet, std::string_view text)
    {
        const Atoms atoms = atombuf_text(text);
        // The first atom becomes the selector, so the text must begin with a symbol; "set a b"
        // sends `set` with two atoms.
        m_object->Send(inlet, {std::get<Symbol*>(atoms.front()), Atoms(atoms.begin() + 1, atoms.end())});
    }

    const Lines& Output(int outlet) const { return m_outputs[outlet]; }
    std::string Last(int outlet) const { return m_outputs[outlet].empty() ? "" : m_outputs[outlet].back(); }
    // Leaves an empty list in the same element, which the cord goes on filling.
    Lines Take(int outlet) { return std::exchange(m_outputs[outlet], {}); }

    Object& Get() { return *m_object; }
    // Lines already noted stay readable, but Send and Get need the object.
    void Free() { m_object.reset(); }

private:
    // Declared before the object, so that it is sized before the pointer is moved from and
    // outlives the cords that refer to its elements.
    std::vector<Lines> m_outputs;
    std::unique_ptr<Object> m_object;
};

}  // namespace maxhost
