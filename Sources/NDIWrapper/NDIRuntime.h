// The contract between the station and the NDI runtime library it loads at
// start-up: the entry point, the function table it returns and the structures
// passed through it, in the vendor's layout. This header is the one place that
// knows that layout; the application, the camera simulator, the stand-in
// runtime and the tools all include it.
//
// The runtime is a shared library (libndi.so.6, .5 or .4) exporting the C
// symbol NDIlib_v3_load, which returns a pointer to a static table of function
// pointers in a fixed order (86 slots; later versions of the runtime only
// append). The slots the station calls are typed and named; the others are
// pointer-sized placeholders that keep the offsets right. tests/ndi checks
// every offset and size here against the vendor's own headers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Name of the entry point, as looked up with dlsym.
#define NDILIB_ENTRY_POINT "NDIlib_v3_load"

// Handles. Opaque to the caller.
typedef void* NDIlib_find_instance_t;
typedef void* NDIlib_recv_instance_t;
typedef void* NDIlib_send_instance_t;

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

// Settings of a sender. The runtime makes the source's NDI name from this
// machine's name and p_ndi_name ("HOST (Camera 1)").
typedef struct NDIlib_send_create_t {
    const char* p_ndi_name;
    const char* p_groups; // or null for the default group
    bool clock_video;     // sending a video frame waits for its turn at the frame rate
    bool clock_audio;
} NDIlib_send_create_t;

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

// A slot of the table that the station never calls.
typedef void (*NDIlib_unused_slot)(void);

// The operations of the runtime, slot by slot in the vendor's order. Every
// caller goes through this table.
typedef struct NDIlib_runtime {
    // 0-2: true when the runtime can run on this machine; the last call a
    // process makes; the runtime's version text.
    bool (*initialize)(void);
    void (*destroy)(void);
    const char* (*version)(void);
    NDIlib_unused_slot unused_3_4[2]; // is_supported_CPU, find_create

    // 5-6: discovery.
    NDIlib_find_instance_t (*find_create_v2)(const NDIlib_find_create_t* p_create_settings);
    void (*find_destroy)(NDIlib_find_instance_t p_instance);
    NDIlib_unused_slot unused_7; // find_get_sources

    // 8-20: sending (the camera simulator's side).
    NDIlib_send_instance_t (*send_create)(const NDIlib_send_create_t* p_create_settings);
    void (*send_destroy)(NDIlib_send_instance_t p_instance);
    NDIlib_unused_slot unused_10_12[3]; // send_send_video, send_send_video_async, send_send_audio
    void (*send_send_metadata)(NDIlib_send_instance_t p_instance, const NDIlib_metadata_frame_t* p_metadata);
    // Waits up to timeout_in_ms for a metadata message from a receiver (PTZ requests among them).
    NDIlib_frame_type_e (*send_capture)(NDIlib_send_instance_t p_instance, NDIlib_metadata_frame_t* p_metadata,
                                        uint32_t timeout_in_ms);
    void (*send_free_metadata)(NDIlib_send_instance_t p_instance, const NDIlib_metadata_frame_t* p_metadata);
    NDIlib_unused_slot unused_16; // send_get_tally
    int (*send_get_no_connections)(NDIlib_send_instance_t p_instance, uint32_t timeout_in_ms);
    void (*send_clear_connection_metadata)(NDIlib_send_instance_t p_instance);
    // Metadata every receiver gets when it connects (the source's capabilities).
    void (*send_add_connection_metadata)(NDIlib_send_instance_t p_instance, const NDIlib_metadata_frame_t* p_metadata);
    NDIlib_unused_slot unused_20_22[3]; // send_set_failover, recv_create_v2, recv_create

    // 23-27: receiving.
    void (*recv_destroy)(NDIlib_recv_instance_t p_instance);
    NDIlib_unused_slot unused_24_26[3]; // recv_capture, recv_free_video, recv_free_audio
    void (*recv_free_metadata)(NDIlib_recv_instance_t p_instance, const NDIlib_metadata_frame_t* p_metadata);
    // recv_send_metadata, recv_set_tally, recv_get_performance, recv_get_queue,
    // recv_clear_connection_metadata, recv_add_connection_metadata,
    // recv_get_no_connections, routing_create, routing_destroy, routing_change,
    // routing_clear, and three audio utilities.
    NDIlib_unused_slot unused_28_41[14];

    // 42-43: the finder's source list.
    // Waits up to timeout_in_ms for the source list to change since it was last fetched; true when it did.
    bool (*find_wait_for_sources)(NDIlib_find_instance_t p_instance, uint32_t timeout_in_ms);
    // The current list; valid until the next call on this finder or its destruction.
    const NDIlib_source_t* (*find_get_current_sources)(NDIlib_find_instance_t p_instance, uint32_t* p_no_sources);
    NDIlib_unused_slot unused_44_46[3]; // audio utilities

    // 47-50: frames.
    void (*recv_free_video_v2)(NDIlib_recv_instance_t p_instance, const NDIlib_video_frame_v2_t* p_video_data);
    void (*recv_free_audio_v2)(NDIlib_recv_instance_t p_instance, const NDIlib_audio_frame_v2_t* p_audio_data);
    // Waits up to timeout_in_ms for a frame. Null frame pointers: that kind is not wanted.
    NDIlib_frame_type_e (*recv_capture_v2)(NDIlib_recv_instance_t p_instance, NDIlib_video_frame_v2_t* p_video_data,
                                           NDIlib_audio_frame_v2_t* p_audio_data, NDIlib_metadata_frame_t* p_metadata,
                                           uint32_t timeout_in_ms);
    void (*send_send_video_v2)(NDIlib_send_instance_t p_instance, const NDIlib_video_frame_v2_t* p_video_data);
    // send_send_video_async_v2, send_send_audio_v2, four audio utilities, recv_free_string
    NDIlib_unused_slot unused_51_57[7];

    // 58-69: PTZ requests to the connected source. True when the request was sent.
    // Whether the connected source takes PTZ requests (known once it is connected).
    bool (*recv_ptz_is_supported)(NDIlib_recv_instance_t p_instance);
    NDIlib_unused_slot unused_59_61[3]; // recv_recording_is_supported, recv_get_web_control, recv_ptz_zoom
    // Speeds -1 to 1, 0 stops: zoom in (+) or out; pan right (+) or left; tilt up (+) or down.
    bool (*recv_ptz_zoom_speed)(NDIlib_recv_instance_t p_instance, float zoom_speed);
    NDIlib_unused_slot unused_63; // recv_ptz_pan_tilt
    bool (*recv_ptz_pan_tilt_speed)(NDIlib_recv_instance_t p_instance, float pan_speed, float tilt_speed);
    NDIlib_unused_slot unused_65_67[3]; // recv_ptz_store_preset, recv_ptz_recall_preset, recv_ptz_auto_focus
    // A focus position: 0 infinity to 1 as close as the lens goes.
    bool (*recv_ptz_focus)(NDIlib_recv_instance_t p_instance, float focus_value);
    // A focus drive: -1 to 1, + nearer, - farther, 0 stops.
    bool (*recv_ptz_focus_speed)(NDIlib_recv_instance_t p_instance, float focus_speed);
    // White balance, exposure and recording.
    NDIlib_unused_slot unused_70_83[14];

    // 84-85: receivers.
    NDIlib_recv_instance_t (*recv_create_v3)(const NDIlib_recv_create_v3_t* p_create_settings);
    // Connects to a source (the strings are copied), or disconnects with null.
    void (*recv_connect)(NDIlib_recv_instance_t p_instance, const NDIlib_source_t* p_src);
} NDIlib_runtime;

// The entry point's type.
typedef const NDIlib_runtime* (*NDIlib_load_fn)(void);

// True when every slot the station calls is filled (checked before any of them is used).
static inline bool NDIlib_table_is_usable(const NDIlib_runtime* table)
{
    return table && table->initialize && table->destroy && table->version && table->find_create_v2 &&
           table->find_destroy && table->find_wait_for_sources && table->find_get_current_sources &&
           table->recv_create_v3 && table->recv_destroy && table->recv_connect && table->recv_capture_v2 &&
           table->recv_free_video_v2 && table->recv_free_audio_v2 && table->recv_free_metadata &&
           table->recv_ptz_is_supported && table->recv_ptz_pan_tilt_speed && table->recv_ptz_zoom_speed &&
           table->recv_ptz_focus_speed;
}

// True when the table also has what a sender needs (the camera simulator).
static inline bool NDIlib_table_can_send(const NDIlib_runtime* table)
{
    return table && table->send_create && table->send_destroy && table->send_send_video_v2 && table->send_capture &&
           table->send_free_metadata && table->send_add_connection_metadata;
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
