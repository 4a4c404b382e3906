#include "dialogs/page_box_dialogs.h"

#include "base/prompts.h"
#include "base/ui/dialog.h"
#include "core/score/pagina.h"
#include "dialogs/edits/entries.h"
#include "dialogs/font_choice.h"

namespace partora {
namespace {

class BoxDialog : public Dialog {
public:
    BoxAnswer Ask() { return !Run() ? BoxAnswer::Cancel : m_drag ? BoxAnswer::Drag : BoxAnswer::Ok; }

protected:
    BoxDialog(const char* name, const char* title, Casella& box) : Dialog({name, 105}, title), m_box(box)
    {
        AddOk({"button18", 118}, [this] { return Accept(); });
        AddCancel({"button19", 117});
    }

    void AddPosition(Form form, int dragId)
    {
        m_x = form.Text({"x", 107}, "X", 11);
        m_y = form.Text({"y", 109}, "Y", 11);
        m_x.Set(Format("%f", m_box.x));
        m_y.Set(Format("%f", m_box.y));
        form.Button({"Drag", dragId}, "Drag", [this] {
            if ((m_drag = Accept()))
                Finish(true);
        });
    }

    Verdict CheckPosition() const
    {
        return m_x.Get().empty() || m_y.Get().empty() ? Complaint{"Empty Coordinates!"} : Verdict();
    }

    void StorePosition()
    {
        constexpr float kFarthest = 100'000;
        m_box.x = std::clamp(m_x.GetReal(), -kFarthest, kFarthest);
        m_box.y = std::clamp(m_y.GetReal(), -kFarthest, kFarthest);
    }

    /// Checks the entries and writes them into the box.
    virtual bool Accept() = 0;

private:
    Casella& m_box;
    TextField m_x;
    TextField m_y;
    bool m_drag = false;
};

class CasellaTxtDlg : public BoxDialog {
public:
    explicit CasellaTxtDlg(CasellaTxt& box) : BoxDialog("casellatxtdlg", "Page Text", box), m_box(box), m_font(box.font)
    {
        m_text = Body().MultiLine({"testo", 116}, {50, 6});
        m_text->SetFont(ToWxFont(m_font));
        m_text.Set(box.content);
        Form look = Body().Row();
        m_align = look.Choice({"choice", 115}, "Align", {"Left", "Right", "Centre"});
        m_align.Set(static_cast<int>(box.alignment));
        look.Button({"font", 114}, "Font", [this] {
            m_font = ChooseFont(*this, m_font).value_or(m_font);
            m_text->SetFont(ToWxFont(m_font));
        });
        AddPosition(Body().Row(), 6001);
    }

private:
    bool Accept() override
    {
        if (m_text.Get().empty())
            MessageBox("Empy Text!");
        else if (!Passes(CheckPosition()) ||
                 !Passes(m_align.Get() < 0 ? Complaint{"Specify the Alignment!"} : Verdict()))
            return false;
        StorePosition();
        m_box.height = m_box.width = Casella::kInitialSize;
        m_box.content = m_text.Get();
        m_box.alignment = static_cast<Alignment>(std::max(m_align.Get(), 0));
        m_box.font = m_font;
        return true;
    }

    CasellaTxt& m_box;
    SystemFont m_font;
    TextField m_text;
    ChoiceField m_align;
};

class CasellaImgDlg : public BoxDialog {
public:
    CasellaImgDlg(CasellaImg& box, const Path& folder, PictureAdder addPicture)
        : BoxDialog("casellaimgdlg", "Page Image", box), m_box(box),
          m_present(SafeJoinPlain(folder, box.content).value_or(Path())), m_addPicture(std::move(addPicture))
    {
        Form file = Body().Row();
        m_path = file.Text({"path", 6001}, "Image Path:", 32);
        m_path->ChangeValue(PathToWx(m_present));
        file.Button({"button2", 6002}, "...", [this] {
            if (const std::optional<Path> path = Use<Prompts>().AskFileToOpen({"Choose a file", "*.*"}))
                m_path->ChangeValue(PathToWx(*path));
        });
        Form columns = Body().Row();
        AddPosition(columns.Box("Position"), 6004);
        Form size = columns.Box("Dimensions");
        m_width = size.Text({"width", 111}, "Width");
        m_height = size.Text({"height", 113}, "Height");
        m_width.SetInt(box.width);
        m_height.SetInt(box.height);
    }

private:
    Path GetPath() const { return PathFromWx(m_path->GetValue()); }
    /// The present picture may lie in a pack, where no path leads.
    bool KeepsPicture() const { return !m_present.empty() && GetPath() == m_present; }

    bool Accept() override
    {
        if (!Passes(CheckPosition()) ||
            !Passes(CheckImageBox(m_width.Get(), m_height.Get(), KeepsPicture() || FileExists(GetPath()))))
            return false;
        const std::optional<std::string> name = KeepsPicture() ? m_box.content : m_addPicture(GetPath());
        if (!name)
            return false;
        StorePosition();
        m_box.width = m_width.GetInt();
        m_box.height = m_height.GetInt();
        m_box.content = *name;
        m_box.ForgetPicture();
        return true;
    }

    CasellaImg& m_box;
    Path m_present;
    PictureAdder m_addPicture;
    TextField m_path;
    TextField m_width;
    TextField m_height;
};

}  // namespace

BoxAnswer RunCasellaTxtDlg(CasellaTxt& box)
{
    return CasellaTxtDlg(box).Ask();
}

BoxAnswer RunCasellaImgDlg(CasellaImg& box, const Path& folder, const PictureAdder& addPicture)
{
    return CasellaImgDlg(box, folder, addPicture).Ask();
}

}  // namespace partora
