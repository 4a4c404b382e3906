/*
 * Turns the program directory's path into plain text for callers.
 */
#include "app/app.h"

#include "base/directories.h"
#include "base/files.h"

namespace partora {

std::string TDFApp::GetProgramDir()
{
    return PathToText(ProgramDir() / "");
}

}  // namespace partora
