#include "base/ui/dialog.h"
#include "dialogs/records/record_dialogs.h"
#include "package/performance_component.h"
#include "symbols/figura.h"

#include <optional>

namespace partora {
namespace {

constexpr std::pair<const char*, ItemKind> kLinkKinds[] = {
    {"Audio", ItemKind::Audio},
    {"Video", ItemKind::Video},
    {"Documents", ItemKind::Document},
    {"Images", ItemKind::Image},
    {"Performance", ItemKind::Performance},
};

bool CanBeLinked(const TDFRefModel& component)
{
    const auto* performance = dynamic_cast<const ExecKF*>(&component);
    return !performance || performance->IsSlideShow();
}

class LinkOption : public Dialog {
public:
    LinkOption(const Package* package, const std::string& link)
        : Dialog("linkoption2", "Hypermedia Link Definition"), m_package(package)
    {
        Form grid = Body().Box("LinkOption").Grid(2);
        m_external = grid.Option({"choice", 107}, "HyperLink");
        m_address = grid.Text({"extlink", 103}, {}, 34);
        m_internal = grid.Option({"choice2", 108}, "TdfLink");
        m_kind = grid.Choice({"choice3", 6001}, {});
        for (const auto& [name, kind] : kLinkKinds)
            m_kind.Append(name);
        grid.Space();
        m_list = grid.List({"intlink", 104}, {}, {34, 6});
        AddOk({"button6", 105});
        AddCancel({"button7", 106});

        m_external.OnTick([this] { EnableFields(); });
        m_internal.OnTick([this] { EnableFields(); });
        m_kind.OnChange([this] { FillComponents(nullptr); });
        ShowLink(link);
    }

    /// An emptied address takes the link away; no component chosen leaves it as it is.
    std::optional<std::string> GetLink() const
    {
        if (m_external.Get())
            return m_address.Get();
        if (m_list.Get() < 0)
            return std::nullopt;
        return std::string(kComponentLink) + m_listed[m_list.Get()].ToString();
    }

private:
    void ShowLink(const std::string& link)
    {
        const TDFRefModel* linked = nullptr;
        if (link.starts_with(kComponentLink)) {
            m_internal.Tick();
            if (m_package)
                linked = m_package->FindComponentById(ComponentId(link.substr(kComponentLink.size())));
        } else {
            m_address.Set(link);
        }
        m_kind.Set(0);
        for (int row = 0; linked && row < std::ssize(kLinkKinds); ++row) {
            if (kLinkKinds[row].second == linked->GetKind())
                m_kind.Set(row);
        }
        FillComponents(linked);
        EnableFields();
    }

    void FillComponents(const TDFRefModel* selected)
    {
        m_list->Clear();
        m_listed.clear();
        if (!m_package)
            return;
        for (const TDFRefModel* component : m_package->GetItems<TDFRefModel>()) {
            if (component->GetKind() != kLinkKinds[m_kind.Get()].second || !CanBeLinked(*component))
                continue;
            m_list.Append(component->name);
            m_listed.push_back(component->componentId);
            if (component == selected)
                m_list.Set(m_list.Count() - 1);
        }
    }

    void EnableFields()
    {
        m_address->Enable(m_external.Get());
        m_kind->Enable(m_internal.Get());
        m_list->Enable(m_internal.Get());
    }

    const Package* m_package;
    OptionField m_external;
    OptionField m_internal;
    TextField m_address;
    ChoiceField m_kind;
    ListField m_list;
    std::vector<ComponentId> m_listed;  ///< By row of the list.
};

}  // namespace

bool EditLink(const Package* package, std::string& link)
{
    LinkOption dialog(package, link);
    const std::optional<std::string> chosen = dialog.Run() ? dialog.GetLink() : std::nullopt;
    if (chosen)
        link = *chosen;
    return chosen.has_value();
}

}  // namespace partora
