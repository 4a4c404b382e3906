// The entry of every test program: the installed data, and user folders of its own that vanish afterwards.
#include "base/directories.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    using namespace partora;
    testing::InitGoogleMock(&argc, argv);

    const TemporaryFolder home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
        EnsureDir(home / variable);
        setenv(variable, (home / variable).c_str(), 1);
    }
    StoreDirVariable(kFontDirVariable, DataDir() / "font");
    StoreDirVariable(kErrorDirVariable, DataDir() / "errmsg");
    return RUN_ALL_TESTS();
}

/// Fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig";
}

/// FluidSynth loads its samples on OpenMP threads, GTK and Pango load fonts and files on worker threads of GLib, and
/// GStreamer plays films on threads of its own; ThreadSanitizer cannot see the hand-overs of these libraries, which are
/// not built for it. The kolm mutex test releases a lock from a thread that does not hold it on purpose, to see the
/// system refuse it.
extern "C" const char* __tsan_default_suppressions()
{
    return "mutex:Mutex_IsTakenAgainByItsHolderAndFreedByAsManyUnlocks\n"
           "race:libgomp\n"
           "race:libglib-2.0.so\n"
           "race:libgio-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libfontconfig.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libgst\n"
           "deadlock:libgst\n";
}
