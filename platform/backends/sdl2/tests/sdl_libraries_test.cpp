// SDL2 and SDL2_ttf are opened at the backend's first call. Installed, the calls reach them; a
// library that cannot be loaded makes the window refuse to open with the loader's reason, and a
// call that comes anyway ends the process with that reason rather than through a null pointer.
// The missing library is a file of that name that is not a library, found first through
// LD_LIBRARY_PATH by a fresh run of this program (a death test of the re-executing style).

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/backends/sdl2/sdl_libraries.h"

namespace Quarrystone::Platform {
namespace {

namespace fs = std::filesystem;

TEST(SdlLibraries, InstalledTheyOpenAtTheFirstCallAndTheCallsReachThem) {
    EXPECT_EQ(SdlLibrariesError(), "");
    EXPECT_GT(SDL_GetPerformanceFrequency(), 0u);
    EXPECT_GE(TTF_WasInit(), 0);
    SDL_ClearError();
    EXPECT_STREQ(SDL_GetError(), "");
    // Both are loaded now (the program does not link them: the calls opened them).
    for (const char* library : {kSdlLibrary, kSdlTtfLibrary}) {
        void* loaded = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(loaded, nullptr) << library;
        if (loaded) dlclose(loaded);
    }
}

// A folder whose `library` is no library, for the loader to find first.
class BrokenLibraryFolder {
public:
    explicit BrokenLibraryFolder(const char* library)
        : path_(fs::temp_directory_path() / ("drovn-sdl-libraries-" + std::to_string(getpid()))) {
        fs::create_directories(path_);
        std::ofstream(path_ / library) << "not a library\n";
    }
    ~BrokenLibraryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BrokenLibraryFolder(const BrokenLibraryFolder&) = delete;
    BrokenLibraryFolder& operator=(const BrokenLibraryFolder&) = delete;
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

constexpr int kRefusedExit = 3;

TEST(SdlLibrariesDeathTest, WithoutThemNoWindowOpensAndACallEndsTheProcessWithTheReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* library;
        const char* reason;   // what the errors must say, as a pattern
    } cases[] = {
        {kSdlLibrary, "libSDL2-2\\.0\\.so\\.0: file too short"},
        {kSdlTtfLibrary, "libSDL2_ttf-2\\.0\\.so\\.0: file too short"},
    };
    const char* const before = std::getenv("LD_LIBRARY_PATH");
    const std::string kept = before ? before : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        const BrokenLibraryFolder folder(c.library);
        setenv("LD_LIBRARY_PATH", (folder.path() + (kept.empty() ? "" : ":" + kept)).c_str(), 1);
        EXPECT_EXIT(
            {
                try {
                    SdlEngine window({.width = 64, .height = 64, .audio = false, .echoLog = false});
                } catch (const std::runtime_error& refused) {
                    std::fprintf(stderr, "%s\n", refused.what());
                    std::_Exit(kRefusedExit);
                }
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(kRefusedExit), std::string("the SDL2 libraries cannot be loaded: .*") + c.reason);
        // SDL2_ttf is missing in both cases (without SDL2 it cannot load either).
        EXPECT_DEATH(TTF_Init(), std::string("SDL2 was called without its libraries: .*") + c.reason);
    }
    if (before) setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
    else unsetenv("LD_LIBRARY_PATH");
}

}  // namespace
}  // namespace Quarrystone::Platform
