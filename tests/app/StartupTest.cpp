// Start-up with and without an NDI runtime.
#include "AppHarness.h"

#include "CNDIDetectThread.h"
#include "LogRouting.h"
#include "MyEvents.h"
#include "MyListCtrl.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// This text is looked for inside the captured output, so other messages may stand around it.
const std::string kReinstall = "Please re-install the NewTek NDI Runtimes to use this application.\n";

std::string MakeTempDir()
{
    char path[] = "/tmp/tavlin-ndi-XXXXXX";
    // The name is copied into the returned string, so it outlives the local array that mkdtemp
    // filled in.
    return mkdtemp(path);
}

struct NoRuntimeCase {
    // It becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    const char* what;
    // Fills DIR (a fresh directory) and returns the value for NDI_RUNTIME_DIR_V4, or null to unset it.
    // (The test main unsets the directories of the other versions.)
    std::function<std::optional<std::string>(const std::string& dir)> prepare;
};

class StartupWithoutRuntime : public AppTest, public ::testing::WithParamInterface<NoRuntimeCase> {};

TEST_P(StartupWithoutRuntime, ReportsOnStandardErrorAndStillOpensTheWindow)
{
    const std::string dir = MakeTempDir();
    const std::optional<std::string> value = GetParam().prepare(dir);
    // With the variable unset the runtime may still be found by its bare name on the system's
    // library path. On such a machine this case cannot show what it is meant to, so it is skipped.
    if (!value) {
        for (const char* name : {"libndi.so.6", "libndi.so.5", "libndi.so.4"}) {
            if (void* found = dlopen(name, RTLD_LAZY | RTLD_LOCAL)) {
                dlclose(found);
                GTEST_SKIP() << name << " is on this machine's library path";
            }
        }
    }
    // The pointer belongs to VALUE, which lives until the end of the test.
    ScopedEnv env("NDI_RUNTIME_DIR_V4", value ? value->c_str() : nullptr);

    StderrCapture capture;
    StartApp();
    // The capture ends before the checks, so the text holds what was written during the start.
    const std::string err = capture.Finish();

    EXPECT_NE(err.find(kReinstall), std::string::npos) << "standard error was: " << err;
    // In two of the cases a library is there and can be loaded, yet the application must not take
    // it as its runtime.
    EXPECT_EQ(App().GetNDILib(), nullptr);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsShown());
    EXPECT_EQ(Frame()->GetTitle(), "TAVLIN Manager");
    EXPECT_EQ(Frame()->GetCameraList()->GetItemCount(), 0);

    // Without a table the discovery thread ends at once.
    EXPECT_TRUE(RunLoopUntil([&] {
        // The pointer and the thread behind it are read under the application's mutex. Both a null
        // pointer and a thread that is no longer alive count as ended.
        wxMutexLocker lock(App().m_mutex);
        return !App().m_pDetectThread || !App().m_pDetectThread->IsAlive();
    }));
    // This leaves time for a late line to arrive before the pane is found empty: the missing
    // runtime is reported on standard error and not in the pane.
    RunLoopFor(100);
    EXPECT_TRUE(Frame()->GetLogCtrl()->IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupWithoutRuntime,
    ::testing::Values(
        NoRuntimeCase{"DirectoryWithoutLibrary",
                      [](const std::string& dir) { return std::optional<std::string>(dir); }},
        NoRuntimeCase{"MissingDirectory",
                      [](const std::string& dir) { return std::optional<std::string>(dir + "/does-not-exist"); }},
        NoRuntimeCase{"LibraryWithoutEntryPoint",
                      [](const std::string& dir) {
                          // Any shared library that is not a runtime.
                          const std::string target = dir + "/libndi.so.4";
                          // The link gives the library the file name that is searched for in the
                          // directory. The check only records a failure, and the test goes on.
                          EXPECT_EQ(symlink(TAVLIN_NOT_A_RUNTIME, target.c_str()), 0);
                          return std::optional<std::string>(dir);
                      }},
        NoRuntimeCase{"LibraryWithEmptySlots",
                      [](const std::string& dir) {
                          // Unlike the case above, this one is about what the library offers: it
                          // is refused for its empty slots.
                          const std::string target = dir + "/libndi.so.4";
                          EXPECT_EQ(symlink(TAVLIN_FOREIGN_TABLE_LIB, target.c_str()), 0);
                          return std::optional<std::string>(dir);
                      }},
        NoRuntimeCase{"NotOnTheLibraryPath", [](const std::string&) { return std::optional<std::string>(); }}),
    [](const ::testing::TestParamInfo<NoRuntimeCase>& info) { return std::string(info.param.what); });

class StartupWithRuntime : public AppTest {};

TEST_F(StartupWithRuntime, BindsTheStandInAndOpensTheWindow)
{
    ScopedEnv env("NDI_RUNTIME_DIR_V4", TAVLIN_STANDIN_DIR);
    StderrCapture capture;
    StartApp();
    // The capture is finished first, because the checks below need the complete text.
    const std::string err = capture.Finish();

    EXPECT_EQ(err.find("re-install"), std::string::npos) << err;
    // The text stops inside the parenthesis on purpose, so the version that follows may change
    // without breaking the test.
    const std::string loaded = "NDI runtime " TAVLIN_STANDIN_DIR "/libndi.so.4 (TAVLIN stand-in NDI runtime";
    EXPECT_NE(err.find(loaded), std::string::npos) << err;
    EXPECT_TRUE(RunLoopUntil([&] { return Frame()->GetLogCtrl()->GetValue().Contains(loaded); }))
        << "the log names the runtime and its version";
    const NDIlib_runtime* table = App().GetNDILib();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(NDIlib_table_is_usable(table));
    // The slots are functions of different types; the casts put them into one list. Each is
    // checked separately, in addition to the overall verdict of NDIlib_table_is_usable.
    for (const void* op :
         {(const void*)table->initialize, (const void*)table->destroy, (const void*)table->find_create_v2,
          (const void*)table->find_wait_for_sources, (const void*)table->find_get_current_sources,
          (const void*)table->find_destroy, (const void*)table->recv_create_v3, (const void*)table->recv_connect,
          (const void*)table->recv_capture_v2, (const void*)table->recv_free_video_v2,
          (const void*)table->recv_free_audio_v2, (const void*)table->recv_free_metadata,
          (const void*)table->recv_destroy, (const void*)table->recv_ptz_is_supported,
          (const void*)table->recv_ptz_pan_tilt_speed, (const void*)table->recv_ptz_zoom_speed,
          (const void*)table->recv_ptz_focus_speed})
        EXPECT_NE(op, nullptr);

    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsShown());
    EXPECT_EQ(Frame()->GetTitle(), "TAVLIN Manager");
    // The frame starts maximised, so its size depends on the screen and only the lower limits can
    // be checked.
    EXPECT_GE(Frame()->GetSize().GetWidth(), 1024);
    EXPECT_GE(Frame()->GetSize().GetHeight(), 768);

    // With a runtime the discovery thread keeps running until it is stopped.
    RunLoopFor(100);
    {
        // The lock is needed here as well, since the discovery thread is still running.
        wxMutexLocker lock(App().m_mutex);
        EXPECT_NE(App().m_pDetectThread, nullptr);
    }
}

// The counting runtime's record of calls, as the application loaded it.
std::string RuntimeCalls()
{
    // RTLD_NOLOAD gives a handle only if the library is in the process already, so asking for the
    // record cannot load a fresh copy with an empty one.
    void* library = dlopen(TAVLIN_COUNTING_RUNTIME_DIR "/libndi.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return "(not loaded)";
    auto calls = reinterpret_cast<const char* (*)()>(dlsym(library, "counting_runtime_calls"));
    // The text is copied before dlclose, as the characters belong to the library. "(no record)"
    // and "(not loaded)" match none of the expected lists and tell the two failures apart.
    std::string text = calls ? calls() : "(no record)";
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which is given back here.
    dlclose(library);
    return text;
}

int Occurrences(const wxString& text, const wxString& needle)
{
    int count = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(needle); at != wxString::npos; at = text.find(needle, at + 1))
        count++;
    return count;
}

class StartupWithCountingRuntime : public AppTest {};

TEST_F(StartupWithCountingRuntime, InitialisesForTheWindowAndForDiscoveryAndDestroysLast)
{
    ScopedEnv env("NDI_RUNTIME_DIR_V4", TAVLIN_COUNTING_RUNTIME_DIR);
    // The variable is removed explicitly, so a value from outside cannot turn this into the test
    // of a refusal.
    ScopedEnv accept("TAVLIN_COUNTING_RUNTIME_REFUSE", nullptr);
    StartApp();
    ASSERT_NE(App().GetNDILib(), nullptr);
    // Start-up initialises once, the discovery thread again before it looks for sources.
    EXPECT_TRUE(RunLoopUntil([] { return RuntimeCalls() == "initialize,initialize,find_create"; })) << RuntimeCalls();
    StopApp();
    // The finder must be gone before the runtime is destroyed. Two initialisations are answered by
    // a single destroy, and the record is still readable here because the library stays loaded
    // after the application has stopped.
    EXPECT_EQ(RuntimeCalls(), "initialize,initialize,find_create,find_destroy,destroy");
}

TEST_F(StartupWithCountingRuntime, RefusedInitialisationIsReportedOnceInTheLog)
{
    ScopedEnv env("NDI_RUNTIME_DIR_V4", TAVLIN_COUNTING_RUNTIME_DIR);
    ScopedEnv refuse("TAVLIN_COUNTING_RUNTIME_REFUSE", "1");
    const unsigned long droppedBefore = DroppedLogLines();
    // The discovery thread tries again, reports the failure, ends and says so
    // (it may end while the start waits for the windows to be built).
    auto ended = std::make_shared<int>(0);
    // The handler is bound before the start because the event may come during it. It holds the
    // counter by shared pointer, so the counter lives as long as the handler does.
    App().Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED), [ended](wxCommandEvent& e) {
        ++*ended;
        // Skip passes the event on to the application's own handlers.
        e.Skip();
    });
    StartApp();
    // Start-up's report comes before the frame is shown: the log drops it.
    EXPECT_EQ(DroppedLogLines(), droppedBefore + 1);

    ASSERT_TRUE(RunLoopUntil([&] { return *ended == 1; }));
    ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetLogCtrl()->GetValue().Contains("Cannot run NDI..."); }));
    RunLoopFor(100);
    // Two initialisations fail but one line is shown: the first report was dropped, the second
    // came from the discovery thread.
    EXPECT_EQ(Occurrences(Frame()->GetLogCtrl()->GetValue(), "Cannot run NDI..."), 1);
    EXPECT_EQ(RuntimeCalls(), "initialize,initialize") << "no discovery without an initialised runtime";

    StopApp();
    // The runtime is destroyed even though it refused to initialise, and no finder appears in
    // between.
    EXPECT_EQ(RuntimeCalls(), "initialize,initialize,destroy");
}

} // namespace
