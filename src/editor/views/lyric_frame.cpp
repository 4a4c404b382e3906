#include "editor/views/lyric_frame.h"

#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "core/score/lyric_tokens.h"
#include "core/score/score_services.h"
#include "editor/bars/tool_icons.h"
#include "editor/views/view_manager.h"
#include "xmlscore/lyric_file.h"

#include <wx/toolbar.h>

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
constexpr int kFaultField = 1;

void ReportFileFault(const Path& file)
{
    MessageBox("Cannot open file " + PathToText(file), "Error!", Icon::Warning);
}

}  // namespace

LyricFrame::LyricFrame(wxFrame& scoreFrame) : LyricFrame(&scoreFrame, {520, 340}) {}

LyricFrame::LyricFrame() : LyricFrame(nullptr, {450, 300}) {}

LyricFrame::LyricFrame(wxFrame* parent, const wxSize& size)
    : wxFrame(parent, wxID_ANY, "Lyric Editor", {100, 100}, size, wxDEFAULT_FRAME_STYLE, "lyric_editor"),
      m_text(
          new wxTextCtrl(this, 100, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE, wxDefaultValidator, "text"))
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    SetIcons(LoadScoreFrameIcon());
    BuildBars();
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnCommand(event.GetId()); });
    SetTokenView(true);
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
    for (const auto& [id, icon, help] : kTools) {
        if (id == wxID_SEPARATOR)
            tools->AddSeparator();
        else
            tools->AddTool(id, help, LoadToolIcon(icon), help,
                           id == kViewTokens || id == kAbout ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    tools->Realize();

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
    case kViewTokens: return SetTokenView(!m_tokenView);
    case kLink: return Link();
    case kExit: Close();
    }
}

std::string LyricFrame::GetTokenText() const
{
    return m_tokenView ? FromWx(m_text->GetValue()) : m_hiddenTokens;
}

void LyricFrame::ShowTokenText(const std::string& text)
{
    m_hiddenTokens = text;
    m_text->ChangeValue(ToWx(m_tokenView ? text : StripTokens(text, true)));
}

void LyricFrame::SetTokenView(bool on)
{
    const std::string text = GetTokenText();
    m_tokenView = on;
    ShowTokenText(text);
    m_text->SetEditable(on);
    GetToolBar()->ToggleTool(kViewTokens, on);
    for (const int tool : {kCut, kCopy, kPaste, kSave})
        GetToolBar()->EnableTool(tool, on);
}

void LyricFrame::SetLyric(Spartito& part)
{
    m_part = &part;
    m_baseLine = part.GetLyrics().baseLine;
    m_lineDistance = part.GetLyrics().lineDistance;
    ShowTokenText(part.GetLyrics().GetTokenText());
}

void LyricFrame::OnNew()
{
    ShowTokenText("");
    m_file.clear();
    m_baseLine = m_lineDistance = 1;
}

void LyricFrame::OnOpen()
{
    const auto path = Use<Prompts>().AskFileToOpen({"Open", kTextFiles});
    if (!path)
        return;
    const std::optional<std::string> file = ReadFile(*path);
    if (!file)
        return ReportFileFault(*path);
    std::string text;
    for (const std::string_view line : SplitLines(*file))
        text.append(line) += '\n';
    m_file = *path;
    ShowTokenText(text);
}

void LyricFrame::OnSave()
{
    const auto path = m_file.empty() ? Use<Prompts>().AskFileToSave({"Save", kTextFiles}) : m_file;
    if (path && !WriteFile(*path, GetTokenText()))
        ReportFileFault(*path);
}

void LyricFrame::OnExportHTML()
{
    const auto path = Use<Prompts>().AskFileToSave({"Save", "HTML Files (*.htm)|*.htm"});
    if (path && !ExportHTML(GetTokenText(), *path))
        ReportFileFault(*path);
}

void LyricFrame::OnSettings()
{
    Dialog dialog("LyrDlg", "Lyric Settings ", this);
    Form box = dialog.Body().Box("Settings");
    const TextField baseLine = box.Text("inputBaseLine", "Baseline", 10);
    const TextField lineDistance = box.Text("inputInterLine", "Interline ", 10);
    // The part's own distances, whatever was chosen here and not yet linked.
    const ListaSillabe* shown = m_part ? &m_part->GetLyrics() : nullptr;
    baseLine.Set(Format("%f", shown ? shown->baseLine : 1.0));
    lineDistance.Set(Format("%f", shown ? shown->lineDistance : 1.0));
    dialog.AddOk("okButton");
    dialog.AddCancel("CancelButton");
    if (dialog.Run()) {
        m_baseLine = LeadingReal(baseLine.Get());
        m_lineDistance = LeadingReal(lineDistance.Get());
    }
}

void LyricFrame::Link()
{
    if (!m_tokenView)
        return;
    const std::string text = GetTokenText();
    const std::optional<TokenFault> fault = CheckTokens(text);
    SetStatusText(fault ? ToWx(fault->message) : "", kFaultField);
    if (fault) {
        const long after = static_cast<long>(fault->position) + 1;
        m_text->SetSelection(after, after + 1);
        return m_text->SetFocus();
    }
    if (text.empty())
        return;
    if (GetParent())
        GetParent()->SetFocus();
    if (!m_part)
        return;

    // A text that cannot be linked must not cost the part the lyric that it has.
    ListaSillabe lyrics;
    lyrics.baseLine = m_baseLine;
    lyrics.lineDistance = m_lineDistance;
    if (!lyrics.LinkLyricText(text, *m_part))
        return;
    m_part->GetLyrics() = std::move(lyrics);
    Use<ScorePackage>().NotifyModified();
    Views().RefreshAll();
}

}  // namespace partora
