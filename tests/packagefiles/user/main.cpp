// Another program at a package: it opens the package in the folder it is given, makes its first part the word it is
// given and saves it. It prints "saved" or "refused", and then every message that it showed, a line each.
//
// Given a file as well, it first prints "ready" and waits for a line on its input, and then adds the file to the
// package before it saves: so a test can let the other program start, draw identifiers of its own, and go on. Given
// "-" it waits and adds nothing.
#include "packagefiles/package_fixture.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace partora;
    if (argc != 3 && argc != 4)
        return 2;
    RecordedPrompts prompts;
    IdGenerator ids;
    WordScoreStore store;
    const Provide<IdGenerator> providedIds{ids};
    const Provide<ScoreStore> providedStore{store};
    ids.Load();

    TalvoFile package;
    bool saved = package.Load(argv[1]);
    if (argc == 4) {
        std::cout << "ready" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        saved = saved && (argv[3] == std::string_view("-") || DropFiles(package, {argv[3]}));
    }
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
