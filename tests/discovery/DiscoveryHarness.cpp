/*
 * Runs simulated NDI cameras, captures what the process prints and reads the application's camera
 * list for the discovery tests. A test usually starts its cameras first, then the application, and
 * then waits in WaitListed, which runs the event loop while it looks for each address in the list.
 * TearDown stops the application while a waker keeps the source list changing, but only in an
 * isolated network. The helpers work by lifetime: a capture or box hook must exist before the
 * output or box it is to catch.
 */
#include "DiscoveryHarness.h"

#include "MyListCtrl.h"
#include "Wire.h"

#include <arpa/inet.h>

#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

// Discovery must see only the cameras these tests start.
static const bool kOwnNetwork = RequestOwnNetwork();

// ---------------------------------------------------------------------------

std::vector<Cameras::Camera> Cameras::Range(int first, int count, const std::string& prefix)
{
    std::vector<Camera> list;
    for (int i = 0; i < count; i++)
        list.push_back({"127.0.80." + std::to_string(first + i), prefix + std::to_string(first + i)});
    return list;
}

Cameras::Cameras(std::vector<Camera> cameras) : m_cameras(std::move(cameras))
{
    std::vector<std::string> args = {"--width", "64", "--height", "48", "--fps", "5"};
    for (const Camera& c : m_cameras) {
        args.push_back("--ip");
        args.push_back(c.address + ",name=" + c.name);
    }
    camsim_test::SimProcess::Options options;
    options.ndi = true;
    m_process = std::make_unique<camsim_test::SimProcess>(args, (int)m_cameras.size(), options);
}

void Cameras::Stop()
{
    // The destructor comes here again after an explicit Stop(), since m_process is kept.
    if (m_process)
        m_process->Stop();
}

Cameras::~Cameras()
{
    Stop();
}

// ---------------------------------------------------------------------------

DiscoveryWaker::DiscoveryWaker()
{
    m_thread = std::thread([this] {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int on = 1;
        // Without this option the system refuses to send to the broadcast address used below.
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.80.250", &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(ndiwire::kDiscoveryPort);
        inet_pton(AF_INET, "127.255.255.255", &to.sin_addr);
        // On failure the thread just ends: no source is announced, and the destructor can still
        // join it.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            if (fd >= 0)
                close(fd);
            return;
        }
        for (int n = 0; !m_stop; n++) {
            // The address stays the same while the name alternates between "WAKE 0" and "WAKE 1",
            // so each announcement differs from the one before.
            const std::string text = ndiwire::FormatAnnounce("WAKE " + std::to_string(n % 2), "127.0.80.250:5961");
            (void)!sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            usleep(50 * 1000);
        }
        // Withdraws the source, so that it does not stay listed after the waker is gone.
        const std::string bye = ndiwire::FormatBye("127.0.80.250:5961");
        (void)!sendto(fd, bye.data(), bye.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        close(fd);
    });
}

DiscoveryWaker::~DiscoveryWaker()
{
    // The flag must be set before the join, or the loop would never end. The thread notices it
    // after its current sleep of 50 ms at most.
    m_stop = true;
    m_thread.join();
}

// ---------------------------------------------------------------------------

FdCapture::FdCapture(int fd) : m_fd(fd)
{
    // mkstemp writes the final name over the X's, so this has to be a writable array, and m_path
    // is copied from it afterwards.
    char path[] = "/tmp/tavlin-capture-XXXXXX";
    const int file = mkstemp(path);
    m_path = path;
    // Text still buffered belongs to the time before the capture, so it goes to the old
    // destination first.
    fflush(fd == 1 ? stdout : stderr);
    m_savedFd = dup(fd);
    dup2(file, fd);
    close(file);
}

std::string FdCapture::Text() const
{
    // Text still in the stdio buffer would be missing from the file. The file is opened anew for
    // reading, so the position for writing does not move.
    fflush(m_fd == 1 ? stdout : stderr);
    std::ifstream in(m_path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

FdCapture::~FdCapture()
{
    // Must come before the descriptor is restored: Text() flushes, and the flushed text still has
    // to land in the file.
    const std::string text = Text();
    dup2(m_savedFd, m_fd);
    close(m_savedFd);
    unlink(m_path.c_str());
    (void)!write(m_fd, text.data(), text.size()); // keep it visible in the test's output
}

int Count(const std::string& haystack, const std::string& needle)
{
    int n = 0;
    // The search goes on behind each match, so overlapping matches count once: "aa" occurs once in
    // "aaa". The needle must not be empty, or the search would not advance.
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size()))
        n++;
    return n;
}

int BoxAnswer::Enter(wxDialog* dialog)
{
    // Returning a button's id makes wxWidgets skip the dialog and use the id as its result;
    // wxID_NONE lets other dialogs open as usual.
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        m_shown.emplace_back(box->GetMessage().utf8_string(), box->GetCaption().utf8_string());
        return m_answer;
    }
    return wxID_NONE;
}

// ---------------------------------------------------------------------------

void DiscoveryTest::StartWithRuntime()
{
    ScopedEnv runtime("NDI_RUNTIME_DIR_V4", TAVLIN_STANDIN_DIR);
    StartApp();
}

void DiscoveryTest::StartWithoutRuntime()
{
    ScopedEnv runtime("NDI_RUNTIME_DIR_V4", "/nonexistent");
    StartApp();
}

void DiscoveryTest::TearDown()
{
    if (g_isolatedNetwork && m_started) {
        // Declared before StopApp() and destroyed after it, so changes keep coming during the
        // whole stop.
        DiscoveryWaker waker;
        StopApp();
    }
    AppTest::TearDown();
}

MyListCtrl* DiscoveryTest::List()
{
    return Frame()->GetCameraList();
}

long DiscoveryTest::RowOf(const std::string& address)
{
    for (long row = 0; row < List()->GetItemCount(); row++) {
        if (Cell(row, MyListCtrl::COLUMN_ADDRESS) == address)
            return row;
    }
    return -1;
}

int DiscoveryTest::RowsOf(const std::string& address)
{
    int n = 0;
    for (long row = 0; row < List()->GetItemCount(); row++)
        n += Cell(row, MyListCtrl::COLUMN_ADDRESS) == address;
    return n;
}

std::string DiscoveryTest::Cell(long row, int column)
{
    return List()->GetItemText(row, column).utf8_string();
}

std::string DiscoveryTest::Log()
{
    return Frame()->GetLogCtrl()->GetValue().utf8_string();
}

bool DiscoveryTest::WaitListed(const Cameras& cameras, int timeoutMs)
{
    return RunLoopUntil(
        [&] {
            // All the cameras must be present in the same look at the list; further rows do not
            // matter.
            for (const auto& c : cameras.List()) {
                if (RowOf(c.Url()) < 0)
                    return false;
            }
            return true;
        },
        timeoutMs);
}
