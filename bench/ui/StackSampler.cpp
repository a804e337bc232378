/*
 * Takes backtraces of one thread whenever its heartbeat is overdue, and later turns them into
 * named, counted frames. The watchdog started by Start signals the thread that built the sampler,
 * and OnSignal stores raw addresses in a fixed global array, leaving the costly naming for later.
 * Between picks the samples of a time span, has Resolve name the program's own addresses in one
 * addr2line run, and lets Symbolize handle the rest, with m_frames as their shared cache. Call
 * Stop before Between, so that no handler is still writing samples.
 */
#include "StackSampler.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr int kMaxFrames = 64;
// At one signal every 2 ms this holds about 32 s of overdue time; samples beyond it are dropped.
constexpr int kMaxSamples = 16384;
constexpr int kSignal = SIGPROF;
// A sample's frames 0 and 1 are the handler and the kernel's return
// trampoline; frame 2 is the interrupted instruction, the others return
// addresses.
constexpr int kFirstFrame = 2;

struct Sample {
    int64_t ns;
    int depth;
    void* frames[kMaxFrames];
};

// Static storage, so the handler needs no allocation for its samples. The array and its count are
// shared by the whole process and are not reset by Start, so samples of several runs lie side by
// side and are told apart by time.
Sample g_samples[kMaxSamples];
std::atomic<int> g_count{0};

int64_t NowNs()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

void OnSignal(int)
{
    // The handler can interrupt code that is about to read errno, so its value is put back at the
    // end.
    const int saved = errno;
    // The count keeps rising once the array is full, which is why Between clamps it before using
    // it as a bound.
    const int i = g_count.fetch_add(1, std::memory_order_relaxed);
    if (i < kMaxSamples) {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Between skips samples with depth 0, so a slot counts only after backtrace has filled its
        // frames.
        g_samples[i].depth = 0;
        g_samples[i].ns = (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
        g_samples[i].depth = backtrace(g_samples[i].frames, kMaxFrames);
    }
    errno = saved;
}

// Falls back to the name as given when it is not a mangled C++ name. The demangler allocates its
// text with malloc, hence the free, which accepts null.
std::string Demangle(const char* name)
{
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && text ? text : name;
    free(text);
    return result;
}

// Shortens "void Foo::Bar(int, wxString const&) const" to "Foo::Bar", and a
// lambda's call operator to "lambda in Foo::Foo".
std::string ShortName(std::string full)
{
    // Must come first: the parenthesis of this prefix would otherwise be taken for the start of a
    // parameter list below.
    for (size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;)
        full.erase(at, 23);
    const size_t lambda = full.find("::{lambda(");
    // "Foo::Foo(int)::{lambda(wxEvent&)#1}::operator()(wxEvent&) const" gives "lambda in
    // Foo::Foo". In a const member function " const" stands before the lambda, so this branch is
    // passed over and the cut below leaves just "Foo::Bar".
    if (lambda != std::string::npos && lambda > 0 && full[lambda - 1] == ')') {
        // The enclosing function: back from its parameters' closing parenthesis.
        int depth = 0;
        size_t open = lambda - 1;
        for (size_t i = lambda; i-- > 0;) {
            depth += full[i] == ')' ? 1 : full[i] == '(' ? -1 : 0;
            if (depth == 0) {
                open = i;
                break;
            }
        }
        size_t begin = open;
        while (begin > 0 && full[begin - 1] != ' ' && full[begin - 1] != '<' && full[begin - 1] != ',')
            begin--;
        return "lambda in " + full.substr(begin, open - begin);
    }
    // The name ends at the first parenthesis outside template arguments: "void Foo<void
    // (int)>::Run(long)" is cut before "(long)", not before "(int)".
    int depth = 0;
    size_t end = std::string::npos;
    for (size_t i = 0; i < full.size(); i++) {
        if (full[i] == '<')
            depth++;
        else if (full[i] == '>')
            depth--;
        else if (full[i] == '(' && depth == 0) {
            end = i;
            break;
        }
    }
    std::string name = full.substr(0, end);
    // Drops the return type. The space is sought only ahead of the first '<', so that spaces
    // inside template arguments do not split the name: the example above becomes "Foo<void
    // (int)>::Run".
    const size_t space = name.rfind(' ', name.find('<') == std::string::npos ? std::string::npos : name.find('<'));
    if (space != std::string::npos && name.compare(0, 9, "operator ") != 0)
        name = name.substr(space + 1);
    return name;
}

} // namespace

StackSampler::StackSampler() : m_gui(pthread_self())
{
    void* warm[4];
    backtrace(warm, 4); // loads the unwinder now, not inside the handler
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // Lets system calls that support it resume after a sample instead of failing with EINTR in the
    // sampled code.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kSignal, &action, nullptr);

    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0)
        m_exe.assign(path, n);
    // The load address of the object holding this handler tells the program's own code from shared
    // libraries, and is what Resolve subtracts.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OnSignal), &info))
        m_exeBase = reinterpret_cast<uintptr_t>(info.dli_fbase);
    std::ifstream elf(m_exe, std::ios::binary);
    Elf64_Ehdr header{};
    // ET_DYN marks a position-independent program, whose addresses must be turned into file
    // offsets for addr2line. If the header can't be read, m_pie keeps its default of true.
    if (elf.read(reinterpret_cast<char*>(&header), sizeof header))
        m_pie = header.e_type == ET_DYN;
}

StackSampler::~StackSampler()
{
    Stop();
    // Ignored rather than reset to the default, because the default action of SIGPROF ends the
    // process and a signal may still arrive.
    signal(kSignal, SIG_IGN);
}

// lastTickNs is called on the watchdog thread, so it must be fit to run there beside the GUI
// thread. Call Stop before a second Start: assigning to a thread that is still joinable terminates
// the program. A callback that returns 0 with a threshold of 0 samples on each round, whatever the
// ping does.
void StackSampler::Start(std::function<int64_t()> lastTickNs, double overdueMs)
{
    m_stop = false;
    const int64_t overdue = (int64_t)(overdueMs * 1e6);
    m_watchdog = std::thread([this, lastTickNs, overdue] {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (NowNs() - lastTickNs() > overdue)
                pthread_kill(m_gui, kSignal);
        }
    });
}

void StackSampler::Stop()
{
    if (!m_watchdog.joinable())
        return;
    m_stop = true;
    m_watchdog.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a signal still on its way
}

// Adds the names to m_frames under the original addresses, not the offsets. If the temporary file
// or the command fails, the addresses stay absent and Symbolize supplies a placeholder.
void StackSampler::Resolve(const std::vector<uintptr_t>& addresses)
{
    // addr2line reads the addresses (offsets in a position-independent
    // program) on its standard input and names each with its inlined callers.
    char list[] = "/tmp/ui-bench-addresses-XXXXXX";
    const int fd = mkstemp(list);
    if (fd < 0)
        return;
    std::string text;
    for (uintptr_t a : addresses) {
        char line[32];
        // With a base of 0x555500000000, address 0x555500001234 is written as 0x1234.
        snprintf(line, sizeof line, "0x%lx\n", (unsigned long)(m_pie ? a - m_exeBase : a));
        text += line;
    }
    if (write(fd, text.data(), text.size()) != (ssize_t)text.size()) {
        close(fd);
        unlink(list);
        return;
    }
    close(fd);
    const std::string command = "addr2line -a -f -C -i -e '" + m_exe + "' < " + list;
    FILE* out = popen(command.c_str(), "r");
    if (out) {
        std::vector<std::string> lines;
        char line[8192];
        while (fgets(line, sizeof line, out)) {
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            lines.push_back(s);
        }
        pclose(out);
        size_t at = 0;
        // addr2line answers in the order of its input, so addresses and output groups are walked
        // in step; a line that is not an address where one is due ends the walk.
        for (uintptr_t a : addresses) {
            // "0x..." then pairs of function and file:line.
            if (at >= lines.size() || lines[at].compare(0, 2, "0x") != 0)
                break;
            at++;
            std::vector<Frame> frames;
            while (at + 1 < lines.size() && lines[at].compare(0, 2, "0x") != 0) {
                Frame f;
                f.function = ShortName(lines[at]);
                f.where = lines[at + 1];
                const size_t sources = f.where.find("/Sources/");
                f.station = sources != std::string::npos;
                if (f.station)
                    f.where = f.where.substr(sources + 9);
                // Together with the cut above, "/src/Sources/MyApp.cpp:42 (discriminator 3)"
                // becomes "MyApp.cpp:42".
                const size_t discriminator = f.where.find(" (discriminator");
                if (discriminator != std::string::npos)
                    f.where.erase(discriminator);
                frames.push_back(f);
                at += 2;
            }
            m_frames[a] = frames;
        }
    }
    unlink(list);
}

// Looks in the cache first, then names a library's address from its dynamic symbols and the
// program's own through Resolve. Failures are cached as "?" too, so no address costs a second
// addr2line run. The returned reference stays valid as the cache grows, since a std::map does not
// move its elements.
const std::vector<StackSampler::Frame>& StackSampler::Symbolize(void* address, bool returnAddress)
{
    // A return address is just past its call: the call is what is named.
    const uintptr_t a = reinterpret_cast<uintptr_t>(address) - (returnAddress ? 1 : 0);
    auto found = m_frames.find(a);
    if (found != m_frames.end())
        return found->second;
    Dl_info info{};
    std::vector<Frame> frames;
    if (dladdr(reinterpret_cast<void*>(a), &info) && reinterpret_cast<uintptr_t>(info.dli_fbase) != m_exeBase) {
        Frame f;
        f.function = info.dli_sname ? ShortName(Demangle(info.dli_sname)) : "?";
        const char* object = info.dli_fname ? strrchr(info.dli_fname, '/') : nullptr;
        f.where = object ? object + 1 : (info.dli_fname ? info.dli_fname : "?");
        frames.push_back(f);
    } else {
        Resolve({a});
        found = m_frames.find(a);
        if (found != m_frames.end())
            return found->second;
        frames.push_back(Frame{"?", "?", false});
    }
    return m_frames[a] = frames;
}

StackSampler::Summary StackSampler::Between(int64_t fromNs, int64_t toNs)
{
    Summary summary;
    const int count = std::min(g_count.load(), kMaxSamples);
    std::vector<const Sample*> samples;
    std::vector<uintptr_t> unresolved;
    std::set<uintptr_t> seen;
    for (int i = 0; i < count; i++) {
        const Sample& s = g_samples[i];
        if (s.ns < fromNs || s.ns > toNs || s.depth <= 0)
            continue;
        samples.push_back(&s);
        for (int f = kFirstFrame; f < s.depth; f++) {
            // Must be the same adjustment as in Symbolize, or the names resolved here would be
            // stored under keys it does not look up.
            const uintptr_t a = reinterpret_cast<uintptr_t>(s.frames[f]) - (f > kFirstFrame ? 1 : 0);
            Dl_info info{};
            if (!m_frames.count(a) && seen.insert(a).second && dladdr(reinterpret_cast<void*>(a), &info) &&
                reinterpret_cast<uintptr_t>(info.dli_fbase) == m_exeBase)
                unresolved.push_back(a);
        }
    }
    if (!unresolved.empty())
        Resolve(unresolved); // one addr2line run for all of them
    summary.samples = (int)samples.size();

    // Per sample: its frames past the signal handler, innermost first, and
    // the station's among them.
    std::vector<std::vector<Frame>> stacks;
    for (const Sample* s : samples) {
        std::vector<Frame> stack;
        for (int f = kFirstFrame; f < s->depth; f++) {
            const std::vector<Frame>& named = Symbolize(s->frames[f], f > kFirstFrame);
            stack.insert(stack.end(), named.begin(), named.end());
        }
        stacks.push_back(std::move(stack));
    }
    // Keeps the station's frames, innermost first, and merges neighbours of the same name, as
    // recursion gives. The pointers lead into stacks, which must not change while they are in use.
    auto stationFrames = [](const std::vector<Frame>& stack) {
        std::vector<const Frame*> frames;
        for (const Frame& f : stack)
            if (f.station && (frames.empty() || frames.back()->function != f.function))
                frames.push_back(&f);
        return frames;
    };

    // The innermost station functions, counted.
    std::map<std::string, Count> hot;
    for (const std::vector<Frame>& stack : stacks) {
        const std::vector<const Frame*> frames = stationFrames(stack);
        if (frames.empty())
            continue;
        // Each sample with a station frame counts once, for its innermost one. Overloads share a
        // short name and so a count, and the file and line shown are those of the last sample
        // counted.
        Count& c = hot[frames.front()->function];
        c.frame = *frames.front();
        c.samples++;
    }
    for (const auto& [name, c] : hot)
        summary.hot.push_back(c);
    std::sort(summary.hot.begin(), summary.hot.end(),
              [](const Count& a, const Count& b) { return a.samples > b.samples; });
    // Takes the first sample whose innermost station function is the most frequent one, and
    // reports the very top of its stack, which may lie in a library. Without station frames the
    // first sample's top is used below.
    for (const std::vector<Frame>& stack : stacks) {
        const std::vector<const Frame*> frames = stationFrames(stack);
        if (!summary.hot.empty() && !frames.empty() && frames.front()->function == summary.hot.front().frame.function) {
            summary.innermost = stack.front();
            break;
        }
    }
    if (summary.innermost.function.empty() && !stacks.empty() && !stacks.front().empty())
        summary.innermost = stacks.front().front();

    // The entry: the outermost station frames, followed inwards while most
    // of the samples that have station frames agree.
    std::vector<std::vector<const Frame*>> outward;
    for (const std::vector<Frame>& stack : stacks) {
        std::vector<const Frame*> frames = stationFrames(stack);
        if (!frames.empty()) {
            std::reverse(frames.begin(), frames.end());
            outward.push_back(frames);
        }
    }
    // Each round extends the path by the function most frequent among samples that match it so
    // far. If 10 samples start in A, 6 of them go on to B and 4 to C, then B is added (12 >= 10)
    // and C is not. A following function seen in 4 samples would end the path (8 < 10).
    for (size_t depth = 0;; depth++) {
        std::map<std::string, int> counts;
        const Frame* example = nullptr;
        for (const std::vector<const Frame*>& frames : outward) {
            bool same = frames.size() > depth;
            for (size_t d = 0; same && d < depth; d++)
                same = frames[d]->function == summary.entry[d].function;
            if (same)
                counts[frames[depth]->function]++;
        }
        std::string best;
        int n = 0;
        for (const auto& [name, c] : counts)
            if (c > n) {
                n = c;
                best = name;
            }
        // The first level is taken even when it holds less than half of the samples; the later
        // levels are measured against its count.
        if (n == 0 || (depth > 0 && n * 2 < summary.entrySamples))
            break;
        for (const std::vector<const Frame*>& frames : outward)
            if (frames.size() > depth && frames[depth]->function == best)
                example = frames[depth];
        summary.entry.push_back(*example);
        if (depth == 0)
            summary.entrySamples = n;
        // Caps the path at four frames to keep the report line short.
        if (summary.entry.size() >= 4)
            break;
    }
    return summary;
}
