// Start-up of the station with a station file of sixteen cameras (four of
// them checked in their tiles) and sixty-four presets with pictures, next to
// start-up without one, run side by side: the time from exec to the main
// window mapped, as the X server reports it (a MapNotify of the window named
// "TAVLIN Manager"). Needs DISPLAY (an Xvfb will do) and the station program
// beside this one.
#include "MapTimer.h"
#include "PresetStore.h"
#include "StationFile.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from exec to the station's window mapped; -1 when it did not
// map within 20 s.
double StartOnce(Display* display, const std::string& program, const std::string& config)
{
    return MsToMapped(display, program, {{"XDG_CONFIG_HOME", config}, {"TAVLIN_VISCA_BIND", "127.0.98.1"}},
                      "TAVLIN Manager");
}

// A station file of 16 cameras, the first four checked in tiles 0 to 3, and
// 64 presets with a picture of 192 x 108 (16 on each checked camera).
void MakeFullStation(const std::string& config)
{
    StationState state;
    for (int i = 0; i < 16; i++) {
        StationCamera c;
        c.address = "127.0.97." + std::to_string(10 + i) + ":5961";
        c.name = "CAM " + std::to_string(i + 1);
        c.url = c.address;
        c.checked = i < 4;
        c.tile = i < 4 ? i : -1;
        state.cameras.push_back(c);
    }
    state.window = {true, 0, 0, 1600, 1000, false};
    std::string error;
    if (!WriteStationFile(StationFilePath(config + "/tavlin"), state, error))
        fprintf(stderr, "%s\n", error.c_str());
    // A picture of the size the station keeps: a JPEG of about 6 KB.
    std::vector<unsigned char> picture(6 * 1024, 0x5A);
    picture[0] = 0xFF;
    picture[1] = 0xD8;
    PresetStore store(config + "/tavlin/presets");
    for (int camera = 0; camera < 4; camera++)
        for (int p = 0; p < 16; p++)
            if (!store.Store(state.cameras[camera].address, p, "", picture, "jpg", error))
                fprintf(stderr, "%s\n", error.c_str());
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? atoi(argv[1]) : 10;
    const std::string program = argc > 2 ? argv[2] : ProgramDir() + "/tavlin-manager";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "startup-bench needs DISPLAY (an Xvfb will do)\n");
        return 2;
    }
    char emptyDir[] = "/tmp/tavlin-bench-empty-XXXXXX";
    char fullDir[] = "/tmp/tavlin-bench-full-XXXXXX";
    if (!mkdtemp(emptyDir) || !mkdtemp(fullDir))
        return 2;
    MakeFullStation(fullDir);
    const std::string stationFile = StationFilePath(std::string(fullDir) + "/tavlin");

    std::vector<double> without, with;
    std::string keep;
    for (int i = 0; i < pairs; i++) {
        // The station rewrites its file as it closes: each run starts from the same one.
        std::string text;
        FILE* f = fopen(stationFile.c_str(), "rb");
        if (f) {
            char buffer[65536];
            const size_t n = fread(buffer, 1, sizeof buffer, f);
            text.assign(buffer, n);
            fclose(f);
        }
        if (i == 0)
            keep = text;
        if ((f = fopen(stationFile.c_str(), "wb"))) {
            fwrite(keep.data(), 1, keep.size(), f);
            fclose(f);
        }
        const double a = StartOnce(display, program, emptyDir);
        const double b = StartOnce(display, program, fullDir);
        if (a < 0 || b < 0) {
            fprintf(stderr, "the station's window did not appear (%s)\n", program.c_str());
            return 1;
        }
        without.push_back(a);
        with.push_back(b);
    }
    const double base = Median(without), full = Median(with);
    printf("start-up, exec to window mapped, median of %d pairs run side by side:\n", pairs);
    printf("  without a station file:                                    %8.1f ms\n", base);
    printf("  with 16 cameras (4 checked) and 64 presets with pictures:  %8.1f ms  (%.2fx)\n", full, full / base);
    std::system(("rm -rf '" + std::string(emptyDir) + "' '" + fullDir + "'").c_str());
    XCloseDisplay(display);
    return 0;
}
