#include "base/ui/toolkit_prompts.h"

#include "base/ui/active_frame.h"
#include "base/ui/dialog.h"

#include <wx/progdlg.h>

namespace partora {
namespace {

long IconStyle(Icon icon)
{
    switch (icon) {
    case Icon::Information: return wxICON_INFORMATION;
    case Icon::Warning: return wxICON_WARNING;
    case Icon::Error: return wxICON_ERROR;
    case Icon::None: break;
    }
    return wxICON_NONE;
}

/// Here patterns heed case, and "*.*" would hide the files without an extension.
std::string PatternsOfBothCases(std::string_view patterns)
{
    return patterns == "*.*" || patterns == "*" ? "*" : ToLower(patterns) + ";" + ToUpper(patterns);
}

wxString ToolkitWildcard(const std::string& wildcard)
{
    auto fields = Split(wildcard, '|');
    if (fields.size() == 1)
        fields.push_back(fields[0]);
    std::string result;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
        result += (i ? "|" : "") + std::string(fields[i]) + "|" + PatternsOfBothCases(fields[i + 1]);
    return ToWx(result);
}

std::optional<Path> AskFile(const FileRequest& request, long style)
{
    wxFileDialog chooser(ActiveWindow(), ToWx(request.title), PathToWx(request.folder), ToWx(request.name),
                         ToolkitWildcard(request.wildcard), style);
    if (chooser.ShowModal() != wxID_OK)
        return std::nullopt;
    return PathFromWx(chooser.GetPath());
}

}  // namespace

ToolkitPrompts::ToolkitPrompts() = default;
ToolkitPrompts::~ToolkitPrompts() = default;

void ToolkitPrompts::Tell(const std::string& text, const std::string& caption, Icon icon)
{
    wxMessageBox(ToWx(text), ToWx(caption), wxOK | wxCENTRE | IconStyle(icon), ActiveWindow());
}

Answer ToolkitPrompts::Ask(const std::string& text, const std::string& caption, bool withCancel)
{
    const int answer =
        wxMessageBox(ToWx(text), ToWx(caption), wxYES_NO | wxICON_NONE | (withCancel ? wxCANCEL : 0), ActiveWindow());
    if (answer == wxYES)
        return Answer::Yes;
    return answer == wxNO || !withCancel ? Answer::No : Answer::Cancel;
}

std::optional<std::string> ToolkitPrompts::AskText(const std::string& message, const std::string& caption,
                                                   const std::string& initial)
{
    Dialog dialog("textprompt", caption);
    dialog.Body().Label(message);
    const TextField text = dialog.Body().Text("text", {}, 36);
    text.Set(initial);
    text->SelectAll();
    dialog.AddOk("ok");
    dialog.AddCancel("cancel");
    return dialog.Run() ? std::optional(text.Get()) : std::nullopt;
}

std::optional<int> ToolkitPrompts::AskChoice(const std::string& message, const std::string& caption,
                                             const std::vector<std::string>& choices)
{
    Dialog dialog("choiceprompt", caption);
    if (!message.empty())
        dialog.Body().Label(message);
    const ListField list = dialog.Body().List("choices", choices, {50, 8});
    list.Set(0);
    list.OnDoubleClick([&] { dialog.Finish(true); });
    dialog.AddOk("ok", [&] { return list.Get() >= 0; });
    dialog.AddCancel("cancel");
    return dialog.Run() ? std::optional(list.Get()) : std::nullopt;
}

std::optional<Path> ToolkitPrompts::AskFileToOpen(const FileRequest& request)
{
    // Only the chooser for saving has a field for a new name.
    return AskFile(request, request.mayBeNew ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

std::optional<Path> ToolkitPrompts::AskFileToSave(const FileRequest& request)
{
    return AskFile(request, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

std::optional<Path> ToolkitPrompts::AskFolder(const FileRequest& request)
{
    wxDirDialog chooser(nullptr, ToWx(request.title), PathToWx(request.folder));
    if (chooser.ShowModal() != wxID_OK)
        return std::nullopt;
    return PathFromWx(chooser.GetPath());
}

void ToolkitPrompts::BeginBusy()
{
    wxBeginBusyCursor();
}

void ToolkitPrompts::EndBusy()
{
    wxEndBusyCursor();
}

void ToolkitPrompts::BeginProgress(const std::string& title, const std::string& message, int total)
{
    m_progress.push_back(std::make_unique<wxProgressDialog>(ToWx(title), ToWx(message), std::max(total, 1), nullptr,
                                                            wxPD_APP_MODAL | wxPD_AUTO_HIDE));
}

void ToolkitPrompts::UpdateProgress(int done, const std::string& message)
{
    wxProgressDialog& box = *m_progress.back();
    box.Update(std::clamp(done, 0, box.GetRange()), ToWx(message));
}

void ToolkitPrompts::EndProgress()
{
    m_progress.pop_back();
}

}  // namespace partora
