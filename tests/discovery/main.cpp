#include "DiscoveryHarness.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* display = getenv("DISPLAY");
    if (::testing::GTEST_FLAG(list_tests) || !display || !*display)
        return RUN_ALL_TESTS();

    // Before any thread exists: every thread and child inherits the namespace.
    g_isolatedNetwork = IsolateNetwork();
    if (!g_isolatedNetwork)
        fprintf(stderr, "No network namespace of our own: discovery also sees other programs' sources.\n");

    // Many test programs start at once on one X server: give a refused
    // connection a few more tries before wxWidgets makes its own.
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    for (int attempt = 0; openDisplay && closeDisplay && attempt < 10; attempt++) {
        if (void* connection = openDisplay(display)) {
            closeDisplay(connection);
            break;
        }
        usleep(200 * 1000);
    }

    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        fprintf(stderr, "cannot start wxWidgets on display %s\n", display);
        return 1;
    }
    g_guiReady = true;
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
