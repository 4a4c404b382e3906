/// "Hypermedia Link Definition": where a score symbol or an image-score measure points, either an address typed as
/// text or a component of the package. The dialog only holds the choice; the caller reads it back and keeps the link
/// in its own form.
#pragma once

#include "base/ui/dialog.h"
#include "base/ui/fields.h"

#include <string>
#include <vector>

namespace partora {

class Package;
class TDFRefModel;

class LinkOption : public Dialog {
public:
    /// The kind list starts with every kind a link can point to, followed by the kinds that `package` holds, in the
    /// order in which its items first show them. "HyperLink" is chosen. The dialog belongs over `parent`, the score
    /// window in use; over no window when there is none.
    explicit LinkOption(const Package* package, wxWindow* parent = nullptr);

    bool IsExternalLink() const { return m_external.Get(); }
    std::string GetExternalLink() const { return m_address.Get(); }
    void SetExternalLink(const std::string& link) { m_address.Set(link); }
    /// Neither clears what the other side holds.
    void SelectExternal();
    void SelectInternal();

    /// The row chosen in the kind list, or -1.
    int GetLinkKind() const { return m_kind.Get(); }
    /// Chooses the first row with that name; none when no row has it.
    void SetLinkKind(const std::string& kind);
    /// Appends a row for the component without choosing it.
    void SelectInternalLink(const std::string& name, const TDFRefModel& component);
    /// That of the chosen row of the component list; null when none is chosen.
    const TDFRefModel* GetInternalLink() const;

private:
    void FillLinkKinds();
    void OnLinkKind();

    const Package* m_package;
    OptionField m_external;
    OptionField m_internal;
    TextField m_address;
    ComboField m_kind;
    ListField m_list;
    std::vector<const TDFRefModel*> m_listed;  ///< By row of the component list.
};

/// The kind name of a component that a link can point to; empty for any other.
std::string LinkKindName(const TDFRefModel& component);

}  // namespace partora
