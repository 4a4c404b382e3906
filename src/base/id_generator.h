/// Counts the identifiers that this user has given out. The program's one is `Use<IdGenerator>()`.
#pragma once

#include "base/directories.h"
#include "base/identifiers.h"

#include <array>
#include <optional>
#include <string>

namespace partora {

struct Clause;

class IdGenerator {
public:
    /// Reads the configuration, or imports a "tdfids.con" that an earlier version left in `importFolder`.
    void Load(const Path& importFolder = ProgramDir());
    bool Save() const;

    /// None when the new count cannot be stored, since another program could then draw the same; the user is told.
    std::optional<ObjectId> NewObjectId();
    std::optional<ComponentId> NewComponentId(IdKind kind);
    /// What the last draw of each sort gave out; the defaults before the first.
    const ObjectId& LastObjectId() const { return m_lastObjectId; }
    const ComponentId& LastComponentId() const { return m_lastComponentId; }

private:
    void Import(const Clause& clause);
    std::optional<unsigned> CountOn(unsigned& counter, const std::string& key);

    std::string m_publisher = "0000";
    unsigned m_lastObject = 0;
    std::array<unsigned, kIdKindCount> m_lastComponent{};
    ObjectId m_lastObjectId;
    ComponentId m_lastComponentId;
    bool m_toldUnstored = false;  ///< once for each run of failures
};

}  // namespace partora
