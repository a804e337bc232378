// The log pane: composition, colours, order, threads, dropping and the log file.
#include "AppHarness.h"

#include "AppLog.h"
#include "LogRouting.h"
#include "MyEvents.h"

#include <wx/datetime.h>
#include <wx/regex.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// The tests expect kRX for a line that contains RX, even together with TX, kTX for a line with TX
// alone, and kPlain for the rest; lower-case letters do not count.
const wxColour kRX(255, 69, 0);
const wxColour kTX(0, 255, 255);
const wxColour kPlain(255, 255, 255);

// The pane's lines, without the final empty one.
std::vector<wxString> PaneLines(wxTextCtrl* ctrl)
{
    std::vector<wxString> lines;
    // wxTOKEN_RET_EMPTY_ALL keeps blank lines, so an index here is also the line number in the
    // pane. "a\n\nb\n" gives "a", "", "b" and a last "", which the end of the function removes.
    wxStringTokenizer tokens(ctrl->GetValue(), "\n", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens())
        lines.push_back(tokens.GetNextToken());
    // One empty token at most is removed: a pane ending in "a\n\n" still reports its blank second
    // line.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

wxColour ColourAt(wxTextCtrl* ctrl, long position)
{
    wxTextAttr attr;
    // A failed check here does not stop the caller, which then compares the colour of an attribute
    // that was not filled in.
    EXPECT_TRUE(ctrl->GetStyle(position, attr));
    return attr.GetTextColour();
}

// Position of the first character of line LINE in the pane's text.
long LineStart(wxTextCtrl* ctrl, int line)
{
    // LINE must be smaller than the number of lines. Past the last newline find gives npos, and
    // npos + 1 is 0, which leads back to the first line.
    const wxString text = ctrl->GetValue();
    long pos = 0;
    for (int i = 0; i < line; i++)
        pos = text.find('\n', pos) + 1;
    return pos;
}

std::string ReadFile(const std::string& path)
{
    // A missing file reads as an empty string. Binary mode keeps the bytes as they are, so the
    // text can be compared exactly with the pane's.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogPane : public AppTest {
protected:
    wxTextCtrl* Pane() { return Frame()->GetLogCtrl(); }
    // Waiting for at least N lines lets a surplus line end the wait; the tests that care about the
    // exact number check it afterwards.
    bool WaitForLines(size_t n)
    {
        return RunLoopUntil([&] { return PaneLines(Pane()).size() >= n; });
    }
};

struct LineCase {
    const char* text;
    wxColour colour;
};

TEST_F(LogPane, LinesAreStampedAndColouredByTheirTraffic)
{
    // The order of the cases is the order expected in the pane, as line i is compared with case i.
    // The last case has no text, so its line is the stamp alone.
    const LineCase cases[] = {
        {"[0] TX: 81 01 04 00 02 ff ", kTX},
        {"[1] RX: 90 41 ff ", kRX},
        {"[2] RX: 90 51 ff ", kRX},
        {"No expected response.", kPlain},
        {"TX then RX in one line", kRX},
        {"RX then TX in one line", kRX},
        {"lower-case tx and rx are plain", kPlain},
        {"", kPlain},
    };
    StartApp();
    const wxDateTime before = wxDateTime::Now();
    for (const LineCase& c : cases)
        SendLogMessage(c.text);
    ASSERT_TRUE(WaitForLines(std::size(cases)));
    const wxDateTime after = wxDateTime::Now();

    const std::vector<wxString> lines = PaneLines(Pane());
    ASSERT_EQ(lines.size(), std::size(cases));
    wxRegEx stamp("^\\[([0-9]{2})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})\\] ");
    for (size_t i = 0; i < lines.size(); i++) {
        SCOPED_TRACE(cases[i].text);
        ASSERT_TRUE(stamp.Matches(lines[i])) << lines[i];
        size_t start, length;
        stamp.GetMatch(&start, &length, 0);
        // The stamp "[yy-mm-dd hh:mm:ss] " is 1 + 8 + 1 + 8 + 2 = 20 characters long, with its
        // closing space.
        EXPECT_EQ(length, 20u);
        EXPECT_EQ(lines[i].Mid(length), wxString(cases[i].text));

        wxDateTime when;
        wxString::const_iterator end;
        ASSERT_TRUE(when.ParseFormat(lines[i].Left(length), "[%y-%m-%d %H:%M:%S] ", &end));
        // Stamps have whole seconds. A line sent at 12:00:00.7 is stamped 12:00:00, which is
        // earlier than BEFORE unless its milliseconds are cut off too. The cut is made on a copy,
        // as SetMillisecond changes its object.
        EXPECT_FALSE(when.IsEarlierThan(wxDateTime(before).SetMillisecond(0)));
        // The upper limit needs no such cut, since dropping the fraction can only make a stamp
        // earlier.
        EXPECT_FALSE(when.IsLaterThan(after));

        // The whole line, time stamp included, carries the colour.
        const long first = LineStart(Pane(), (int)i);
        EXPECT_EQ(ColourAt(Pane(), first + 1), cases[i].colour);
        // With no text the line ends after 20 characters, and first + 21 would already be in the
        // next line.
        if (!lines[i].Mid(length).empty()) {
            EXPECT_EQ(ColourAt(Pane(), first + length + 1), cases[i].colour);
        }
    }
}

TEST_F(LogPane, TextIsAppendedExactlyAsGiven)
{
    StartApp();
    // One message with a newline inside becomes two lines in the pane, and the stamp goes before
    // the first of them.
    SendLogMessage("first part\nsecond part");
    SendLogMessage("tab\there");
    ASSERT_TRUE(RunLoopUntil([&] { return Pane()->GetValue().Contains("tab\there"); }));
    // The start-up may have logged lines of its own before these.
    const std::vector<wxString> lines = PaneLines(Pane());
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const wxString& line) { return line.EndsWith("] first part"); });
    ASSERT_NE(first, lines.end());
    // Exactly three lines from the first part to the end means that nothing was put between or
    // after them. It also keeps first[1] and first[2] within the vector.
    ASSERT_EQ(lines.end() - first, 3);
    EXPECT_EQ(first[1], "second part"); // no time stamp of its own
    EXPECT_TRUE(first[2].EndsWith("] tab\there"));
}

TEST_F(LogPane, LinesFromWorkerThreadsKeepEachThreadsOrder)
{
    StartApp();
    constexpr int kThreads = 4;
    constexpr int kLines = 60;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; t++) {
        workers.emplace_back([t] {
            for (int i = 0; i < kLines; i++)
                SendLogMessage(wxString::Format("worker %d %s line %d", t, (t % 2) ? "RX" : "TX", i));
        });
    }
    // The main thread waits here without running its event loop, so SendLogMessage must not wait
    // for the window, or the test would hang.
    for (auto& w : workers)
        w.join();
    ASSERT_TRUE(WaitForLines(kThreads * kLines));

    const std::vector<wxString> lines = PaneLines(Pane());
    ASSERT_EQ(lines.size(), (size_t)(kThreads * kLines));
    // The number each worker's next line must have. Lines of different workers may be mixed in any
    // way; within one worker they must count up from 0.
    int next[kThreads] = {};
    wxRegEx pattern("\\] worker ([0-9]) (RX|TX) line ([0-9]+)$");
    for (size_t i = 0; i < lines.size(); i++) {
        ASSERT_TRUE(pattern.Matches(lines[i])) << lines[i];
        long t = 0, n = 0;
        pattern.GetMatch(lines[i], 1).ToLong(&t);
        pattern.GetMatch(lines[i], 3).ToLong(&n);
        // The pattern accepts any digit as the worker, so this check keeps the index into next[]
        // in range.
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(n, next[t]) << "worker " << t << " out of order";
        // Going on from the number found, not from the one expected, reports one lost line once
        // and not again for each line after it.
        next[t] = n + 1;
        EXPECT_EQ(ColourAt(Pane(), LineStart(Pane(), (int)i) + 1), (t % 2) ? kRX : kTX);
    }
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(next[t], kLines);
}

TEST_F(LogPane, ABurstFromAnotherThreadComesWithOneEventAndIsShownInOrderInItsColours)
{
    StartApp();
    SendLogMessage("ready");
    ASSERT_TRUE(WaitForLines(1));
    // With the pane emptied, line i of the pane is line i of the burst, and positions count from
    // 0.
    Pane()->Clear();
    // Counted as long as the frame lives, which is longer than this test's body.
    auto events = std::make_shared<int>(0);
    Frame()->Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_LOG), [events](wxCommandEvent& event) {
        ++*events;
        // Without Skip the event would stop at this handler and the lines would not reach the
        // pane.
        event.Skip();
    });

    // Runs of one colour from one to five lines long, one after the other.
    constexpr int kLines = 1000;
    // The third kind holds neither TX nor RX, so its lines are plain.
    const char* const kinds[] = {"TX", "RX", "--"};
    const wxColour colours[] = {kTX, kRX, kPlain};
    // The index into kinds and colours for each line of the burst. It is complete before the
    // thread starts, which reads it through textOf.
    std::vector<int> kind;
    // Run r has r % 5 + 1 lines of kind r % 3: one TX, two RX, three plain, four TX, five RX, one
    // plain and so on. As 5 and 3 share no factor, 15 runs bring every length in every colour. The
    // inner test on the size cuts the last run at kLines.
    for (int run = 0; (int)kind.size() < kLines; run++)
        for (int n = 0; n <= run % 5 && (int)kind.size() < kLines; n++)
            kind.push_back(run % 3);
    auto textOf = [&](int i) { return wxString::Format("[%d] %s: burst line", i, kinds[kind[i]]); };

    const wxDateTime before = wxDateTime::Now();
    std::thread burst([&] {
        for (int i = 0; i < kLines; i++)
            SendLogMessage(textOf(i));
    });
    burst.join();
    // The latest time a stamp may show. The wait that follows sleeps and does not run the event
    // loop, so no line can be shown during it.
    const wxDateTime queued = wxDateTime::Now();
    // The window shows them in a later second than they were queued in:
    // their stamps must still be those of the queueing.
    while (wxDateTime::Now().GetTicks() == queued.GetTicks())
        wxMilliSleep(5);
    ASSERT_TRUE(WaitForLines(kLines));
    // The number of lines must not matter: a thousand lines sent while the loop stands still share
    // a single event.
    EXPECT_EQ(*events, 1) << "the lines queued before the window ran came with one event";

    const std::vector<wxString> lines = PaneLines(Pane());
    ASSERT_EQ(lines.size(), (size_t)kLines);
    const wxString text = Pane()->GetValue();
    // A running position replaces LineStart here, which would search the text from its beginning
    // for each of the lines.
    long start = 0;
    // The loop ends after five wrong lines, to keep a general failure readable.
    int wrong = 0;
    for (int i = 0; i < kLines && wrong < 5; i++) {
        const wxString& line = lines[i];
        const wxColour colour = colours[kind[i]];
        wxDateTime when;
        wxString::const_iterator end;
        const bool stamped = when.ParseFormat(line.Left(20), "[%y-%m-%d %H:%M:%S] ", &end);
        // The colour is looked up near both ends of the line, so a run of colour that begins late
        // or stops early is noticed.
        const bool ok = stamped && line.Mid(20) == textOf(i) &&
                        !when.IsEarlierThan(wxDateTime(before).SetMillisecond(0)) && !when.IsLaterThan(queued) &&
                        ColourAt(Pane(), start + 1) == colour && ColourAt(Pane(), start + line.length() - 1) == colour;
        if (!ok) {
            wrong++;
            ADD_FAILURE() << "line " << i << ": " << line << " in " << ColourAt(Pane(), start + 1).GetAsString()
                          << ", wanted " << textOf(i) << " in " << colour.GetAsString();
        }
        start += line.length() + 1;
    }
    // Each line adds its length and one newline, so the sum is the whole text, including the
    // newline after the last line. It falls short when the loop has given up after five failures.
    EXPECT_EQ(start, (long)text.length());
}

TEST_F(LogPane, LinesBeforeTheFrameAndAfterShutdownBeginsAreDropped)
{
    ASSERT_EQ(g_pLayout2.load(), nullptr);
    SetLogSink(&QueueLogLine); // as start-up does before it creates the frame
    // The tests compare the counter before and after, so its value at the start does not matter.
    const unsigned long droppedBefore = DroppedLogLines();
    SendLogMessage("before the frame"); // no frame: dropped, no error
    EXPECT_EQ(DroppedLogLines(), droppedBefore + 1);

    // A worker keeps logging through start-up, the whole close sequence and OnExit.
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread chatter([&] {
        while (!stop) {
            SendLogMessage("[0] TX: chatter");
            sent++;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // A failed check ends the test with the worker stopped, not the process.
    struct Joined {
        // The guard is declared after the flag and the thread and is therefore destroyed before
        // them, while both references are still good.
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Joined()
        {
            // The flag has to be set before the join, or the worker would not leave its loop.
            stop = true;
            // On the normal way out the thread has been joined already, and a second join would be
            // an error.
            if (thread.joinable())
                thread.join();
        }
    } joined{stop, chatter};

    StartApp();
    SendLogMessage("after the frame");
    ASSERT_TRUE(RunLoopUntil([&] { return Pane()->GetValue().Contains("after the frame"); }));
    // A line dropped for want of a frame is not kept and shown later.
    EXPECT_FALSE(Pane()->GetValue().Contains("before the frame"));

    StopApp(); // closes the frame while the worker is queueing to it
    const long atShutdown = sent;
    RunLoopFor(50);
    stop = true;
    // The worker has to be finished before the drops are counted below, or its own lines would be
    // in the sum.
    chatter.join();
    EXPECT_GT(sent.load(), atShutdown) << "the worker kept sending after shutdown";
    EXPECT_EQ(g_pLayout2.load(), nullptr);

    // Every line from now on is dropped by the log, from any thread.
    const unsigned long droppedAfter = DroppedLogLines();
    SendLogMessage("after shutdown");
    std::thread late([] {
        for (int i = 0; i < 100; i++)
            SendLogMessage("[1] RX: late");
    });
    late.join();
    // One line from this thread and 100 from the other make 101.
    EXPECT_EQ(DroppedLogLines(), droppedAfter + 101);
}

TEST_F(LogPane, MirroredLineByLineToTheLogFile)
{
    char path[] = "/tmp/tavlin-log-XXXXXX";
    // mkstemp writes the final name into the array and creates the file. The file is removed
    // again, so what is read later was made by the application.
    close(mkstemp(path));
    unlink(path);
    ScopedEnv env("TAVLIN_LOG_FILE", path);
    StartApp();
    SendLogMessage("[0] TX: 81 09 00 02 ff ");
    SendLogMessage("[1] RX: 90 50 00 20 ff ");
    SendLogMessage("two\nlines");
    // Three messages give four lines, as the last one has a newline inside.
    ASSERT_TRUE(WaitForLines(4));

    // Written as each line is shown, before the window closes.
    EXPECT_EQ(ReadFile(path), std::string(Pane()->GetValue().utf8_str()));
    // The text is copied now because the pane goes away with the frame; afterwards it shows that
    // closing adds nothing to the file.
    const std::string shown = std::string(Pane()->GetValue().utf8_str());
    StopApp();
    EXPECT_EQ(ReadFile(path), shown);
    unlink(path);
}

TEST_F(LogPane, NothingIsWrittenWithoutTheSetting)
{
    // The application runs in an empty directory of its own, so a file written under a relative
    // name would be found there.
    char dir[] = "/tmp/tavlin-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    {
        // The null value removes the variable, in case the tests were started with it set.
        ScopedEnv env("TAVLIN_LOG_FILE", nullptr);
        StartApp();
        SendLogMessage("not mirrored");
        ASSERT_TRUE(WaitForLines(1));
        StopApp();
    }
    ASSERT_EQ(chdir(previous), 0);
    // rmdir removes empty directories only, so its success is the check that no file was made.
    EXPECT_EQ(rmdir(dir), 0) << "something was written next to the application";
}

} // namespace
