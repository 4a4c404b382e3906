#include "editor/editor_services.h"

#include "editor/commands/execution_commands.h"
#include "editor/views/canvas_painting.h"
#include "editor/views/view_manager.h"
#include "package/package.h"

namespace partora {

void EditorViews::RefreshViews(int part)
{
    Views().RefreshViews(part);
}

void EditorViews::SetTitle(const std::string& title)
{
    if (CurView().CurScrObject)
        CurWindow().SetTitle(title);
}

void EditorViews::CopyRectToClipboard(const GRect& rect)
{
    if (CurView().CurCanvas)
        partora::CopyRectToClipboard(*CurView().CurCanvas, rect);
}

void EditorViews::ControlExecution(const EditCommand& command)
{
    Execution().ControlExecution(command);
}

void EditorPackage::NotifyPartInserted(int place, const std::string& name)
{
    if (Package* package = Views().GetPackage())
        package->InsertPartItem(place, name);
}

void EditorPackage::NotifyPartRemoved(int place)
{
    if (Package* package = Views().GetPackage())
        package->RemovePartItem(place);
}

void EditorPackage::NotifyPartMoved(int from, int to)
{
    if (Package* package = Views().GetPackage())
        package->MovePartItem(from, to);
}

void EditorPackage::NotifyModified()
{
    if (Package* package = Views().GetPackage())
        package->SetModified();
}

}  // namespace partora
