/// The dialogs of the free texts and pictures on a page.
#pragma once

#include "base/files.h"

#include <functional>

namespace partora {

class CasellaImg;
class CasellaTxt;

/// `Drag` also takes the entries, and asks for the box to be placed with the mouse.
enum class BoxAnswer { Cancel, Ok, Drag };

BoxAnswer RunCasellaTxtDlg(CasellaTxt& box);

/// Adds an image file to the package and answers its name there. None, after a report, when that fails.
using PictureAdder = std::function<std::optional<std::string>(const Path&)>;

/// `folder` is where the package's pictures lie.
BoxAnswer RunCasellaImgDlg(CasellaImg& box, const Path& folder, const PictureAdder& addPicture);

}  // namespace partora
