// The main() of every test program that runs the real application under an X
// display: starts wxWidgets once, then runs the tests in its event loop.
// Without DISPLAY (or when only listing tests) the tests run without it and
// skip themselves.
#include "AppHarness.h"
#include "SimHarness.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

bool g_isolatedNetwork = false;

namespace {
bool g_ownNetworkRequested = false;

// Many test programs start at once on one X server: give a refused
// connection a few more tries before wxWidgets makes its own.
void WaitForDisplay(const char* display)
{
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    for (int attempt = 0; openDisplay && closeDisplay && attempt < 10; attempt++) {
        if (void* connection = openDisplay(display)) {
            closeDisplay(connection);
            return;
        }
        usleep(200 * 1000);
    }
}
} // namespace

bool RequestOwnNetwork()
{
    g_ownNetworkRequested = true;
    return true;
}

int main(int argc, char** argv)
{
    // The command line as given (gtest takes its options out of argv), for a fresh start below.
    const std::vector<char*> original(argv, argv + argc + 1);
    ::testing::InitGoogleTest(&argc, argv);
    const char* display = getenv("DISPLAY");
    if (::testing::GTEST_FLAG(list_tests) || !display || !*display)
        return RUN_ALL_TESTS();

    // Tests choose the runtime through NDI_RUNTIME_DIR_V4 or _V6: directories
    // of the other versions from the caller's environment would come first.
    for (const char* variable : {"NDI_RUNTIME_DIR_V6", "NDI_RUNTIME_DIR_V5", "NDI_RUNTIME_DIR_V4"})
        unsetenv(variable);

    // The application's VISCA engine binds port 52381. On all interfaces it
    // would take the port from every simulated camera of the other test
    // programs running at the same time: bind it to a loopback address of
    // its own unless the test gives one.
    if (!getenv("TAVLIN_VISCA_BIND"))
        setenv("TAVLIN_VISCA_BIND", ("127.0.99." + std::to_string(1 + getpid() % 250)).c_str(), 1);

    // The station's own files go to a folder of this program's, never the
    // user's: each test starts without a station file unless it writes one.
    if (!getenv("TAVLIN_TEST_CONFIG_HOME")) {
        char folder[] = "/tmp/tavlin-config-XXXXXX";
        if (mkdtemp(folder))
            setenv("TAVLIN_TEST_CONFIG_HOME", folder, 1);
    }
    if (const char* folder = getenv("TAVLIN_TEST_CONFIG_HOME"))
        setenv("XDG_CONFIG_HOME", folder, 1);

    // Before any thread exists: every thread and child inherits the namespace.
    if (g_ownNetworkRequested) {
        g_isolatedNetwork = camsim_test::IsolateNetwork();
        if (!g_isolatedNetwork)
            fprintf(stderr, "No network namespace of our own: discovery also sees other programs' sources.\n");
    }

    WaitForDisplay(display);
    // wxWidgets sees only the program name: the test options are gtest's.
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        // The X server refuses a connection now and then while many programs
        // connect at once: start afresh a few times before giving up.
        const char* tries = getenv("TAVLIN_GUI_START_TRIES");
        const int done = tries ? atoi(tries) : 0;
        if (done < 5) {
            fprintf(stderr, "cannot start wxWidgets on display %s: trying again\n", display);
            setenv("TAVLIN_GUI_START_TRIES", std::to_string(done + 1).c_str(), 1);
            usleep(300 * 1000);
            execv("/proc/self/exe", original.data());
        }
        fprintf(stderr, "cannot start wxWidgets on display %s\n", display);
        return 1;
    }
    g_guiReady = true;
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    if (const char* folder = getenv("TAVLIN_TEST_CONFIG_HOME"))
        if (strncmp(folder, "/tmp/tavlin-config-", 19) == 0)
            (void)!system(("rm -rf '" + std::string(folder) + "'").c_str());
    return result;
}
