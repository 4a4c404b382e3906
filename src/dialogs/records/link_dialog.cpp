/*
 * Lets the user point a link at a typed address or at a component of the package, and turns the
 * choice back into one string. EditLink loads the string into the dialog, runs it and rewrites the
 * string only when a choice was made. A component link is the kComponentLink prefix followed by
 * the component's id; other non-empty text is taken as an address. Choosing a kind refills the
 * component list, whose rows are matched by position to the pointers in m_listed.
 */
#include "dialogs/records/link_option.h"

#include "dialogs/records/record_dialogs.h"
#include "package/package.h"
#include "package/performance_component.h"
#include "symbols/figura.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace partora {
namespace {

// Names must stay distinct, because OnLinkKind finds the kind by the text of the chosen row.
constexpr std::pair<const char*, ItemKind> kLinkKinds[] = {
    {"Audio", ItemKind::Audio},
    {"Video", ItemKind::Video},
    {"Documents", ItemKind::Document},
    {"Images", ItemKind::Image},
    {"Performance", ItemKind::Performance},
};

/// A performance is linked to only when it shows slides.
bool IsOfLinkKind(const TDFTreeItemData& item, ItemKind kind)
{
    // The cast gives null for anything but an ExecKF, and then the kind alone decides.
    const auto* performance = dynamic_cast<const ExecKF*>(&item);
    return item.GetKind() == kind && (!performance || performance->IsSlideShow());
}

}  // namespace

std::string LinkKindName(const TDFRefModel& component)
{
    for (const auto& [name, kind] : kLinkKinds) {
        if (IsOfLinkKind(component, kind))
            return name;
    }
    return {};
}

LinkOption::LinkOption(const Package* package, wxWindow* parent)
    : Dialog("linkoption2", "Hypermedia Link Definition", parent,
             kDialogStyle | wxRAISED_BORDER | (parent ? 0 : wxDIALOG_NO_PARENT)),
      m_package(package)
{
    // The layout's own font, which the box and the buttons keep.
    SetFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).FaceName("MS Shell Dlg"));
    Form grid = Body().Box({"LinkOption", {"staticbox10", 109}}).Grid(2);
    m_external = grid.Option({"choice", 107}, "HyperLink");
    m_address = grid.Text({"extlink", 103}, {}, 34);
    m_internal = grid.Option({"choice2", 108}, "TdfLink");
    m_kind = grid.Combo({"choice3", 6001}, {}, {}, wxCB_READONLY);
    grid.Space();
    m_list = grid.List({"intlink", 104}, {}, {34, 6});
    AddOk({"button6", 105});
    AddCancel({"button7", 106});
    const wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{&*m_external, &*m_internal, &*m_address, &*m_kind, &*m_list})
        control->SetFont(font);

    m_external.OnTick([this] { SelectExternal(); });
    m_internal.OnTick([this] { SelectInternal(); });
    m_kind.OnChange([this] { OnLinkKind(); });
    // These five take rows 0 to 4; FillLinkKinds appends after them, so a kind that the package
    // holds appears twice.
    for (const auto& [name, kind] : kLinkKinds)
        m_kind.Append(name);
    m_kind.Set(0);
    FillLinkKinds();
    SelectExternal();
}

void LinkOption::SelectExternal()
{
    m_external.Tick();
    m_internal->SetValue(false);
    m_address->SetEditable(true);
}

void LinkOption::SelectInternal()
{
    m_internal.Tick();
    m_external->SetValue(false);
    m_address->SetEditable(false);
}

void LinkOption::SetLinkKind(const std::string& kind)
{
    m_kind.Select(kind);
}

void LinkOption::SelectInternalLink(const std::string& name, const TDFRefModel& component)
{
    // The row and its pointer are added together, since GetInternalLink uses the row number as the
    // index into m_listed. The component must outlive the dialog.
    m_list.Append(name);
    m_listed.push_back(&component);
}

const TDFRefModel* LinkOption::GetInternalLink() const
{
    const int row = m_list.Get();
    return row >= 0 && row < std::ssize(m_listed) ? m_listed[static_cast<std::size_t>(row)] : nullptr;
}

void LinkOption::FillLinkKinds()
{
    if (!m_package)
        return;
    // Kinds already appended: items of kinds Image, Audio, Image add "Images" and "Audio" once
    // each.
    std::vector<ItemKind> met;
    for (const TDFTreeItemData* item : m_package->GetItems()) {
        for (const auto& [name, kind] : kLinkKinds) {
            if (IsOfLinkKind(*item, kind) && std::ranges::find(met, kind) == met.end()) {
                met.push_back(kind);
                m_kind.Append(name);
            }
        }
    }
}

void LinkOption::OnLinkKind()
{
    // While "HyperLink" is ticked, a change of kind leaves the component list as it is.
    if (IsExternalLink())
        return;
    const std::string chosen = m_kind.GetText();
    // Looked up by text, not by row number: row 5 and later repeat names and lie beyond the end of
    // the table.
    const auto* row = std::ranges::find_if(kLinkKinds, [&](const auto& entry) { return chosen == entry.first; });
    if (row == std::end(kLinkKinds))
        return;
    m_list->Clear();
    m_listed.clear();
    if (!m_package)
        return;
    for (const TDFRefModel* component : m_package->GetItems<TDFRefModel>()) {
        if (IsOfLinkKind(*component, row->second))
            SelectInternalLink(component->GetName(), *component);
    }
}

bool EditLink(const Package* package, std::string& link, wxWindow* parent)
{
    LinkOption dialog(package, parent);
    // Centred over the window it belongs to once it has its size; over the screen without one.
    dialog.Bind(wxEVT_INIT_DIALOG, [&dialog](wxInitDialogEvent& event) {
        event.Skip();
        dialog.Centre(wxBOTH);
    });
    if (link.starts_with(kComponentLink)) {
        dialog.SelectInternal();
        const ComponentId id(link.substr(kComponentLink.size()));
        // Without a package, or with an id that it doesn't hold, the component list starts empty.
        if (const TDFRefModel* linked = package ? package->FindComponentById(id) : nullptr) {
            dialog.SelectInternalLink(linked->GetName(), *linked);
            dialog.SetLinkKind(LinkKindName(*linked));
        }
    } else if (!link.empty()) {
        dialog.SetExternalLink(link);
        dialog.SelectExternal();
    }
    if (!dialog.Run())
        return false;

    // Stays empty when no component is chosen, so the old link survives and the result is false.
    // An empty address still counts as a choice and clears the link.
    std::optional<std::string> chosen;
    if (dialog.IsExternalLink())
        chosen = dialog.GetExternalLink();
    else if (const TDFRefModel* component = dialog.GetLinkKind() != -1 ? dialog.GetInternalLink() : nullptr)
        chosen = std::string(kComponentLink) + component->GetComponentId().ToString();
    if (chosen)
        link = *chosen;
    return chosen.has_value();
}

}  // namespace partora
