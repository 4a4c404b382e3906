#include "dialogs/page_box_dialogs.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/score/pagina.h"
#include "core/screen/mouse.h"
#include "dialogs/font_choice.h"

#include <algorithm>

namespace partora {

BoxDialog::BoxDialog(const char* name, const char* title)
    : Dialog({name, 105}, title, nullptr, kDialogStyle | wxRAISED_BORDER)
{
    AddOk({"button18", 118}, [this] { return Accept(); });
    AddCancel({"button19", 117});
}

void BoxDialog::AddPosition(Form form, int dragId)
{
    m_x = form.Text({"x", 107}, {"X", {"statictext7", 106}}, 11);
    m_y = form.Text({"y", 109}, {"Y", {"statictext9", 108}}, 11);
    // What was entered is not taken: the box keeps what it had, and the next click on the page places it.
    form.Button({"Drag", dragId}, "Drag", [this] {
        m_drag = true;
        StartDrag();
        Finish(false);
    });
}

Verdict BoxDialog::CheckPosition() const
{
    return m_x.Get().empty() || m_y.Get().empty() ? Complaint{"Empty Coordinates!", "Message", Icon::None} : Verdict();
}

CasellaTxtDlg::CasellaTxtDlg() : BoxDialog("casellatxtdlg", "Page Text"), m_font{.face = "Arial", .pointSize = 14}
{
    m_text = Body().MultiLine({"testo", 116}, {50, 6});
    m_text->SetFont(ToWxFont(m_font));
    Form look = Body().Row();
    m_align = look.Choice({"choice", 115}, {"Align", {"statictext20", 119}}, {"Left", "Right", "Centre"});
    m_align.Set(0);
    look.Button({"font", 114}, "Font", [this] { SetFont(ChooseFont(*this, m_font).value_or(m_font)); });
    AddPosition(Body().Row(), 6001);
}

void CasellaTxtDlg::SetFont(const SystemFont& font)
{
    m_font = font;
    m_text->SetFont(ToWxFont(m_font));
}

int CasellaTxtDlg::GetAlign() const
{
    constexpr int kRight = 1;
    return m_align.Get() < 0 ? kRight : m_align.Get();
}

bool CasellaTxtDlg::Accept()
{
    if (GetText().empty())
        MessageBox("Empy Text!");
    else if (!Passes(CheckPosition()) ||
             !Passes(m_align.Get() < 0 ? Complaint{"Specify the Alignment!", "Message", Icon::None} : Verdict()))
        return false;
    return true;
}

void CasellaTxtDlg::StartDrag() const
{
    GetMouse().SetDefaultBox();
}

CasellaImgDlg::CasellaImgDlg(std::function<bool(const CasellaImgDlg&)> accept)
    : BoxDialog("casellaimgdlg", "Page Image"), m_accept(std::move(accept))
{
    Form file = Body().Row();
    m_path = file.Text({"path", 6001}, {"Image Path:", {"statictext3", 6003}}, 32);
    file.Button({"button2", 6002}, "...", [this] {
        if (const std::optional<Path> path =
                Use<Prompts>().AskFileToOpen({.title = "Browsing", .wildcard = "*.*", .message = "Choose a file"}))
            SetPath(*path);
    });
    Form columns = Body().Row();
    AddPosition(columns.Box({"Position", {"staticbox2", 6005}}), 6004);
    Form size = columns.Box({"Dimensions", {"staticbox3", 6006}});
    m_width = size.Text({"width", 111}, {"Width", {"statictext11", 110}});
    m_height = size.Text({"height", 113}, {"Height", {"statictext13", 112}});
}

void CasellaImgDlg::SetPath(const Path& path) const
{
    m_path->ChangeValue(PathToWx(path));
}

Path CasellaImgDlg::GetPath() const
{
    return PathFromWx(m_path->GetValue());
}

bool CasellaImgDlg::Accept()
{
    return Passes(CheckPosition()) &&
           Passes(CheckImageBox(m_width.Get(), m_height.Get(), KeepsPicture() || FileExists(GetPath()))) &&
           (!m_accept || m_accept(*this));
}

void CasellaImgDlg::StartDrag() const
{
    GetMouse().SetBox(GetHeight(), GetWidth());
}

namespace {

void StorePosition(Casella& box, const BoxDialog& dialog)
{
    // Farther out, the box would be saved where no file reads it back.
    box.x = std::clamp(dialog.GetX(), -Casella::kFarthest, Casella::kFarthest);
    box.y = std::clamp(dialog.GetY(), -Casella::kFarthest, Casella::kFarthest);
}

}  // namespace

BoxAnswer RunCasellaTxtDlg(CasellaTxt& box)
{
    CasellaTxtDlg dialog;
    dialog.SetX(Format("%f", box.x));
    dialog.SetY(Format("%f", box.y));
    dialog.SetFont(box.GetFont());
    dialog.SetText(box.GetContent());
    dialog.SetAlign(static_cast<int>(box.alignment));
    const BoxAnswer answer = dialog.Ask();
    if (answer != BoxAnswer::Ok)
        return answer;
    StorePosition(box, dialog);
    box.height = box.width = Casella::kInitialSize;
    box.SetText(dialog.GetText());
    box.alignment = static_cast<Alignment>(dialog.GetAlign());
    box.SetFont(dialog.GetFont());
    return answer;
}

BoxAnswer RunCasellaImgDlg(CasellaImg& box, const Path& folder, const PictureAdder& addPicture)
{
    std::optional<std::string> name;
    CasellaImgDlg dialog([&](const CasellaImgDlg& entered) {
        name = entered.KeepsPicture() ? box.GetContent() : addPicture(entered.GetPath());
        return name.has_value();
    });
    const Path present = SafeJoinPlain(folder, box.GetContent()).value_or(Path());
    dialog.SetPresentPicture(present);
    dialog.SetX(Format("%f", box.x));
    dialog.SetY(Format("%f", box.y));
    dialog.SetHeight(Format("%d", box.height));
    dialog.SetWidth(Format("%d", box.width));
    dialog.SetPath(present);
    const BoxAnswer answer = dialog.Ask();
    if (answer != BoxAnswer::Ok)
        return answer;
    StorePosition(box, dialog);
    box.width = dialog.GetWidth();
    box.height = dialog.GetHeight();
    box.SetFileName(*name);
    box.LoadImage(dialog.GetPath(), box.height, box.width);
    return answer;
}

}  // namespace partora
