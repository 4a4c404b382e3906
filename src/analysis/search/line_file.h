/// A text file read and written whole, one line at a time: the note lists that a representation is loaded from and
/// saved to.
#pragma once

#include "base/files.h"

#include <optional>
#include <string>
#include <vector>

namespace partora::analysis {

class LineFile {
public:
    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    /// Does not write what was added: only `Close` can tell whether that worked.
    ~LineFile() = default;

    /// Closes the file that was open, and reads all lines of this one; a file that cannot be read has none.
    bool Open(const Path& path);
    /// An empty file under the name of the last `Open`, unless a file of that name exists.
    bool Create();
    /// Adds the new lines to the end of the file, whole or not at all, after any that another program added meanwhile.
    /// True unless that failed.
    bool Close();

    /// None after the last line.
    std::optional<std::string> NextLine();
    /// It will end with a carriage return and a line feed.
    void AddLine(std::string line);

private:
    Path m_path;
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
    std::size_t m_read = 0;  ///< how many of the lines came from the file
    bool m_modified = false;
};

}  // namespace partora::analysis
