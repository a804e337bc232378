#include "AppHarness.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    // The command line as given, for a fresh start below.
    std::vector<char*> original(argv, argv + argc);
    original.push_back(nullptr);

    ::testing::InitGoogleTest(&argc, argv);
    const char* display = getenv("DISPLAY");
    if (::testing::GTEST_FLAG(list_tests) || !display || !*display)
        return RUN_ALL_TESTS();

    // wxWidgets sees only the program name: the test options are gtest's.
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        // Many test programs start at once on one X server, and now and then
        // GTK cannot start: try again in a fresh process a few times.
        const char* tries = getenv("TAVLIN_GUI_START_TRIES");
        const int done = tries ? atoi(tries) : 0;
        if (done < 5) {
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
    return result;
}
