/// The reader of a score text: a score file with the files that it includes, or the measures of a copy.
#pragma once

#include "core/score/score_content.h"
#include "textformat/score_lexer.h"

#include <limits>

namespace partora::vds {

/// One reading at a time. Its caller prepares it with the score to build on, parses, and then reads the error flag.
class ScoreParser {
public:
    /// Included files are looked for in `folders`.
    ScoreParser(std::string text, std::string fileName, std::vector<Path> folders = {});

    /// Makes `score` the one that `Parse` builds on, and lowers the error flag.
    void PrepareScoreParse(ScoreContent& score);
    /// Where the measures of a copy go in their parts: at that place, or after the last measure of a part that has
    /// fewer.
    void SetPastePosition(MeasurePosition position) { m_pastePosition = position; }

    /// Reads to the end of the input: a score file, or the measures of a copy, each headed by a text and the number
    /// of the part that it goes to. 0 when the input was accepted, 1 after a fault, which has been reported.
    int Parse();
    /// Reports `fault` with the line and the file where it was met and the token found there, and raises the error
    /// flag.
    void SyntaxError(const vds::SyntaxError& fault);

    /// 1 once a fault has stopped the reading.
    int LoadErrorFlag() const { return m_loadErrorFlag; }
    /// Of the last fault; 0 for a fault that is not one of syntax.
    int GetErrorLine() const { return m_errorLine; }

private:
    std::string m_text;
    std::string m_fileName;
    std::vector<Path> m_folders;
    ScoreContent* m_score = nullptr;
    MeasurePosition m_pastePosition = std::numeric_limits<MeasurePosition>::max();
    int m_loadErrorFlag = 0;
    int m_errorLine = 0;
};

}  // namespace partora::vds
