/// The dialogs of the free texts and pictures on a page.
#pragma once

#include "base/files.h"
#include "base/ui/dialog.h"
#include "base/ui/fields.h"
#include "core/graphics/system_font.h"
#include "dialogs/edits/entries.h"

#include <functional>
#include <optional>
#include <string>

namespace partora {

class CasellaImg;
class CasellaTxt;

/// `Drag` ended the dialog without OK, taking nothing, and left the mouse to place the box.
enum class BoxAnswer { Cancel, Ok, Drag };

/// What the two dialogs share: the place, OK, Cancel and Drag.
class BoxDialog : public Dialog {
public:
    /// Numbers as the caller formats them.
    void SetX(const std::string& text) const { m_x.Set(text); }
    void SetY(const std::string& text) const { m_y.Set(text); }
    float GetX() const { return m_x.GetReal(); }
    float GetY() const { return m_y.GetReal(); }

    BoxAnswer Ask() { return Run() ? BoxAnswer::Ok : m_drag ? BoxAnswer::Drag : BoxAnswer::Cancel; }

protected:
    BoxDialog(const char* name, const char* title);

    void AddPosition(Form form, int dragId);
    Verdict CheckPosition() const;
    /// The checks of OK; false leaves the dialog open.
    virtual bool Accept() = 0;
    /// Puts the page's mouse into the drag that suits the box.
    virtual void StartDrag() const = 0;

private:
    TextField m_x;
    TextField m_y;
    bool m_drag = false;
};

/// "Page Text": where a text box stands, its text, alignment and font.
class CasellaTxtDlg : public BoxDialog {
public:
    CasellaTxtDlg();

    void SetText(const std::string& text) const { m_text.Set(text); }
    std::string GetText() const { return m_text.Get(); }
    /// The font of the text field.
    void SetFont(const SystemFont& font);
    using BoxDialog::SetFont;
    SystemFont GetFont() const { return m_font; }
    /// 0 left, 1 right, 2 centred.
    void SetAlign(int alignment) const { m_align.Set(alignment); }
    /// 1, right, also when none is chosen.
    int GetAlign() const;

private:
    bool Accept() override;
    void StartDrag() const override;

    SystemFont m_font;
    TextField m_text;
    ChoiceField m_align;
};

/// "Page Image": where a picture stands, its size and its file.
class CasellaImgDlg : public BoxDialog {
public:
    /// `accept` is asked after the checks of OK, and may still keep the dialog open.
    explicit CasellaImgDlg(std::function<bool(const CasellaImgDlg&)> accept = {});

    void SetWidth(const std::string& text) const { m_width.Set(text); }
    void SetHeight(const std::string& text) const { m_height.Set(text); }
    void SetPath(const Path& path) const;
    int GetWidth() const { return m_width.GetInt(); }
    int GetHeight() const { return m_height.GetInt(); }
    Path GetPath() const;
    /// A picture that the package holds in a pack has no path on the disk; its dialog finds it all the same.
    void SetPresentPicture(const Path& path) { m_present = path; }
    /// The path is still the one of the picture that the box shows.
    bool KeepsPicture() const { return !m_present.empty() && GetPath() == m_present; }

private:
    bool Accept() override;
    void StartDrag() const override;

    std::function<bool(const CasellaImgDlg&)> m_accept;
    Path m_present;
    TextField m_path;
    TextField m_width;
    TextField m_height;
};

BoxAnswer RunCasellaTxtDlg(CasellaTxt& box);

/// Adds an image file to the package and answers its name there. None, after a report, when that fails.
using PictureAdder = std::function<std::optional<std::string>(const Path&)>;

/// `folder` is where the package's pictures lie.
BoxAnswer RunCasellaImgDlg(CasellaImg& box, const Path& folder, const PictureAdder& addPicture);

}  // namespace partora
