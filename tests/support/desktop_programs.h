/// Stands for the desktop's programs in a scope: every file type opens with the program that `commandFor` names for
/// its extension, every start succeeds, and each start is kept.
#pragma once

#include "base/external_programs.h"
#include "base/files.h"
#include "base/process.h"
#include "base/service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace partora {

struct DesktopPrograms : Launcher, FileAssociations {
    explicit DesktopPrograms(std::function<std::string(const std::string& extension)> commandFor)
        : commandFor(std::move(commandFor))
    {
    }
    /// Every type opens with that one program.
    explicit DesktopPrograms(const std::string& program)
        : DesktopPrograms([program](const std::string&) { return program; })
    {
    }

    bool Start(const Arguments& arguments, PathSearch) override
    {
        started.push_back(arguments);
        return true;
    }
    std::optional<Arguments> FindOpenCommand(const std::string& extension) override
    {
        return Arguments{commandFor(extension)};
    }

    std::function<std::string(const std::string&)> commandFor;
    std::vector<Arguments> started;
    Provide<Launcher> launcher{*this};
    Provide<FileAssociations> associations{*this};
};

/// Makes the desktop entry `name`, with its `keys` (lines of "Key=value\n"), the program of files of `mimeType` in the
/// data and configuration folders that the tests' environment names.
inline void RegisterDesktopEntry(const std::string& name, const std::string& mimeType, const std::string& keys)
{
    const Path data = std::getenv("XDG_DATA_HOME");
    const Path config = std::getenv("XDG_CONFIG_HOME");
    EnsureDir(data / "applications");
    ASSERT_TRUE(WriteFile(data / "applications" / (name + ".desktop"),
                          "[Desktop Entry]\nType=Application\n" + keys + "MimeType=" + mimeType + ";\n"));
    ASSERT_TRUE(WriteFile(config / "mimeapps.list", "[Default Applications]\n" + mimeType + "=" + name + ".desktop\n"));
}

}  // namespace partora
