#include "DiscoveryHarness.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    const std::vector<char*> originalArgv(argv, argv + argc + 1); // gtest takes its options out of argv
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
        // The X server refuses a connection now and then while many programs
        // connect at once: start afresh a few times before giving up.
        const char* attempt = getenv("TAVLIN_DISPLAY_ATTEMPT");
        const int attempts = attempt ? atoi(attempt) : 0;
        if (attempts < 5) {
            fprintf(stderr, "cannot start wxWidgets on display %s: trying again\n", display);
            setenv("TAVLIN_DISPLAY_ATTEMPT", std::to_string(attempts + 1).c_str(), 1);
            usleep(300 * 1000);
            execv("/proc/self/exe", originalArgv.data());
        }
        fprintf(stderr, "cannot start wxWidgets on display %s\n", display);
        return 1;
    }
    g_guiReady = true;
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
