/*
 * Runs a text editor window with two views of one lyric: the token text, which can be edited, and
 * the plain words, which are read-only. In the token view the control holds the newest text; in
 * the plain view m_tokenText does, because the control shows words without their tokens.
 * ToggleTokens carries the text between the two, and saving follows the same rule. Menu and
 * toolbar commands meet in OnCommand. Link checks the tokens, builds a fresh lyric and only then
 * hands it to the part, while the settings dialog changes just the distances that the next link
 * uses.
 */
#include "editor/views/lyric_frame.h"

#include "base/prompts.h"
#include "base/ui/data_pictures.h"
#include "base/ui/dialog.h"
#include "core/score/lyric_tokens.h"
#include "core/score/score_services.h"
#include "editor/bars/tool_icons.h"
#include "editor/views/view_manager.h"
#include "xmlscore/lyric_file.h"

#include <wx/toolbar.h>

#include <algorithm>
#include <cmath>

namespace partora {
namespace {

enum Command {
    kExportHtml = 50,
    kLink = 200,
    kViewTokens,
    kSettings,
    kOpen = 5000,
    kNew = 5002,
    kSave,
    kExit = 5006,
    kAbout = 5009,
    kCut = 5030,
    kCopy,
    kPaste,
};

/// A row without a label is a separator.
struct Item {
    int id = wxID_SEPARATOR;
    const char* label = "";
    const char* help = "";
};

const std::pair<const char*, std::vector<Item>> kMenus[] = {
    {"&File",
     {{kNew, "&New Lyric\tCtrl-N", "Crea un nuovo file"},
      {kOpen, "&Open Lyric\tCtrl-O", "Apre file esistente"},
      {kSave, "&Save Lyric\tCtrl-S", "Salva il file"},
      {kExportHtml, "&Export HTML\tCtrl-E", "Salva il file"},
      {},
      {kExit, "E&xit", "Quit "}}},
    {"&Edit",
     {{kCut, "&Cut\tCtrl-X", "Taglia"},
      {kCopy, "C&opy\tCtrl-C", "Copia"},
      {kPaste, "&Paste\tCtrl-V", "Incolla"},
      {kSettings, "Set&tings\tCtrl-I", "Shift"}}},
    {"&Command", {{kViewTokens, "&View tokens\tCtrl-K", "view"}, {kLink, "L&ink\tCtrl-J", "Link"}}},
    {"&Help", {{kAbout, "&About\tF1", "About LyricEditor"}}},
};

/// The label names the icon.
constexpr Item kTools[] = {
    {kNew, "new", "New file"},
    {kOpen, "open", "Open file"},
    {kSave, "save", "Save File"},
    {},
    {kCut, "cut", "Cut"},
    {kCopy, "copy", "Copy"},
    {kPaste, "paste", "Paste"},
    {},
    {kViewTokens, "view_tokens", "View"},
    {kLink, "link", "Link"},
    {},
    {kAbout, "help", "Help button"},
};

constexpr const char* kTextFiles = "TEXT Files (*.txt)|*.txt| LKF Files (*.lkf)|*.lkf";
// Counted from 0, this is the second field. The first is where the frame writes the help of its
// menu items, which would wipe out a message there.
constexpr int kFaultField = 1;

void ReportFileFault(const Path& file)
{
    MessageBox("Cannot open file " + PathToText(file), "Error!", Icon::Warning);
}

double ReadDistance(const std::string& text)
{
    const double value = LeadingReal(text);
    // NaN would pass through clamp, and an infinity would become the farthest line; both give 0
    // instead.
    return std::isfinite(value) ? std::clamp(value, -ListaSillabe::kFarthestLine, ListaSillabe::kFarthestLine) : 0;
}

}  // namespace

LyrDlgInt::LyrDlgInt() : Dialog("LyrDlg", "Lyric Settings ", wxGetActiveWindow())
{
    Form box = Body().Box({"Settings", "staticbox4"});
    m_baseLine = box.Text("inputBaseLine", {"Baseline", "Baseline"}, 10);
    m_interLine = box.Text("inputInterLine", {"Interline ", "statictext9"}, 10);
    AddOk("okButton");
    AddCancel("CancelButton");
}

void LyrDlgInt::Load(double baseLine, double lineDistance)
{
    m_baseLine.Set(Format("%f", baseLine));
    m_interLine.Set(Format("%f", lineDistance));
}

double LyrDlgInt::GetBaseLine() const
{
    return ReadDistance(m_baseLine.Get());
}

double LyrDlgInt::GetInterLine() const
{
    return ReadDistance(m_interLine.Get());
}

LyricFrame::LyricFrame(wxFrame& scoreFrame) : LyricFrame(&scoreFrame) {}

LyricFrame::LyricFrame() : LyricFrame(nullptr) {}

LyricFrame::LyricFrame(wxFrame* parent)
    : wxFrame(parent, wxID_ANY, "Lyric Editor", {100, 100}, {450, 300}, wxDEFAULT_FRAME_STYLE, "lyric_editor"),
      m_text(
          new wxTextCtrl(this, 100, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE, wxDefaultValidator, "text"))
{
    // Keeps command events that nothing here handles from climbing to the score frame, when that
    // is the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    SetIcons(LoadFrameIcon("lyric.svg"));
    BuildBars();
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnCommand(event.GetId()); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnExit(); });
    m_text->SetEditable(false);
    // m_tokenView is still false, so the toggle in StartNew ends in the token view. Both of its
    // steps use the toolbar, which BuildBars must have made before.
    StartNew();
    Show();
}

void LyricFrame::BuildBars()
{
    auto* bar = new wxMenuBar;
    for (const auto& [title, items] : kMenus) {
        auto* menu = new wxMenu;
        for (const Item& item : items)
            menu->Append(item.id, item.label, item.help);
        bar->Append(menu, title);
    }
    SetMenuBar(bar);

    wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, 500, "toolbar");
    tools->SetMargins(4, 4);
    for (const auto& [id, icon, help] : kTools) {
        if (id == wxID_SEPARATOR)
            tools->AddSeparator();
        else
            tools->AddTool(id, help, LoadToolIcon(icon), help,
                           id == kViewTokens || id == kAbout ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    tools->Realize();
    for (const int tool : {kViewTokens, kCut, kCopy, kPaste, kSave})
        tools->EnableTool(tool, false);

    constexpr int kFieldShares[] = {-1, -3};
    CreateStatusBar(2, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line")->SetStatusWidths(2, kFieldShares);
}

void LyricFrame::OnCommand(int id)
{
    switch (id) {
    case kNew: return OnNew();
    case kOpen: return OnOpen();
    case kSave: return OnSave();
    case kExportHtml: return OnExportHTML();
    case kCut: return m_text->Cut();
    case kCopy: return m_text->Copy();
    case kPaste: return m_text->Paste();
    case kSettings: return OnSettings();
    case kViewTokens: return OnViewTokens();
    case kLink: return OnLink();
    // Close sends the close event, so this way out runs OnExit just as the title bar's button
    // does.
    case kExit: Close();
    }
}

void LyricFrame::StartNew()
{
    OnNew();
    ToggleTokens();
}

void LyricFrame::ShowTokenText()
{
    m_text->ChangeValue(ToWx(m_tokenView ? m_tokenText : StripTokens(m_tokenText, true)));
}

// Flips the flag, then takes the control's text before ShowTokenText overwrites it. On leaving the
// token view with a text T typed in, m_tokenText becomes T and the control shows only its words.
// The next toggle brings T back without reading the control, since nothing can be typed in the
// plain view.
void LyricFrame::ToggleTokens()
{
    m_tokenView = !m_tokenView;
    if (!m_tokenView)
        m_tokenText = FromWx(m_text->GetValue());
    ShowTokenText();
    m_text->SetEditable(m_tokenView);
    GetToolBar()->ToggleTool(kViewTokens, m_tokenView);
    for (const int tool : {kCut, kCopy, kPaste, kSave})
        GetToolBar()->EnableTool(tool, m_tokenView);
}

// Puts token text that is not yet saved back into the control when the plain view hides it. It
// neither asks the user nor writes a file, and in the token view it does nothing.
void LyricFrame::CheckModified()
{
    if (!m_tokenView && m_tokenText != m_savedText)
        m_text->ChangeValue(ToWx(m_tokenText));
}

std::string LyricFrame::GetSavedForm() const
{
    return m_tokenView ? FromWx(m_text->GetValue()) : m_tokenText;
}

void LyricFrame::TakeAsSaved(const std::string& text)
{
    m_tokenText = m_savedText = text;
}

void LyricFrame::SetLyric(const std::string& tokenText, Spartito& part)
{
    CheckModified();
    if (!tokenText.empty()) {
        m_text->ChangeValue(ToWx(tokenText));
        // m_savedText stays as it was, so setting a lyric does not mark it as saved.
        m_tokenText = tokenText;
    }
    m_part = &part;
    m_lineDistance = part.GetLyrics().lineDistance;
    m_baseLine = part.GetLyrics().baseLine;
}

void LyricFrame::SetLanguage(const std::string& language, Spartito& part)
{
    m_language = language;
    m_part = &part;
}

void LyricFrame::OnNew()
{
    CheckModified();
    m_text->Clear();
    m_tokenText.clear();
    m_savedText.clear();
    // With no file the next save asks for a name, and the version left from the old file is not
    // looked at. The part stays bound, so the new text can still be linked to it.
    m_file.clear();
    GetToolBar()->EnableTool(kViewTokens, true);
    m_baseLine = m_lineDistance = 1;
}

void LyricFrame::OnOpen()
{
    CheckModified();
    GetToolBar()->EnableTool(kViewTokens, true);
    const auto path = Use<Prompts>().AskFileToOpen({"Open", kTextFiles});
    if (!path || path->empty())
        return;
    // Taken before the reading, so that a save of another program while it is read is not mistaken for this one.
    const std::optional<std::string> version = FileVersion(*path);
    const std::optional<std::string> file = ReadFile(*path);
    if (!file)
        return ReportFileFault(*path);
    std::string text;
    for (const std::string_view line : SplitLines(*file))
        text.append(line) += '\n';
    // Only now does the editor let go of the earlier file, so a cancelled or failed opening leaves
    // m_file and its version matching each other.
    m_file = *path;
    m_fileVersion = version;
    TakeAsSaved(text);
    ShowTokenText();
}

void LyricFrame::OnSave()
{
    if (m_file.empty())
        return SaveAs();
    // Another program may have saved the file since it was opened here, and its words would be lost unasked. It may
    // also save it while this one asks, or while this save waits for that of the other: then this save stops before
    // it writes, and the user is asked again.
    const std::string text = GetSavedForm();
    // The accepted version is the one that may be replaced. Say the file was opened at A and is
    // now at B: the user is asked, and Yes makes B the accepted one. If C arrives before the
    // write, the check given to ReplaceFile fails, savedMeanwhile sends the loop round, and the
    // user is asked about C.
    for (std::optional<std::string> accepted = m_fileVersion;;) {
        if (FileVersion(m_file) != accepted) {
            if (!AskYesNo(PathToText(m_file) +
                              " was saved by another program after it was opened here.\nSaving it now replaces that "
                              "save, and the other program's changes will be lost.\n\nSave over them? Answer No to "
                              "save the text under another name.",
                          "Warning!"))
                return SaveAs();
            accepted = FileVersion(m_file);
        }
        bool savedMeanwhile = false;
        std::optional<std::string> written;
        if (ReplaceFile(
                m_file, text, [&] { return FileVersion(m_file) == accepted; }, savedMeanwhile, &written)) {
            // Without this the next save would take the editor's own write for that of another
            // program.
            m_fileVersion = std::move(written);
            break;
        }
        if (!savedMeanwhile)
            return ReportFileFault(m_file);
    }
    TakeAsSaved(text);
}

// m_file is not changed, so a later save goes to the file last opened, or asks for a name again
// when there is none.
void LyricFrame::SaveAs()
{
    const auto path = Use<Prompts>().AskFileToSave({"Save", kTextFiles});
    if (!path)
        return;
    const std::string text = GetSavedForm();
    // It waits for another program's save of the same file, which would otherwise land after it and replace it.
    bool refused = false;
    if (!path->empty() && !ReplaceFile(*path, text, {}, refused))
        return ReportFileFault(*path);
    TakeAsSaved(text);
}

void LyricFrame::OnExportHTML()
{
    const auto path = Use<Prompts>().AskFileToSave({"Save", "HTML Files (*.htm)|*.htm"});
    if (path && !path->empty() && !ExportHTML(FromWx(m_text->GetValue()), *path))
        ReportFileFault(*path);
}

void LyricFrame::OnSettings()
{
    // The part's own distances, whatever was chosen here and not yet linked.
    const ListaSillabe* shown = m_part ? &m_part->GetLyrics() : nullptr;
    LyrDlgInt dialog;
    dialog.Load(shown ? shown->baseLine : 1.0, shown ? shown->lineDistance : 1.0);
    if (dialog.Run()) {
        m_lineDistance = dialog.GetInterLine();
        m_baseLine = dialog.GetBaseLine();
    }
}

void LyricFrame::OnExit()
{
    CheckModified();
    // The close handler does not pass the event on, so the window goes away only by this call.
    Destroy();
}

// The part is remembered even when nothing gets linked, as in the plain view or after a fault in
// the tokens, and the menu's next link uses it.
void LyricFrame::Link(Spartito* part)
{
    m_part = part;
    if (!GetParent())
        return MessageBox("DezedEzevuz already closed!", "ERROR!");
    if (!m_tokenView)
        return;
    m_tokenText = FromWx(m_text->GetValue());
    SetStatusText("", kFaultField);
    // Shows the message and selects the one character after the fault: for position 4 the caret
    // goes to 5, and the selection runs from 5 to 6.
    const auto show = [this](const TokenFault& fault) {
        SetStatusText(ToWx(fault.message), kFaultField);
        const long after = static_cast<long>(fault.position) + 1;
        m_text->SetInsertionPoint(after);
        m_text->SetSelection(after, after + 1);
        m_text->SetFocus();
    };
    if (!CheckTokens(m_tokenText, show))
        return;
    if (m_tokenText.empty())
        return;
    GetParent()->SetFocus();
    if (m_part) {
        // A text that cannot be linked must not cost the part the lyric that it has.
        ListaSillabe lyrics;
        lyrics.baseLine = m_baseLine;
        lyrics.lineDistance = m_lineDistance;
        if (lyrics.LinkLyricText(m_tokenText, *m_part)) {
            m_part->GetLyrics() = std::move(lyrics);
            // Told only after the new lyric is in place, so that whoever listens finds it there.
            Use<ScorePackage>().NotifyLyricChanged(*m_part);
        }
    }
    Views().RefreshAll();
}

}  // namespace partora
