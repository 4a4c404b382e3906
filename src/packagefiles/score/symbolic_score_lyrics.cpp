/*
 * Binds parts to lyric components through m_lyrics, a list of part and component pairs that every
 * lookup here searches. Loading or creating a lyric adds a pair, and Unbind removes it together
 * with the part's words. Since that clears the words in memory, SaveLyric writes changed ones out
 * first. Choosing another lyric and making a new one both go through SaveLyric for that reason.
 * Functions that create, read or write components need m_package, so Open must have run before
 * them.
 */
#include "base/prompts.h"
#include "base/text.h"
#include "core/score/score_services.h"
#include "packagefiles/score/symbolic_score.h"
#include "xmlscore/lyric_file.h"

namespace partora {
namespace {

/// How a part reads the lyric file that the package gives it.
class PackageLyrics : public ScoreFiles {
public:
    std::optional<ListaSillabe> ReadLyr(std::string_view text, const Spartito& part) override
    {
        return partora::ReadLyr(text, &part);
    }
};

}  // namespace

LyrKF* SymbolicScore::GetLyricItem(const Spartito& part) const
{
    // A pair whose component handle is empty counts as no binding, so callers get null for it.
    const auto found =
        std::ranges::find_if(m_lyrics, [&](const Binding& bound) { return bound.part == &part && bound.item; });
    return found == m_lyrics.end() ? nullptr : found->item.Get();
}

Spartito* SymbolicScore::FindSinger(const LyrKF& item) const
{
    const auto found =
        std::ranges::find_if(m_lyrics, [&](const Binding& bound) { return bound.item == &item && bound.part; });
    return found == m_lyrics.end() ? nullptr : found->part.Get();
}

std::optional<std::string> SymbolicScore::WriteLyric(const LyrKF& item) const
{
    const Spartito* part = FindSinger(item);
    if (!part)
        return std::nullopt;
    return SalvaLyr(part->GetLyrics(), {part->GetNumero(), item.GetComponentId().ToString(), item.GetExtraText()});
}

void SymbolicScore::UnlinkLyric(const LyrKF& item)
{
    if (Spartito* part = FindSinger(item))
        Unbind(*part);
}

// Drops the words without writing them; the component itself stays in the package and can be
// chosen again.
void SymbolicScore::Unbind(Spartito& part)
{
    part.GetLyrics() = {};
    std::erase_if(m_lyrics, [&](const Binding& bound) { return bound.part == &part; });
}

bool SymbolicScore::LoadLyrics(Spartito& part, LyrKF& item, const Package& package)
{
    PackageLyrics reader;
    // Provided only until this function returns. It is declared after the reader, so it is
    // withdrawn before the reader is destroyed.
    const Provide<ScoreFiles> reading{reader};
    if (!part.LoadLyrics(item.secondText, package.ReadComponentFile(item, item.secondText)))
        return false;
    // ChooseLyric offers a part only the components that carry its number.
    item.partNumber = part.GetNumero();
    m_lyrics.push_back({&part, &item});
    return true;
}

LyrKF& SymbolicScore::BindNewItem(Spartito& part, const std::string& language)
{
    // A part "Alto" with language "en" gives "Alto:en"; a part without a name gives just "en".
    const std::string title = part.GetNome().empty() ? language : part.GetNome() + ":" + language;
    LyrKF& item = m_package->NewLyricComponent({}, part.GetNumero(), language, title);
    m_lyrics.push_back({&part, &item});
    // Marked so that SaveLyric writes the file before the part gives the lyric up.
    item.modified = true;
    return item;
}

void SymbolicScore::MarkLyricChanged(const Spartito& part)
{
    if (LyrKF* item = GetLyricItem(part))
        item->modified = true;
}

bool SymbolicScore::SaveLyric(Spartito& part)
{
    // Gives words that have no component yet a new one, so a missing item below means that there
    // are no words to lose.
    PrepareSave();
    LyrKF* item = GetLyricItem(part);
    if (!item)
        return true;
    if (item->modified) {
        MessageBox("saving lyric:" + item->GetSecondText(), "");
        // Words that cannot all be written stay with the part, and the file keeps what it had.
        const std::optional<std::string> words = WriteLyric(*item);
        if (!words)
            return false;
        if (!m_package->WriteComponentFile(item->secondText, *words)) {
            InfoBox("Can't open file");
            return false;
        }
        // Cleared only after the write succeeded, so a failed save is tried again next time.
        item->modified = false;
    }
    Unbind(part);
    m_package->SetModified();
    return true;
}

bool SymbolicScore::StoreLyric(const Spartito& part)
{
    // Goes by comparing the text with the file, not by the modified flag, which it leaves as it
    // is.
    const LyrKF* item = GetLyricItem(part);
    if (!item || part.GetLyrics().IsEmpty())
        return true;
    const std::optional<std::string> text = WriteLyric(*item);
    if (!text || text == m_package->ReadComponentFile(*item, item->secondText))
        return true;
    if (!m_package->WriteComponentFile(item->secondText, *text)) {
        InfoBox("Can't open file");
        return false;
    }
    return true;
}

bool SymbolicScore::ChooseLyric(Spartito& part)
{
    // Must precede the listing, so that a component made here for unbound words is among the
    // choices.
    PrepareSave();
    std::vector<LyrKF*> items = m_package->GetItems<LyrKF>();
    if (items.empty()) {
        InfoBox("No Lyric files present");
        return false;
    }
    std::erase_if(items, [&](const LyrKF* item) { return item->partNumber != part.GetNumero(); });
    if (items.empty()) {
        MessageBox(Format("No Lyric files present for %s", part.GetNome().empty() ? "this part" : part.GetNome()));
        return false;
    }

    // This entry takes index 0, which shifts the components by one: choice 2 means items[1].
    std::vector<std::string> choices{"No Lyric"};
    for (const LyrKF* item : items)
        choices.push_back(item->GetName());
    const std::optional<int> choice =
        Use<Prompts>().AskPaletteChoice("Select the lyric", "lyric resources", choices, {300, 200});
    // The current words are stored before the chosen file is read, so picking the same lyric again
    // reads back what was just written.
    if (!choice || !SaveLyric(part))
        return false;
    if (*choice > 0 && LoadLyrics(part, *items[*choice - 1], *m_package))
        m_package->SetModified();
    return true;
}

LyrKF* SymbolicScore::NewLyric(Spartito& part)
{
    // The words that the part sings are stored and let go before the question, whatever its answer.
    if (!part.GetLyrics().IsEmpty() && !SaveLyric(part))
        return nullptr;
    const auto language =
        Use<Prompts>().AskText("Please enter the language", "Settings lyric language", {}, BoxOwner::ActiveWindow);
    if (!language)
        return nullptr;
    // Still needed when SaveLyric was skipped: a part with no words can be bound to an empty
    // lyric, and GetLyricItem would go on finding that older pair first.
    Unbind(part);
    return &BindNewItem(part, *language);
}

}  // namespace partora
