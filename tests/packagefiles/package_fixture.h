/// A new package "Demo" in a storage directory of its own, with a stand-in for the score engine.
#pragma once

#include "base/id_generator.h"
#include "base/prompts.h"
#include "base/settings.h"
#include "base/text.h"
#include "package/media_components.h"
#include "package/protected_input_source.h"
#include "package/score_components.h"
#include "packagefiles/commands/add_file.h"
#include "packagefiles/talvo_file.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>

namespace partora {

/// A score whose parts are words. The first part can be bound to lyrics.
struct WordScore : PackageScore {
    // Part n of the package is at index n - 1, since part 0 means the main score.
    std::vector<std::string> parts;
    // Points at a component of the package and does not own it; null while no lyrics are bound.
    const LyrKF* lyric = nullptr;
    // The text of the bound lyrics, copied when the part that names them is loaded.
    std::string words;

    // Reads back what WriteBody writes. In "<score>|empty||</score></SKF_Part>" field 1 is the
    // word "empty" and field 2, the identifier of the lyrics, is blank. Each call appends a part,
    // so the order of the calls decides the part numbers.
    bool LoadPart(const std::string&, const TDFProtectedInputSource& file, const Package& package) override
    {
        const std::string_view text = file.GetText().value();
        const std::size_t body = text.find("<score>");
        if (body == text.npos)
            return false;
        const auto fields = Split(text.substr(body), '|');
        parts.emplace_back(fields.at(1));
        // An identifier that matches nothing, or a component of another kind, gives null here and
        // leaves the binding as it was.
        if (auto* named = dynamic_cast<LyrKF*>(package.FindComponentById(ComponentId(fields.at(2))))) {
            lyric = named;
            words = package.ReadComponentFile(*lyric, lyric->secondText).value();
        }
        return true;
    }

    // Accepts the main file only if the count at its end equals the number of parts held, so the
    // parts must be loaded first. With two parts the file has to end in "<Font_FON/>2</SKF_Main>".
    bool LoadMainScore(const std::string&, const TDFProtectedInputSource& file) override
    {
        return file.GetText().value().ends_with(WriteBody(0).value());
    }

    std::optional<std::string> WriteBody(int part) const override
    {
        if (part == 0)
            return Format("<Font_FON/>%zu</SKF_Main>", parts.size());
        // Only part 1 can name the lyrics; the others leave the field blank. A part number beyond
        // the last one throws from at().
        return Format("<score>|%s|%s|</score></SKF_Part>", parts.at(part - 1),
                      part == 1 && lyric ? lyric->GetComponentId().ToString() : "");
    }

    void ReportUnread(const std::string& path, const std::string& fault, bool) const override
    {
        MessageBox("Cannot open " + path + ":\n" + fault);
    }

    void CreateNew(const std::string&) override { parts = {"empty"}; }
    int GetPartCount() const override { return static_cast<int>(parts.size()); }
    bool HoldsLyric(const LyrKF& item) const override { return &item == lyric; }
    std::optional<std::string> WriteLyric(const LyrKF&) const override { return words; }
    // Unlinking an item that is not the bound one changes nothing.
    void UnlinkLyric(const LyrKF& item) override { lyric = HoldsLyric(item) ? nullptr : lyric; }
};

// Hands out word scores and records the calls it gets, so that a test can see which rules were
// loaded last and how often rules and fonts were read.
struct WordScoreStore : ScoreStore {
    std::string rules;
    std::string ruleFile;
    int ruleReads = 0;
    int ruleStateClears = 0;
    int fontReloads = 0;

    std::unique_ptr<PackageScore> MakeScore() override { return std::make_unique<WordScore>(); }

    bool LoadRules(const Package&, const std::optional<std::string>& own, const std::string& ownFile) override
    {
        // A package without rules of its own leaves an empty text, so rules of an earlier package
        // do not linger.
        rules = own.value_or("");
        ruleFile = ownFile;
        ++ruleReads;
        return true;
    }
    void ClearRuleFileState() override { ++ruleStateClears; }
    void ReloadFonts(const Package&) override { ++fontReloads; }
};

// Needs a loaded score: GetScore() is null in a header-only package until a part is read, and it
// is dereferenced here unchecked.
inline WordScore& ScoreOf(const Package& package)
{
    return dynamic_cast<WordScore&>(*package.GetScore());
}

/// All that a package holds, as one text.
inline std::string ContentsOf(const Package& package)
{
    // The header is written as a full one whatever the state of the package, so a remote package
    // and its unpacked copy can compare equal.
    std::string text = WriteHeader(package, PackageCondition::Full) + ScoreOf(package).words;
    for (const std::string& part : ScoreOf(package).parts)
        text += part + "\n";
    for (const ExtKF* component : package.GetItems<ExtKF>()) {
        text += HasDescriptorFile(*component) ? *SaveDescriptor(*component) : "";
        for (const std::string& file : component->GetFiles()) {
            // The descriptor's text has been added above, so its file is skipped here. A file that
            // cannot be read shows as "(missing)" and makes the comparison fail.
            if (file != component->secondText)
                text += file + ": " + package.ReadComponentFile(*component, file).value_or("(missing)") + "\n";
        }
    }
    return text;
}

/// The same of the package in a folder; empty when none opens there.
inline std::string ContentsOf(const Path& folder)
{
    // A second package object does the reading, so the one under test keeps its state.
    TalvoFile package;
    return package.Load(folder) ? ContentsOf(package) : "";
}

class PackageTest : public testing::Test {
protected:
    PackageTest()
    {
        // The identifiers that a test expects are counted from settings of its own, whatever ran before it.
        std::filesystem::remove_all(ConfigDir());
        // Must come before CreateNew, which would otherwise not put "Demo" under root/vds, where
        // the tests look for it.
        StoreDirVariable(kScoreDirVariable, root / "vds");
        EXPECT_TRUE(package.CreateNew("Demo"));
    }

    /// Makes a file outside the package.
    Path Outside(const std::string& name, const std::string& content = "bytes")
    {
        const Path file = root / "outside" / name;
        EXPECT_TRUE(EnsurePath(file.parent_path()) && WriteFile(file, content));
        return file;
    }

    // Takes the last item as the one just added. If the drop was refused and the last item is of
    // another kind, the cast to a reference throws.
    template <class Component>
    Component& Drop(const std::string& name, const std::string& content = "bytes")
    {
        DropFiles(package, {Outside(name, content)});
        return dynamic_cast<Component&>(*package.GetItems().back());
    }

    std::vector<std::string> NamesOf(ItemKind kind) const
    {
        std::vector<std::string> names;
        std::ranges::transform(package.GetItemsOfKind(kind), std::back_inserter(names), &TDFTreeItemData::GetName);
        return names;
    }

    // The order of these members matters. The path is built from root, the providers refer to ids
    // and store, and the package comes last so that it is destroyed first, while all it may use
    // still exists.
    TemporaryFolder root;
    const Path demo = root / "vds/Demo.tdf";
    RecordedPrompts prompts;
    IdGenerator ids;
    WordScoreStore store;
    Provide<IdGenerator> providedIds{ids};
    Provide<ScoreStore> providedStore{store};
    TalvoFile package;
};

}  // namespace partora
