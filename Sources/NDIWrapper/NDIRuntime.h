// The contract between the station and the NDI runtime library it loads at
// start-up: the entry point, the function table it returns and the structures
// passed through it. This header is the one place that knows their layout; the
// application, the stand-in runtime and the tools all include it.
//
// The runtime is a shared library (libndi.so.4) exporting one C symbol,
// NDIlib_v3_load, which returns a pointer to a static NDIlib_runtime table. The
// table begins with a signature and its own size so that a caller can tell a
// table of this layout from anything else a library of that name might return.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Name of the entry point, as looked up with dlsym.
#define NDILIB_ENTRY_POINT "NDIlib_v3_load"

// First member of every table of this layout ("TAVNDI01" read as a little-endian 64-bit integer).
#define NDILIB_TABLE_SIGNATURE 0x313049444e564154ULL

// Handles. Opaque to the caller.
typedef void* NDIlib_find_instance_t;
typedef void* NDIlib_recv_instance_t;

// Builds a FourCC code from four characters, first character in the lowest byte.
#define NDI_LIB_FOURCC(a, b, c, d)                                                                                     \
    ((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8) | ((uint32_t)(uint8_t)(c) << 16) |                         \
     ((uint32_t)(uint8_t)(d) << 24))

// Pixel layouts of a video frame.
typedef enum NDIlib_FourCC_video_type_e {
    NDIlib_FourCC_type_UYVY = NDI_LIB_FOURCC('U', 'Y', 'V', 'Y'),
    NDIlib_FourCC_type_BGRA = NDI_LIB_FOURCC('B', 'G', 'R', 'A'),
    NDIlib_FourCC_type_BGRX = NDI_LIB_FOURCC('B', 'G', 'R', 'X'),
    NDIlib_FourCC_type_RGBA = NDI_LIB_FOURCC('R', 'G', 'B', 'A'),
    NDIlib_FourCC_type_RGBX = NDI_LIB_FOURCC('R', 'G', 'B', 'X'),
    NDIlib_FourCC_type_max = 0x7fffffff
} NDIlib_FourCC_video_type_e;

// What a capture produced.
typedef enum NDIlib_frame_type_e {
    NDIlib_frame_type_none = 0,
    NDIlib_frame_type_video = 1,
    NDIlib_frame_type_audio = 2,
    NDIlib_frame_type_metadata = 3,
    NDIlib_frame_type_error = 4,
    NDIlib_frame_type_status_change = 100,
    NDIlib_frame_type_max = 0x7fffffff
} NDIlib_frame_type_e;

// Scan layout of a video frame.
typedef enum NDIlib_frame_format_type_e {
    NDIlib_frame_format_type_interleaved = 0,
    NDIlib_frame_format_type_progressive = 1,
    NDIlib_frame_format_type_field_0 = 2,
    NDIlib_frame_format_type_field_1 = 3,
    NDIlib_frame_format_type_max = 0x7fffffff
} NDIlib_frame_format_type_e;

// The pixel layout a receiver asks for. Frames without alpha arrive as the
// first named layout, frames with alpha as the second.
typedef enum NDIlib_recv_color_format_e {
    NDIlib_recv_color_format_BGRX_BGRA = 0,
    NDIlib_recv_color_format_UYVY_BGRA = 1,
    NDIlib_recv_color_format_RGBX_RGBA = 2,
    NDIlib_recv_color_format_UYVY_RGBA = 3,
    NDIlib_recv_color_format_fastest = 100,
    NDIlib_recv_color_format_best = 101,
    NDIlib_recv_color_format_max = 0x7fffffff
} NDIlib_recv_color_format_e;

// How much of the source's picture a receiver wants.
typedef enum NDIlib_recv_bandwidth_e {
    NDIlib_recv_bandwidth_metadata_only = -10,
    NDIlib_recv_bandwidth_audio_only = 10,
    NDIlib_recv_bandwidth_lowest = 0,
    NDIlib_recv_bandwidth_highest = 100,
    NDIlib_recv_bandwidth_max = 0x7fffffff
} NDIlib_recv_bandwidth_e;

// Let the runtime fill in the time code.
#define NDIlib_send_timecode_synthesize INT64_MAX

// One source on the network: its NDI name ("HOST (Source)") and its address
// text ("127.0.0.11:5961"). The strings belong to whoever filled the record.
typedef struct NDIlib_source_t {
    const char* p_ndi_name;
    const char* p_url_address;
} NDIlib_source_t;

// Settings of a finder.
typedef struct NDIlib_find_create_t {
    bool show_local_sources; // include sources of this machine
    const char* p_groups;    // comma-separated groups, or null for the default group
    const char* p_extra_ips; // comma-separated addresses to ask directly, or null
} NDIlib_find_create_t;

// Settings of a receiver.
typedef struct NDIlib_recv_create_v3_t {
    NDIlib_source_t source_to_connect_to; // null strings: connect later
    NDIlib_recv_color_format_e color_format;
    NDIlib_recv_bandwidth_e bandwidth;
    bool allow_video_fields;
    const char* p_ndi_recv_name; // or null
} NDIlib_recv_create_v3_t;

// One video frame. p_data is lent by the runtime until the frame is freed.
typedef struct NDIlib_video_frame_v2_t {
    int xres;
    int yres;
    NDIlib_FourCC_video_type_e FourCC;
    int frame_rate_N;
    int frame_rate_D;
    float picture_aspect_ratio; // 0: square pixels
    NDIlib_frame_format_type_e frame_format_type;
    int64_t timecode; // 100 ns units
    uint8_t* p_data;
    int line_stride_in_bytes;
    const char* p_metadata; // or null
    int64_t timestamp;      // 100 ns units, when the frame was made
} NDIlib_video_frame_v2_t;

// One block of audio, planar 32-bit float.
typedef struct NDIlib_audio_frame_v2_t {
    int sample_rate;
    int no_channels;
    int no_samples;
    int64_t timecode;
    float* p_data;
    int channel_stride_in_bytes;
    const char* p_metadata;
    int64_t timestamp;
} NDIlib_audio_frame_v2_t;

// One metadata message (text).
typedef struct NDIlib_metadata_frame_t {
    int length; // bytes including the terminating zero, or 0
    int64_t timecode;
    char* p_data;
} NDIlib_metadata_frame_t;

// The operations of the runtime. Every caller goes through this table.
typedef struct NDIlib_runtime {
    uint64_t signature; // NDILIB_TABLE_SIGNATURE
    uint32_t size;      // sizeof(NDIlib_runtime) of the library that made it
    uint32_t reserved;

    // True when the runtime can run on this machine.
    bool (*initialize)(void);
    // The last call a process makes.
    void (*destroy)(void);
    // Version text of the runtime.
    const char* (*version)(void);

    // Discovery.
    NDIlib_find_instance_t (*find_create_v2)(const NDIlib_find_create_t* p_create_settings);
    void (*find_destroy)(NDIlib_find_instance_t p_instance);
    // Waits up to timeout_in_ms for the source list to change since it was last fetched; true when it did.
    bool (*find_wait_for_sources)(NDIlib_find_instance_t p_instance, uint32_t timeout_in_ms);
    // The current list; valid until the next call on this finder or its destruction.
    const NDIlib_source_t* (*find_get_current_sources)(NDIlib_find_instance_t p_instance, uint32_t* p_no_sources);

    // Receiving.
    NDIlib_recv_instance_t (*recv_create_v3)(const NDIlib_recv_create_v3_t* p_create_settings);
    void (*recv_destroy)(NDIlib_recv_instance_t p_instance);
    // Connects to a source (the strings are copied), or disconnects with null.
    void (*recv_connect)(NDIlib_recv_instance_t p_instance, const NDIlib_source_t* p_src);
    // Waits up to timeout_in_ms for a frame. Null frame pointers: that kind is not wanted.
    NDIlib_frame_type_e (*recv_capture_v2)(NDIlib_recv_instance_t p_instance, NDIlib_video_frame_v2_t* p_video_data,
                                           NDIlib_audio_frame_v2_t* p_audio_data, NDIlib_metadata_frame_t* p_metadata,
                                           uint32_t timeout_in_ms);
    void (*recv_free_video_v2)(NDIlib_recv_instance_t p_instance, const NDIlib_video_frame_v2_t* p_video_data);
    void (*recv_free_audio_v2)(NDIlib_recv_instance_t p_instance, const NDIlib_audio_frame_v2_t* p_audio_data);
    void (*recv_free_metadata)(NDIlib_recv_instance_t p_instance, const NDIlib_metadata_frame_t* p_metadata);

    // PTZ requests to the connected source. Speeds -1 to 1 (0 stops); focus 0 (near) to 1 (far).
    // True when the request was sent.
    bool (*recv_ptz_pan_tilt_speed)(NDIlib_recv_instance_t p_instance, float pan_speed, float tilt_speed);
    bool (*recv_ptz_zoom_speed)(NDIlib_recv_instance_t p_instance, float zoom_speed);
    bool (*recv_ptz_focus)(NDIlib_recv_instance_t p_instance, float focus_value);
} NDIlib_runtime;

// The entry point's type.
typedef const NDIlib_runtime* (*NDIlib_load_fn)(void);

// True when TABLE is a table of this layout (checked before any other member is used).
static inline bool NDIlib_table_is_usable(const NDIlib_runtime* table)
{
    return table && table->signature == NDILIB_TABLE_SIGNATURE && table->size >= sizeof(NDIlib_runtime);
}

#ifdef __cplusplus
} // extern "C"

// Defaults of a fresh frame: nothing received yet.
inline NDIlib_video_frame_v2_t NDIlib_video_frame_v2_defaults()
{
    NDIlib_video_frame_v2_t f{};
    f.FourCC = NDIlib_FourCC_type_UYVY;
    f.frame_rate_N = 30000;
    f.frame_rate_D = 1001;
    f.frame_format_type = NDIlib_frame_format_type_progressive;
    f.timecode = NDIlib_send_timecode_synthesize;
    return f;
}

inline NDIlib_audio_frame_v2_t NDIlib_audio_frame_v2_defaults()
{
    NDIlib_audio_frame_v2_t f{};
    f.sample_rate = 48000;
    f.no_channels = 2;
    f.timecode = NDIlib_send_timecode_synthesize;
    return f;
}

inline NDIlib_metadata_frame_t NDIlib_metadata_frame_defaults()
{
    NDIlib_metadata_frame_t f{};
    f.timecode = NDIlib_send_timecode_synthesize;
    return f;
}
#endif
