/// The chord editor's one window: the lists that choose a chord, its diagram and its comment.
#pragma once

#include "base/ui/form.h"
#include "fretmap/diagram_panel.h"

namespace fretmap {

class TForm1 : public wxFrame {
public:
    TForm1();

private:
    void AddChoosers(partora::Form row);
    void AddComment(partora::Form& body);
    void BindChoosers();
    void NStringsChange();
    void NotesClick();
    void NamesClick();
    void VarsChange();
    void BtnFilClick();
    void BtnNewClick();
    void BtnInsClick();
    void BtnExtClick();
    void CommentClick();
    /// Closes the diagram's in-place editors of the name, a finger and the position.
    void RemoveEditors();
    /// Draws the current chord, or leaves the diagram empty without one.
    void DrawChord();
    /// A handler that closes the in-place editors, acts, and shows what came of it.
    partora::Action Showing(partora::Action action);
    void ShowState();

    ChordEditor m_editor;
    partora::SpinField m_strings;
    partora::ListField m_tonics;
    partora::ListField m_names;
    partora::SpinField m_variant;
    partora::TextField m_comment;
    wxButton* m_new = nullptr;
    wxButton* m_insert = nullptr;
    DiagramPanel* m_diagram = nullptr;
};

}  // namespace fretmap
