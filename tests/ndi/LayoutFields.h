// The runtime's layout as a list of named numbers (offsets, sizes and enum
// values), made twice: once from our declarations (layout_ours.cpp) and once
// from the vendor's headers (layout_vendor.cpp). The two translation units
// cannot include both, since they declare the same names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ndi_layout {

// Holds the macro lists that say which parts of the NDI binary interface are compared, and the
// record in which both sides report them. A translation unit defines an X that turns an entry into
// a Field and passes it to a list, so both results can come from the same entries in the same
// order. Entries carry two names where ours may differ from the vendor's, such as p_ndi_recv_name
// against p_ndi_name. The header includes no NDI declarations itself, which leaves each unit free
// to include its own before expanding the lists.
struct Field {
    // Tells which number a mismatch is about, so both sides have to build the same text for an
    // entry. Where an entry has two names, the text must come from the same argument on both
    // sides: for X(initialize, NDIlib_initialize), one side using the first and the other the
    // second would give labels that never match. A member's label is unique only together with its
    // structure, since p_data, timecode and timestamp occur in more than one.
    std::string name;
    // Wide and signed, so that one type holds what every list yields.
    // NDIlib_send_timecode_synthesize is a 64-bit constant, the largest int64_t, and would not fit
    // an int, while NDIlib_recv_bandwidth_metadata_only is negative. offsetof and sizeof give an
    // unsigned size_t; as constant expressions that fit, they may stand in a braced initialiser
    // without a cast, but a size_t variable there would be a narrowing error.
    long long value;
};

// Returns the list by value, as strings and plain numbers, so no NDI type crosses between the
// units and a caller can hold both results without including either set of declarations. Offsets
// and sizes are fixed when a unit is compiled, so a comparison speaks only for the platform and
// packing options of that build: a 64-bit run says nothing about a 32-bit one, where pointers take
// 4 bytes instead of 8.
std::vector<Field> Ours();
// Can be compared with Ours() position by position as long as both expand the same lists in the
// same order; one list more, or two lists swapped, on one side shifts the entries that follow. The
// lengths have to agree before such a comparison: with 3 fields against 4, a loop over the longer
// list would read past the end of the shorter one.
std::vector<Field> Vendors();

} // namespace ndi_layout

// X(our member, the vendor's member): every typed slot of the table.
#define NDI_LAYOUT_SLOTS(X)                                                                                            \
    X(initialize, NDIlib_initialize)                                                                                   \
    X(destroy, NDIlib_destroy)                                                                                         \
    X(version, NDIlib_version)                                                                                         \
    X(find_create_v2, NDIlib_find_create_v2)                                                                           \
    X(find_destroy, NDIlib_find_destroy)                                                                               \
    X(send_create, NDIlib_send_create)                                                                                 \
    X(send_destroy, NDIlib_send_destroy)                                                                               \
    X(send_send_metadata, NDIlib_send_send_metadata)                                                                   \
    X(send_capture, NDIlib_send_capture)                                                                               \
    X(send_free_metadata, NDIlib_send_free_metadata)                                                                   \
    X(send_get_no_connections, NDIlib_send_get_no_connections)                                                         \
    X(send_clear_connection_metadata, NDIlib_send_clear_connection_metadata)                                           \
    X(send_add_connection_metadata, NDIlib_send_add_connection_metadata)                                               \
    X(recv_destroy, NDIlib_recv_destroy)                                                                               \
    X(recv_free_metadata, NDIlib_recv_free_metadata)                                                                   \
    X(find_wait_for_sources, NDIlib_find_wait_for_sources)                                                             \
    X(find_get_current_sources, NDIlib_find_get_current_sources)                                                       \
    X(recv_free_video_v2, NDIlib_recv_free_video_v2)                                                                   \
    X(recv_free_audio_v2, NDIlib_recv_free_audio_v2)                                                                   \
    X(recv_capture_v2, NDIlib_recv_capture_v2)                                                                         \
    X(send_send_video_v2, NDIlib_send_send_video_v2)                                                                   \
    X(recv_ptz_is_supported, NDIlib_recv_ptz_is_supported)                                                             \
    X(recv_ptz_zoom_speed, NDIlib_recv_ptz_zoom_speed)                                                                 \
    X(recv_ptz_pan_tilt_speed, NDIlib_recv_ptz_pan_tilt_speed)                                                         \
    X(recv_ptz_focus, NDIlib_recv_ptz_focus)                                                                           \
    X(recv_ptz_focus_speed, NDIlib_recv_ptz_focus_speed)                                                               \
    X(recv_create_v3, NDIlib_recv_create_v3)                                                                           \
    X(recv_connect, NDIlib_recv_connect)

// X(structure, member): every member of the structures passed through the table.
#define NDI_LAYOUT_MEMBERS(X)                                                                                          \
    X(NDIlib_source_t, p_ndi_name, p_ndi_name)                                                                         \
    X(NDIlib_source_t, p_url_address, p_url_address)                                                                   \
    X(NDIlib_find_create_t, show_local_sources, show_local_sources)                                                    \
    X(NDIlib_find_create_t, p_groups, p_groups)                                                                        \
    X(NDIlib_find_create_t, p_extra_ips, p_extra_ips)                                                                  \
    X(NDIlib_send_create_t, p_ndi_name, p_ndi_name)                                                                    \
    X(NDIlib_send_create_t, p_groups, p_groups)                                                                        \
    X(NDIlib_send_create_t, clock_video, clock_video)                                                                  \
    X(NDIlib_send_create_t, clock_audio, clock_audio)                                                                  \
    X(NDIlib_recv_create_v3_t, source_to_connect_to, source_to_connect_to)                                             \
    X(NDIlib_recv_create_v3_t, color_format, color_format)                                                             \
    X(NDIlib_recv_create_v3_t, bandwidth, bandwidth)                                                                   \
    X(NDIlib_recv_create_v3_t, allow_video_fields, allow_video_fields)                                                 \
    X(NDIlib_recv_create_v3_t, p_ndi_recv_name, p_ndi_name)                                                            \
    X(NDIlib_video_frame_v2_t, xres, xres)                                                                             \
    X(NDIlib_video_frame_v2_t, yres, yres)                                                                             \
    X(NDIlib_video_frame_v2_t, FourCC, FourCC)                                                                         \
    X(NDIlib_video_frame_v2_t, frame_rate_N, frame_rate_N)                                                             \
    X(NDIlib_video_frame_v2_t, frame_rate_D, frame_rate_D)                                                             \
    X(NDIlib_video_frame_v2_t, picture_aspect_ratio, picture_aspect_ratio)                                             \
    X(NDIlib_video_frame_v2_t, frame_format_type, frame_format_type)                                                   \
    X(NDIlib_video_frame_v2_t, timecode, timecode)                                                                     \
    X(NDIlib_video_frame_v2_t, p_data, p_data)                                                                         \
    X(NDIlib_video_frame_v2_t, line_stride_in_bytes, line_stride_in_bytes)                                             \
    X(NDIlib_video_frame_v2_t, p_metadata, p_metadata)                                                                 \
    X(NDIlib_video_frame_v2_t, timestamp, timestamp)                                                                   \
    X(NDIlib_audio_frame_v2_t, sample_rate, sample_rate)                                                               \
    X(NDIlib_audio_frame_v2_t, no_channels, no_channels)                                                               \
    X(NDIlib_audio_frame_v2_t, no_samples, no_samples)                                                                 \
    X(NDIlib_audio_frame_v2_t, timecode, timecode)                                                                     \
    X(NDIlib_audio_frame_v2_t, p_data, p_data)                                                                         \
    X(NDIlib_audio_frame_v2_t, channel_stride_in_bytes, channel_stride_in_bytes)                                       \
    X(NDIlib_audio_frame_v2_t, p_metadata, p_metadata)                                                                 \
    X(NDIlib_audio_frame_v2_t, timestamp, timestamp)                                                                   \
    X(NDIlib_metadata_frame_t, length, length)                                                                         \
    X(NDIlib_metadata_frame_t, timecode, timecode)                                                                     \
    X(NDIlib_metadata_frame_t, p_data, p_data)

// The structures whose total size counts, the same seven that NDI_LAYOUT_MEMBERS covers; a new
// structure belongs in both lists, because neither check replaces the other. Offsets alone miss a
// member added at the end. Size alone misses one that fits into padding: in a 64-bit build
// NDIlib_send_create_t has two pointers and then bools at 16 and 17, and is padded to 24, so a
// third bool at 18 would leave the size unchanged. NDIlib_source_t also sits by value inside
// NDIlib_recv_create_v3_t, so an error in its size moves the members after source_to_connect_to as
// well.
#define NDI_LAYOUT_STRUCTS(X)                                                                                          \
    X(NDIlib_source_t)                                                                                                 \
    X(NDIlib_find_create_t)                                                                                            \
    X(NDIlib_send_create_t)                                                                                            \
    X(NDIlib_recv_create_v3_t)                                                                                         \
    X(NDIlib_video_frame_v2_t)                                                                                         \
    X(NDIlib_audio_frame_v2_t)                                                                                         \
    X(NDIlib_metadata_frame_t)

// Constants that cross the interface as bare numbers: a wrong one still compiles and links, and
// shows only when the runtime takes it for something else. One name serves both sides, so our
// declarations have to spell each constant as the vendor does. X must accept more than
// enumerators, since NDIlib_send_timecode_synthesize at the end is a 64-bit integer constant. When
// adding an entry, end each line but the last with a backslash, and put no // comment inside the
// list: the lines are joined before comments are removed, so it would swallow all entries after
// it.
#define NDI_LAYOUT_VALUES(X)                                                                                           \
    X(NDIlib_FourCC_type_UYVY)                                                                                         \
    X(NDIlib_FourCC_type_BGRA)                                                                                         \
    X(NDIlib_FourCC_type_BGRX)                                                                                         \
    X(NDIlib_FourCC_type_RGBA)                                                                                         \
    X(NDIlib_FourCC_type_RGBX)                                                                                         \
    X(NDIlib_frame_type_none)                                                                                          \
    X(NDIlib_frame_type_video)                                                                                         \
    X(NDIlib_frame_type_audio)                                                                                         \
    X(NDIlib_frame_type_metadata)                                                                                      \
    X(NDIlib_frame_type_error)                                                                                         \
    X(NDIlib_frame_type_status_change)                                                                                 \
    X(NDIlib_frame_format_type_interleaved)                                                                            \
    X(NDIlib_frame_format_type_progressive)                                                                            \
    X(NDIlib_frame_format_type_field_0)                                                                                \
    X(NDIlib_frame_format_type_field_1)                                                                                \
    X(NDIlib_recv_color_format_BGRX_BGRA)                                                                              \
    X(NDIlib_recv_color_format_UYVY_BGRA)                                                                              \
    X(NDIlib_recv_color_format_RGBX_RGBA)                                                                              \
    X(NDIlib_recv_color_format_UYVY_RGBA)                                                                              \
    X(NDIlib_recv_color_format_fastest)                                                                                \
    X(NDIlib_recv_bandwidth_metadata_only)                                                                             \
    X(NDIlib_recv_bandwidth_audio_only)                                                                                \
    X(NDIlib_recv_bandwidth_lowest)                                                                                    \
    X(NDIlib_recv_bandwidth_highest)                                                                                   \
    X(NDIlib_send_timecode_synthesize)
