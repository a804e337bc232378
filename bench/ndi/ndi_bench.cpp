// What receiving video through the stand-in runtime costs: four cameras at
// 1280 x 720 x 30 fps, then four at 1920 x 1080 x 30 fps, each received by its
// own thread as the application's receive threads do, once with the frames in
// shared memory (a receiver on the cameras' machine) and once over TCP (a
// receiver on another machine). Prints the receiving threads' CPU time next to
// a plain memcpy of the same bytes in the same run.
//
// The cameras run in this process (the simulator's video side) on loopback
// addresses 127.0.63.1 to 127.0.63.4.
#include "NDIRuntime.h"
#include "NdiSide.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Hands the video side the same default pose every time and ignores all movement calls, so the
// load does not vary with camera motion.
class StillCamera : public camsim::CameraLink {
public:
    explicit StillCamera(std::string name) : m_name(std::move(name)) {}
    std::string Name() const override { return m_name; }
    camsim::CameraPose Pose() override { return {}; }
    void PanTiltSpeed(float, float) override {}
    void ZoomSpeed(float) override {}
    void Focus(float) override {}
    void FocusSpeed(float) override {}

private:
    std::string m_name;
};

// Counts only the calling thread's CPU time, so waiting in a capture costs almost nothing. A
// difference is meaningful only between two readings taken on the same thread.
double ThreadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Covers every thread of the process, including the cameras' and any that have already been
// joined.
double ProcessCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Holds one receiving thread's share first, then the sum over all threads.
struct Result {
    long frames = 0;
    double bytes = 0;
    double cpu = 0; // seconds, receiving threads together
};

// Starts one receiver per URL, lets them settle, then counts frames and CPU time for SECONDS. The
// two flags steer the threads; each thread writes only its own slot in results.
Result Receive(const NDIlib_runtime& ndi, const std::vector<std::string>& urls, double seconds)
{
    std::vector<std::thread> threads;
    // Sized before any thread starts, so the slots never move while threads write to them.
    std::vector<Result> results(urls.size());
    std::atomic<bool> measuring{false}, stop{false};
    for (size_t i = 0; i < urls.size(); i++) {
        threads.emplace_back([&, i] {
            NDIlib_recv_create_v3_t settings{};
            settings.color_format = NDIlib_recv_color_format_RGBX_RGBA;
            settings.bandwidth = NDIlib_recv_bandwidth_highest;
            settings.allow_video_fields = true;
            NDIlib_recv_instance_t r = ndi.recv_create_v3(&settings);
            NDIlib_source_t source{"", urls[i].c_str()};
            ndi.recv_connect(r, &source);
            // Each thread reads its own start, because the clock is per thread. The flag is looked
            // at between captures, which keeps connecting and settling out of the figures.
            double start = 0;
            bool started = false;
            while (!stop) {
                if (measuring && !started) {
                    start = ThreadCpuSeconds();
                    started = true;
                }
                NDIlib_video_frame_v2_t v = NDIlib_video_frame_v2_defaults();
                // The 1000 ms timeout lets the loop get back to the stop flag even when no frame
                // arrives.
                if (ndi.recv_capture_v2(r, &v, nullptr, nullptr, 1000) == NDIlib_frame_type_video) {
                    if (started) {
                        results[i].frames++;
                        // The cast comes first, so the product is formed in double. An unpadded
                        // 1280 x 720 frame at 4 bytes a pixel gives 5120 * 720 = 3,686,400 bytes.
                        results[i].bytes += (double)v.line_stride_in_bytes * v.yres;
                    }
                    // Frames from the settling time are not counted but must still be given back
                    // to the runtime.
                    ndi.recv_free_video_v2(r, &v);
                }
            }
            results[i].cpu = ThreadCpuSeconds() - start;
            ndi.recv_destroy(r);
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // connect and settle
    measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    // The results may be read only after the joins, as the threads write to them until they end.
    for (auto& t : threads)
        t.join();
    Result total;
    for (const Result& r : results) {
        total.frames += r.frames;
        total.bytes += r.bytes;
        total.cpu += r.cpu;
    }
    return total;
}

// CPU seconds that memcpy takes for BYTES, in frame-sized copies as the tiles make them.
double MemcpySeconds(double bytes, size_t frameBytes)
{
    // Both buffers are filled here, so their memory is already touched before the clock starts.
    std::vector<uint8_t> from(frameBytes, 0x5A), to(frameBytes);
    // Whole frames only: 368,640,000 bytes in frames of 3,686,400 make 100 copies, and zero bytes
    // make none.
    const long copies = (long)(bytes / frameBytes);
    const double start = ThreadCpuSeconds();
    for (long i = 0; i < copies; i++) {
        from[(size_t)i % frameBytes] = (uint8_t)i;
        memcpy(to.data(), from.data(), frameBytes);
        // Tells the compiler that the copied memory is used, so it cannot drop the memcpy.
        asm volatile("" : : "r"(to.data()) : "memory");
    }
    return ThreadCpuSeconds() - start;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 5.0;
    const std::string path = std::string(TAVLIN_STANDIN_DIR) + "/libndi.so.4";
    void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    auto load = library ? reinterpret_cast<NDIlib_load_fn>(dlsym(library, NDILIB_ENTRY_POINT)) : nullptr;
    // A failed step leaves a null pointer for the check below, which runs before initialize() is
    // reached through it.
    const NDIlib_runtime* ndi = load ? load() : nullptr;
    if (!NDIlib_table_is_usable(ndi) || !ndi->initialize()) {
        fprintf(stderr, "cannot load the stand-in runtime %s\n", path.c_str());
        return 1;
    }

    printf("Receiving 4 streams for %.1f s per format (2 cores; cameras in this process)\n\n", seconds);
    printf("%-18s %-14s %8s %10s %14s %14s %15s %10s\n", "format", "transport", "fps/cam", "MB/s", "receive CPU",
           "memcpy CPU", "receive/memcpy", "process");
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}})
        for (const char* transport : {"shared memory", "tcp"}) {
            // Set before this round's cameras and receivers are created; the last argument
            // replaces the previous round's value.
            setenv("TAVLIN_NDI_TRANSPORT", strcmp(transport, "tcp") == 0 ? "tcp" : "shm", 1);
            // Declared before sides, hence destroyed after them: each side was started with a raw
            // pointer to its camera. The unique_ptr keeps that address stable when the vector
            // grows.
            std::vector<std::unique_ptr<StillCamera>> cameras;
            std::vector<std::unique_ptr<camsim::NdiSide>> sides;
            std::vector<std::string> urls;
            for (int i = 1; i <= 4; i++) {
                camsim::NdiOptions o;
                o.address = "127.0.63." + std::to_string(i);
                o.width = w;
                o.height = h;
                o.fps = 30;
                cameras.push_back(std::make_unique<StillCamera>("BENCH " + std::to_string(i)));
                auto side = camsim::StartNdiSide(cameras.back().get(), o);
                if (!side)
                    return 1;
                sides.push_back(std::move(side));
                urls.push_back(o.address + ":5961");
            }
            // Taken once the cameras are started, so the span covers settling plus measuring. That
            // is why the process share below is divided by seconds + 1.5.
            const double process0 = ProcessCpuSeconds();
            const Result r = Receive(*ndi, urls, seconds);
            const double process = ProcessCpuSeconds() - process0;
            const double copy = MemcpySeconds(r.bytes, (size_t)w * h * 4);
            char format[32];
            snprintf(format, sizeof format, "4 x %dx%d@30", w, h);
            // With 5 s and 600 frames in total, 600 / 5 / 4 gives 30 fps per camera; 0.5 s of
            // receiving CPU gives 10 %. The ratio prints as 0 when nothing was copied.
            printf("%-18s %-14s %8.1f %10.1f %11.1f %% %11.1f %% %15.2f %8.1f %%\n", format, transport,
                   r.frames / seconds / 4, r.bytes / seconds / 1e6, 100 * r.cpu / seconds, 100 * copy / seconds,
                   copy > 0 ? r.cpu / copy : 0, 100 * process / (seconds + 1.5));
        }
    printf("\nreceive CPU: the four receiving threads together, in %% of one core.\n"
           "memcpy CPU: one thread copying the same bytes frame by frame, in %% of one core.\n"
           "process: everything, cameras (rendering and sending) included, in %% of one core.\n");
    // By now each round's receivers and cameras are gone, so nothing created in the loop outlives
    // the runtime.
    ndi->destroy();
    return 0;
}
