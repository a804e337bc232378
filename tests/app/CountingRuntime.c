/* A runtime that finds nothing and records which of its operations were
   called, in order. With TAVLIN_COUNTING_RUNTIME_REFUSE=1 in the environment
   its initialize returns false, as on a machine the runtime cannot run on.
   The test reads the record through counting_runtime_calls(). */
#include <stdbool.h>

#include "NDIRuntime.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Acts as an NDI runtime without any network: NDIlib_v3_load hands out one static table whose
   functions report no source, no frame and no PTZ support. The operations worth counting pass
   their names to record, which appends them to one process-wide string under a mutex, since calls
   may come from several threads. Nothing here empties that string, so a reader gets the history
   since the process started, not since the last load. */
static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static char g_calls[4096];
static int g_finder;

static void record(const char* name)
{
    pthread_mutex_lock(&g_lock);
    /* The 2 stands for a comma and the terminating zero. With 4000 characters stored, a name of 10
       gives 4012, below 4096, and is added; a name that no longer fits is dropped whole, never
       cut. */
    if (strlen(g_calls) + strlen(name) + 2 < sizeof g_calls) {
        if (g_calls[0])
            strcat(g_calls, ",");
        strcat(g_calls, name);
    }
    pthread_mutex_unlock(&g_lock);
}

/* The operations called so far, comma-separated (waits for sources are not recorded). */
__attribute__((visibility("default"))) const char* counting_runtime_calls(void)
{
    return g_calls;
}

static bool counting_initialize(void)
{
    record("initialize");
    const char* refuse = getenv("TAVLIN_COUNTING_RUNTIME_REFUSE");
    /* Only the exact text "1" refuses; an unset variable, "0" or "10" lets it succeed. The call is
       recorded before the answer, so a refused attempt shows in the record too. */
    return !(refuse && strcmp(refuse, "1") == 0);
}

static void counting_destroy(void)
{
    record("destroy");
}

static const char* counting_version(void)
{
    return "counting";
}

static NDIlib_find_instance_t counting_find_create(const NDIlib_find_create_t* settings)
{
    (void)settings;
    record("find_create");
    /* The address only has to be non-null, so that the caller takes the finder as created. The
       functions here never look behind it. */
    return &g_finder;
}

static void counting_find_destroy(NDIlib_find_instance_t finder)
{
    (void)finder;
    record("find_destroy");
}

static bool counting_find_wait(NDIlib_find_instance_t finder, uint32_t timeout_ms)
{
    (void)finder;
    struct timespec pause = {0, 10 * 1000 * 1000};
    /* The wait is at most 10 ms whatever is asked: 1000 gives 10 ms, 4 gives 4,000,000 ns and 0
       gives none. The pause keeps a caller that polls in a loop from spinning. */
    if (timeout_ms < 10)
        pause.tv_nsec = (long)timeout_ms * 1000 * 1000;
    nanosleep(&pause, NULL);
    return false;
}

static const NDIlib_source_t* counting_find_sources(NDIlib_find_instance_t finder, uint32_t* count)
{
    (void)finder;
    if (count)
        *count = 0;
    return NULL;
}

/* Receivers: this runtime never finds a source, so none is ever made. */
static NDIlib_recv_instance_t counting_recv_create(const NDIlib_recv_create_v3_t* settings)
{
    (void)settings;
    record("recv_create");
    return NULL;
}
static void counting_recv_instance(NDIlib_recv_instance_t receiver)
{
    (void)receiver;
}
static void counting_recv_connect(NDIlib_recv_instance_t receiver, const NDIlib_source_t* source)
{
    (void)receiver;
    (void)source;
}
static NDIlib_frame_type_e counting_recv_capture(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                                 NDIlib_audio_frame_v2_t* audio, NDIlib_metadata_frame_t* metadata,
                                                 uint32_t timeout)
{
    (void)receiver, (void)video, (void)audio, (void)metadata, (void)timeout;
    return NDIlib_frame_type_none;
}
static void counting_free_video(NDIlib_recv_instance_t receiver, const NDIlib_video_frame_v2_t* frame)
{
    (void)receiver, (void)frame;
}
static void counting_free_audio(NDIlib_recv_instance_t receiver, const NDIlib_audio_frame_v2_t* frame)
{
    (void)receiver, (void)frame;
}
static void counting_free_metadata(NDIlib_recv_instance_t receiver, const NDIlib_metadata_frame_t* frame)
{
    (void)receiver, (void)frame;
}
static bool counting_ptz_supported(NDIlib_recv_instance_t receiver)
{
    (void)receiver;
    return false;
}
/* Fills both the zoom and the focus slot of the table, which share this signature. */
static bool counting_ptz_speed(NDIlib_recv_instance_t receiver, float speed)
{
    (void)receiver, (void)speed;
    return false;
}
static bool counting_ptz_pan_tilt(NDIlib_recv_instance_t receiver, float pan, float tilt)
{
    (void)receiver, (void)pan, (void)tilt;
    return false;
}

/* Slots not named here are null by the rules of C, so an operation the program starts to use needs
   an entry before it can be called. */
static const NDIlib_runtime g_table = {
    .initialize = counting_initialize,
    .destroy = counting_destroy,
    .version = counting_version,
    .find_create_v2 = counting_find_create,
    .find_destroy = counting_find_destroy,
    .find_wait_for_sources = counting_find_wait,
    .find_get_current_sources = counting_find_sources,
    .recv_create_v3 = counting_recv_create,
    .recv_destroy = counting_recv_instance,
    .recv_connect = counting_recv_connect,
    .recv_capture_v2 = counting_recv_capture,
    .recv_free_video_v2 = counting_free_video,
    .recv_free_audio_v2 = counting_free_audio,
    .recv_free_metadata = counting_free_metadata,
    .recv_ptz_is_supported = counting_ptz_supported,
    .recv_ptz_pan_tilt_speed = counting_ptz_pan_tilt,
    .recv_ptz_zoom_speed = counting_ptz_speed,
    .recv_ptz_focus_speed = counting_ptz_speed,
};

__attribute__((visibility("default"))) const NDIlib_runtime* NDIlib_v3_load(void)
{
    return &g_table;
}
