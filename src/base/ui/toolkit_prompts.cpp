/*
 * Asks the user through modal wxWidgets boxes and choosers, and returns the answer as plain
 * values. Tell, Ask and AskOkCancel go through ShowBox, which builds a message box and returns the
 * id of the button that ended it. The file questions share AskFile, and the two list questions
 * share RunChoice. Texts are converted with ToWx on the way in, and a cancelled text, list, file
 * or folder question comes back as nullopt. The only state kept between calls is the stack of
 * progress boxes, which BeginProgress and EndProgress must push and pop in pairs.
 */
#include "base/ui/toolkit_prompts.h"

#include "base/ui/active_frame.h"
#include "base/ui/dialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/progdlg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace partora {
namespace {

// Icon::None gives an empty id, which ShowBox takes as the sign to leave the picture out.
wxArtID ArtOf(Icon icon)
{
    switch (icon) {
    case Icon::Information: return wxART_INFORMATION;
    case Icon::Warning: return wxART_WARNING;
    case Icon::Error: return wxART_ERROR;
    case Icon::Question: return wxART_QUESTION;
    case Icon::None: break;
    }
    return {};
}

/// Here patterns heed case, and "*.*" would hide the files without an extension.
std::string PatternsOfBothCases(std::string_view patterns)
{
    // "*.txt;*.mid" becomes "*.txt;*.mid;*.TXT;*.MID". The two patterns for all files become a
    // single "*", which has no case to double.
    return patterns == "*.*" || patterns == "*" ? "*" : ToLower(patterns) + ";" + ToUpper(patterns);
}

// The wildcard alternates labels and patterns, and only the patterns are doubled:
// "Text|*.txt|All|*.*" becomes "Text|*.txt;*.TXT|All|*".
wxString ToolkitWildcard(const std::string& wildcard)
{
    auto fields = Split(wildcard, '|');
    // A lone pattern serves as its own label: "*.mid" becomes "*.mid|*.mid;*.MID".
    if (fields.size() == 1)
        fields.push_back(fields[0]);
    std::string result;
    // The loop needs a whole pair, so a label left over at the end without a pattern is dropped.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
        result += (i ? "|" : "") + std::string(fields[i]) + "|" + PatternsOfBothCases(fields[i + 1]);
    return ToWx(result);
}

// The callers differ only in the style, which decides whether the file must exist and whether
// overwriting is confirmed. An empty message falls back to the title.
std::optional<Path> AskFile(const FileRequest& request, long style)
{
    wxFileDialog chooser(ActiveWindow(), ToWx(request.message.empty() ? request.title : request.message),
                         PathToWx(request.folder), ToWx(request.name), ToolkitWildcard(request.wildcard), style);
    chooser.SetTitle(ToWx(request.title));
    if (chooser.ShowModal() != wxID_OK)
        return std::nullopt;
    return PathFromWx(chooser.GetPath());
}

// One possible button: the style flag that asks for it, the id that ShowBox returns for it, and
// the window name it is given.
struct BoxButton {
    long flag;
    wxWindowID id;
    const char* name;
};
// The order decides which button ShowBox makes the default one: OK comes before Cancel, and Yes
// before No. Where the buttons stand is left to wxStdDialogButtonSizer.
constexpr BoxButton kBoxButtons[] = {
    {wxOK, wxID_OK, "ok"}, {wxYES, wxID_YES, "yes"}, {wxNO, wxID_NO, "no"}, {wxCANCEL, wxID_CANCEL, "cancel"}};

/// A box of our own, for the desktop's leaves out the caption "Message" as its title. Unless told otherwise it opens
/// over the window that the user works in: a box without one can come up behind it. One that stands alone belongs
/// to no window at all, which the toolkit would otherwise choose for it. The first button is the default one.
int ShowBox(const std::string& text, const std::string& caption, long buttons, Icon icon = Icon::None,
            BoxOwner owner = BoxOwner::ActiveWindow)
{
    constexpr int kGap = 12;
    constexpr int kLineWidth = 480;
    const bool alone = owner == BoxOwner::None;
    // DialogOwner is asked only for the palette frame; for the active window the parent is looked
    // up at the moment the box opens.
    wxWindow* parent = alone                             ? nullptr
                       : owner == BoxOwner::PaletteFrame ? Use<DialogOwner>().PaletteFrame()
                                                         : ActiveWindow();
    wxDialog box(parent, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | (alone ? wxDIALOG_NO_PARENT : 0), "messagebox");
    auto* message = new wxBoxSizer(wxHORIZONTAL);
    if (const wxArtID art = ArtOf(icon); !art.empty())
        message->Add(new wxStaticBitmap(&box, wxID_ANY, wxArtProvider::GetBitmapBundle(art, wxART_MESSAGE_BOX)),
                     wxSizerFlags().Border(wxRIGHT, kGap));
    auto* label = new wxStaticText(&box, wxID_ANY, ToWx(text), wxDefaultPosition, wxDefaultSize, 0, "message");
    // The text is wrapped before the sizers measure it, so that the fitted box takes the height of
    // the broken lines.
    label->Wrap(kLineWidth);
    message->Add(label, wxSizerFlags(1).CentreVertical());

    auto* row = new wxStdDialogButtonSizer;
    wxButton* first = nullptr;
    for (const auto& [flag, id, name] : kBoxButtons) {
        // At least one flag of the table must be set: with none, `first` would stay null and the
        // calls after the loop would go through it.
        if (!(buttons & flag))
            continue;
        auto* button =
            new wxButton(&box, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
        // A wxDialog does not end by itself on Yes or No, so each button ends the box with its own
        // id. Capturing the box by reference holds because the handler runs only while ShowModal
        // is still on the stack.
        button->Bind(wxEVT_BUTTON, [&box, id = id](wxCommandEvent&) { box.EndModal(id); });
        row->AddButton(button);
        first = first ? first : button;
    }
    // The sizer lays its buttons out only on Realize, so this has to follow the last AddButton.
    row->Realize();
    first->SetDefault();
    first->SetFocus();
    // Escape and the close button answer with the mildest choice on offer: Cancel if there is one,
    // otherwise No, otherwise OK. The id must belong to a button that the box has.
    box.SetEscapeId((buttons & wxCANCEL) ? wxID_CANCEL : (buttons & wxNO) ? wxID_NO : wxID_OK);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(message, wxSizerFlags(1).Expand().Border(wxALL, kGap));
    column->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, kGap));
    box.SetSizerAndFit(column);
    // The window manager shortens a title that its bar cannot hold, and the bar also holds the box's icon and its
    // buttons; the width of the text alone would cut a long caption short.
    constexpr int kTitleBarControls = 120;
    // A caption 300 pixels wide asks for 300 * 6 / 5 + 120 = 480 pixels.
    const int titleWidth = box.GetTextExtent(ToWx(caption)).x * 6 / 5 + kTitleBarControls;
    const int screenWidth = wxDisplay(&box).GetClientArea().width;
    // Only widens, and after the fit, which would otherwise undo it. The -1 keeps the fitted
    // height, and the screen's width caps a very long caption.
    if (box.GetSize().x < titleWidth)
        box.SetSize(std::min(titleWidth, screenWidth), -1);
    // Centred last, since the widening above would shift the middle.
    box.Centre();
    return box.ShowModal();
}

}  // namespace

// Constructor and destructor are defined here, where wxProgressDialog is a complete type, because
// both may have to destroy the boxes that `m_progress` owns.
ToolkitPrompts::ToolkitPrompts() = default;
ToolkitPrompts::~ToolkitPrompts() = default;

void ToolkitPrompts::Tell(const std::string& text, const std::string& caption, Icon icon, BoxOwner owner)
{
    ShowBox(text, caption, wxOK, icon, owner);
}

Answer ToolkitPrompts::Ask(const std::string& text, const std::string& caption, bool withCancel, BoxOwner owner,
                           Icon icon)
{
    const int answer = ShowBox(text, caption, wxYES_NO | (withCancel ? wxCANCEL : 0), icon, owner);
    if (answer == wxID_YES)
        return Answer::Yes;
    // Closing a box without Cancel already arrives as wxID_NO through the escape id. The test of
    // `withCancel` makes sure that Answer::Cancel reaches only a caller that offered it.
    return answer == wxID_NO || !withCancel ? Answer::No : Answer::Cancel;
}

bool ToolkitPrompts::AskOkCancel(const std::string& text, const std::string& caption)
{
    // Closing the box counts as Cancel and gives false.
    return ShowBox(text, caption, wxOK | wxCANCEL) == wxID_OK;
}

std::optional<std::string> ToolkitPrompts::AskText(const std::string& message, const std::string& caption,
                                                   const std::string& initial, BoxOwner owner)
{
    Dialog dialog("textprompt", caption, nullptr,
                  owner == BoxOwner::None ? kDialogStyle | wxDIALOG_NO_PARENT : kDialogStyle);
    dialog.Body().Label(message);
    const TextField text = dialog.Body().Text("text", {}, 36);
    text.Set(initial);
    // With the initial text selected, typing replaces it at once.
    text->SelectAll();
    dialog.AddOk("ok");
    dialog.AddCancel("cancel");
    // An accepted empty field gives an empty string, which differs from the nullopt of a cancelled
    // dialog.
    return dialog.Run() ? std::optional(text.Get()) : std::nullopt;
}

std::optional<int> ToolkitPrompts::AskChoice(const std::string& message, const std::string& caption,
                                             const std::vector<std::string>& choices, BoxOwner owner)
{
    // Only BoxOwner::ActiveWindow gets the work frame as parent. For the others the parent is
    // null, and RunChoice adds wxDIALOG_NO_PARENT for BoxOwner::None.
    wxWindow* parent = owner == BoxOwner::ActiveWindow ? Use<DialogOwner>().WorkFrame() : nullptr;
    return RunChoice(message, caption, choices, parent, {}, owner);
}

std::optional<int> ToolkitPrompts::AskPaletteChoice(const std::string& message, const std::string& caption,
                                                    const std::vector<std::string>& choices, ChoiceSize size)
{
    return RunChoice(message, caption, choices, Use<DialogOwner>().PaletteFrame(), size);
}

std::optional<int> ToolkitPrompts::RunChoice(const std::string& message, const std::string& caption,
                                             const std::vector<std::string>& choices, wxWindow* parent, ChoiceSize size,
                                             BoxOwner owner)
{
    Dialog dialog("choiceprompt", caption, parent,
                  owner == BoxOwner::None ? kDialogStyle | wxDIALOG_NO_PARENT : kDialogStyle);
    // The size is fixed only if both sides are positive; otherwise the list's own {50, 8} decides.
    if (size.width > 0 && size.height > 0)
        dialog.FixSize({size.width, size.height});
    if (!message.empty())
        dialog.Body().Label(message);
    const ListField list = dialog.Body().List("choices", choices, {50, 8});
    // The first row is chosen from the start, so OK can be pressed straight away.
    list.Set(0);
    // A double click accepts the row just as OK does.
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
    // Unlike AskFileToOpen for a name that may be new, this has the chooser confirm before an
    // existing file is picked.
    return AskFile(request, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

std::optional<Path> ToolkitPrompts::AskFolder(const FileRequest& request)
{
    // A bare request drops the default style of the folder chooser.
    wxDirDialog chooser(nullptr, ToWx(request.message.empty() ? request.title : request.message),
                        PathToWx(request.folder), request.bare ? 0 : wxDD_DEFAULT_STYLE);
    chooser.SetTitle(ToWx(request.title));
    if (chooser.ShowModal() != wxID_OK)
        return std::nullopt;
    return PathFromWx(chooser.GetPath());
}

void ToolkitPrompts::BeginBusy()
{
    // wxWidgets counts these calls, so they may be nested; the normal cursor returns only when
    // each has met its EndBusy.
    wxBeginBusyCursor();
}

void ToolkitPrompts::EndBusy()
{
    wxEndBusyCursor();
}

void ToolkitPrompts::BeginProgress(const std::string& title, const std::string& message, int total)
{
    // A total of 0 or less becomes 1, so the range is never empty. Without wxPD_AUTO_HIDE a box
    // that reached its end would wait for the user to dismiss it.
    m_progress.push_back(std::make_unique<wxProgressDialog>(ToWx(title), ToWx(message), std::max(total, 1), nullptr,
                                                            wxPD_APP_MODAL | wxPD_AUTO_HIDE));
}

void ToolkitPrompts::UpdateProgress(int done, const std::string& message)
{
    if (m_progress.empty())
        return;
    wxProgressDialog& box = *m_progress.back();
    // Clamping keeps the value within what the box accepts: with a total of 10, a `done` of 12
    // shows as 10 and -1 as 0.
    box.Update(std::clamp(done, 0, box.GetRange()), ToWx(message));
}

void ToolkitPrompts::EndProgress()
{
    // Destroying the innermost box closes it, and later updates go to the one beneath. With no box
    // open, nothing happens.
    if (!m_progress.empty())
        m_progress.pop_back();
}

}  // namespace partora
