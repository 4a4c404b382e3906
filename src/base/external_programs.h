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
};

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
