/// The two roads to other programs, `TdfSettings::OpenWithAssociatedProgram` and `TdfSettings::RunExternalProgram`:
/// the desktop's file associations, and the tools that the user configured. Neither waits for the program; failures
/// are told to the user.
#pragma once

#include "base/process.h"
#include "base/settings.h"

namespace partora {

/// Asks the desktop. A test provides its own.
class FileAssociations {
public:
    virtual ~FileAssociations() = default;
    /// The program, to which a file's name is appended. None for an unknown type, empty when nothing opens that type.
    virtual std::optional<Arguments> FindOpenCommand(const std::string& extension);
    /// The command line registered for the type, filled in for a file named by a single blank: what the user is told
    /// of when its program cannot start. Empty when nothing opens the type.
    virtual std::string GetOpenCommand(const std::string& extension);
};

/// What a desktop entry gives for the codes of its command line that do not stand for the file.
struct DesktopEntryFields {
    std::string icon;      ///< Its icon key; empty when it has none.
    std::string name;      ///< Its name, translated.
    std::string location;  ///< Its own file; empty when that is not known.
};

/// A desktop entry's command line with its codes filled in, and its quotes left as they stand: those for files and
/// addresses by `file`, "%%" by a percent sign, "%i" by "--icon" and the icon (nothing without one), "%c" by the name
/// and "%k" by the location. The codes that are no longer in use stand for nothing.
std::string ExpandDesktopCommand(std::string_view execLine, std::string_view file, const DesktopEntryFields& entry);

/// The program of a desktop entry's command line, as separate words: the codes for the file, its address and the entry
/// are taken out, since the file is appended as one word of its own.
Arguments ProgramOfDesktopCommand(const std::string& execLine);

/// Watches a program that was started to open a file, from its start until it ends; then the watcher goes, and the
/// file stays where it is.
class CleanAfterProcessTermination {
public:
    explicit CleanAfterProcessTermination(Path file) : m_file(std::move(file)) {}
    const Path& GetFile() const { return m_file; }

private:
    Path m_file;
};

/// The program part of an open command that the desktop registered for a type: without the quoted placeholder of the
/// file, and of a command for the message exchange only the program's quoted path.
std::string ExtractProgramCommand(std::string command);

/// What follows the last separator of either kind, or a leading drive letter and colon.
std::string GetFileNamePart(std::string_view file);
/// Without the dot, in the case it has. Empty when the name has no dot, or only a leading one.
std::string GetFileExtension(std::string_view file);

}  // namespace partora
