// Another program at a package: it opens the package in the folder it is given, makes its first part the word it is
// given and saves it. It prints "saved" or "refused", and then every message that it showed, a line each.
#include "packagefiles/package_fixture.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace partora;
    if (argc != 3)
        return 2;
    RecordedPrompts prompts;
    IdGenerator ids;
    WordScoreStore store;
    const Provide<IdGenerator> providedIds{ids};
    const Provide<ScoreStore> providedStore{store};

    TalvoFile package;
    bool saved = package.Load(argv[1]);
    if (saved) {
        ScoreOf(package).parts.at(0) = argv[2];
        package.SetModified();
        saved = package.Save(Report::No);
    }
    std::cout << (saved ? "saved" : "refused") << '\n';
    for (const std::string& message : prompts.messages)
        std::cout << ReplaceAll(message, "\n", " ") << '\n';
    return 0;
}
