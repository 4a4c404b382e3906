// Another program at a package: it opens the package in the folder it is given, makes its first part the word it is
// given and saves it. It prints "saved" or "refused", and then every message that it showed, a line each.
//
// Options after the word:
//   --wait       first print "ready" and wait for a line on the input, so that a test can let it start and go on
//   --add FILE   add the file to the package before saving
//   --save-as F  save a copy into the folder F instead, named as the folder is
//   --yes        answer the first question with Yes
//   --store F    store F as the SYNC file of a timed score first, as the synchroniser does, and print "stored"
//   --start      first look after the temporary folder, as the editor does when it starts
//   --write F    instead of saving, write the word into the package's file F, as linking a lyric does, print
//                "written" and end
//   --extract F  instead of saving, have the document F brought out of its pack before waiting, and after it print
//                "extracted" with the path that it was given, then what that file holds, and end
#include "packagefiles/package_fixture.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace partora;
    if (argc < 3)
        return 2;
    bool wait = false;
    std::string added;
    std::string copyName;
    std::string stored;
    std::string written;
    std::string extracted;
    RecordedPrompts prompts;
    for (int index = 3; index < argc; ++index) {
        const std::string_view option = argv[index];
        if (option == "--wait")
            wait = true;
        else if (option == "--yes")
            prompts.answers.push_back(Answer::Yes);
        else if (option == "--add" && index + 1 < argc)
            added = argv[++index];
        else if (option == "--save-as" && index + 1 < argc)
            copyName = argv[++index];
        else if (option == "--store" && index + 1 < argc)
            stored = argv[++index];
        else if (option == "--write" && index + 1 < argc)
            written = argv[++index];
        else if (option == "--extract" && index + 1 < argc)
            extracted = argv[++index];
        else if (option == "--start")
            CleanTempDir();
        else
            return 2;
    }
    IdGenerator ids;
    WordScoreStore store;
    const Provide<IdGenerator> providedIds{ids};
    const Provide<ScoreStore> providedStore{store};
    ids.Load();

    TalvoFile package;
    bool saved = package.Load(argv[1]);
    Path extractedFile;
    for (const DocKF* document : saved ? package.GetItems<DocKF>() : std::vector<DocKF*>()) {
        if (document->fileName == extracted)
            extractedFile = document->GetComponentFile();
    }
    if (wait) {
        std::cout << "ready" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    if (saved && !stored.empty() &&
        package.StorePerformance(stored, Format("SYNC sym \"song.mp3\" 1\r\n0 0 0 \r\n1 0 0 %s\r\n", argv[2])))
        std::cout << "stored\n";
    if (!extracted.empty()) {
        std::cout << "extracted " << extractedFile.native() << '\n' << ReadFile(extractedFile).value_or("") << '\n';
        return 0;
    }
    if (!written.empty()) {
        std::cout << (saved && package.WriteComponentFile(written, argv[2]) ? "written" : "refused") << '\n';
        return 0;
    }
    saved = saved && (added.empty() || DropFiles(package, {added}));
    if (saved) {
        ScoreOf(package).parts.at(0) = argv[2];
        package.SetModified();
        saved = copyName.empty() ? package.Save(Report::No)
                                 : package.SaveAs(BaseNameOf(PathToText(Path(copyName).filename())), copyName);
    }
    std::cout << (saved ? "saved" : "refused") << '\n';
    for (const std::string& message : prompts.messages)
        std::cout << ReplaceAll(message, "\n", " ") << '\n';
    return 0;
}
