/*
 * Gives out object and component identifiers by counting up, with the counts kept in the
 * configuration that this user's editors share. `Load` fills the publisher and the counts, from
 * `tdfids.con` or from the configuration; each new identifier then passes through `CountOn`, which
 * stores the raised count before it is used. `Save` and `CountOn` both take a `ConfigLock` before
 * they make their `Config`, and go on from the further of the stored count and their own.
 */
#include "base/id_generator.h"

#include "base/config.h"
#include "base/prompts.h"
#include "base/text.h"

#include <charconv>

namespace partora {
namespace {

constexpr const char* kObjectKey = "/ids/LastTDFID";
constexpr const char* kPublisherKey = "/ids/PublisherID";

std::string ComponentKey(int kind)
{
    return Format("/ids/LastTDFCID-type%02d", kind);
}

// Pads with zeros on the left: 46 at width 5 gives "0001A". A longer number keeps all its digits,
// as `min` stops the subtraction from wrapping round. Eight places are enough, since a 32-bit
// number has at most seven digits in base 36.
std::string Base36(unsigned number, std::size_t width)
{
    std::array<char, 8> digits;
    const std::string text(digits.data(), std::to_chars(digits.begin(), digits.end(), number, 36).ptr);
    return std::string(width - std::min(width, text.size()), '0') + ToUpper(text);
}

/// Another editor that is running may have counted further.
unsigned CatchUp(unsigned counter, const Config& config, const std::string& key)
{
    return std::max(counter, static_cast<unsigned>(config.ReadInt(key, 0)));
}

}  // namespace

/// Counts on from the furthest that any editor of this user has counted, and stores the new count before another
/// editor can read the old one. A count that cannot be stored is not used.
std::optional<unsigned> IdGenerator::CountOn(unsigned& counter, const std::string& key)
{
    const ConfigLock lock;
    Config config;
    // With 7 counted here and 12 stored by another editor, the next is 13.
    const unsigned next = CatchUp(counter, config, key) + 1;
    config.Write(key, static_cast<int>(next));
    if (config.Flush()) {
        m_toldUnstored = false;
        return counter = next;
    }
    // The user is told once; the flag is cleared when a count can be stored again.
    if (!std::exchange(m_toldUnstored, true))
        MessageBox("No new identifier can be given out, since their count cannot be stored in " +
                       PathToText(config.GetFile()) + " (" + config.GetFault() +
                       ").\nUntil it can, what needs a new identifier cannot be saved.",
                   "Error!", Icon::Warning);
    return std::nullopt;
}

void IdGenerator::Load(const Path& importFolder)
{
    m_publisher = "0000";
    m_lastObject = 0;
    m_lastComponent.fill(0);
    // The defaults above stand for whatever the imported file lacks. When the import answers true,
    // the configuration is not read.
    if (ImportOnce(importFolder / "tdfids.con", std::bind_front(&IdGenerator::Import, this), [&] { return Save(); }))
        return;

    const Config config;
    for (int kind = 0; kind < kIdKindCount; ++kind)
        m_lastComponent[kind] = config.ReadInt(ComponentKey(kind), 0);
    m_lastObject = config.ReadInt(kObjectKey, 0);
    m_publisher = config.Read(kPublisherKey).value_or(m_publisher);
}

void IdGenerator::Import(const Clause& clause)
{
    if (clause.functor == "component") {
        const int kind = clause.GetInt("type");
        // The kind is an index into the array, so a clause with one out of range is passed over.
        if (kind >= 0 && kind < kIdKindCount)
            m_lastComponent[kind] = clause.GetInt("code");
    } else if (clause.functor == "PublisherID") {
        // Without its value the clause leaves the default: an empty publisher would make every new identifier invalid.
        if (clause.attributes.contains("PublisherID"))
            m_publisher = clause.GetText("PublisherID");
    } else if (clause.functor == "LastTdfObjectID") {
        m_lastObject = clause.GetInt("LastTdfObjectID");
    }
}

bool IdGenerator::Save() const
{
    const ConfigLock lock;
    Config config;
    for (int kind = 0; kind < kIdKindCount; ++kind)
        config.Write(ComponentKey(kind), static_cast<int>(CatchUp(m_lastComponent[kind], config, ComponentKey(kind))));
    config.Write(kObjectKey, static_cast<int>(CatchUp(m_lastObject, config, kObjectKey)));
    // Unlike the counts, the publisher is written as it stands here, whatever was stored.
    config.Write(kPublisherKey, m_publisher);
    return config.Flush();
}

std::optional<ObjectId> IdGenerator::NewObjectId()
{
    const auto number = CountOn(m_lastObject, kObjectKey);
    if (!number)
        return std::nullopt;
    m_lastObjectId = {m_publisher, Base36(*number, 5)};
    return m_lastObjectId;
}

std::optional<ComponentId> IdGenerator::NewComponentId(IdKind kind)
{
    const int counter = static_cast<int>(kind);
    const auto number = CountOn(m_lastComponent.at(counter), ComponentKey(counter));
    if (!number)
        return std::nullopt;
    ComponentId id;
    id.publisher = m_publisher;
    id.kind = Format("%02d", kind);
    id.number = Base36(*number, 6);
    return m_lastComponentId = id;
}

}  // namespace partora
