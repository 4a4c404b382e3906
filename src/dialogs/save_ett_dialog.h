/// The dialog that names a new execution time table.
#pragma once

#include "base/ui/dialog.h"
#include "dialogs/edits/performance_names.h"

namespace partora {

/// The tables stored for one score or recording, and the field of the new name, which a click on one of them fills.
class ETTDial : public Dialog {
public:
    ETTDial(const std::string& title, const std::string& reference, const std::string& name,
            const StoredPerformances& stored, std::size_t longest);

    /// The name as the user typed it.
    std::string GetTypedName() const { return m_typed.Get(); }

private:
    TextField m_typed;
    ListField m_existing;
    std::size_t m_longest;
};

/// Lists the tables stored for `reference`, and proposes `name` or a free form of it. Answers a plain file name
/// with its extension; `name` then holds the name as the user typed it, at most `longest` characters.
std::optional<std::string> RunSaveETTDlg(const std::string& title, const std::string& reference, std::string& name,
                                         const StoredPerformances& stored, std::size_t longest);

}  // namespace partora
