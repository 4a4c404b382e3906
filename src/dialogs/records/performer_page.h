/// The page of the classification dialog on which performers are added, changed and deleted.
#pragma once

#include "base/ui/form.h"
#include "package/classification.h"

namespace partora {

class PerformerPage {
public:
    PerformerPage(Form page, PerformerLIST performers, bool viewOnly);
    PerformerPage(const PerformerPage&) = delete;
    PerformerPage& operator=(const PerformerPage&) = delete;

    const PerformerLIST& GetPerformers() const { return m_performers; }

private:
    void ShowList(int row);
    /// The performer of that row; for -1 nobody.
    void ShowPerformer(int row);
    /// Until the next Save, which appends the fields as a new performer whatever row is selected meanwhile.
    void StartAdding();
    /// Choosing a row, or typing while one is chosen, changes that row's performer at the next Save.
    void StartChanging();
    void Save();
    void Delete();
    /// Turning to the page gives the focus to the list when nothing else on it can take it, as when viewing, and the
    /// toolkit's list then chooses its first row; nobody has chosen it, so it is unchosen again.
    void KeepUnchosenOnTurning(wxWindow& panel);

    /// What the next Save does. A performer shown for a chosen row is being changed, typed into or not.
    enum class Editing { Nothing, Adding, Changing };

    PerformerLIST m_performers;  ///< The working list, by row of the list box.
    bool m_viewOnly;
    Editing m_editing = Editing::Nothing;
    bool m_unchosenBeforeTurning = false;
    ListField m_list;
    TextField m_name;
    TextField m_role;
    wxButton* m_new;
    wxButton* m_save;
    wxButton* m_delete;
};

}  // namespace partora
