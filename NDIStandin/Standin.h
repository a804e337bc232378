// Internals of the stand-in NDI runtime: finders and receivers.
#pragma once

#include "NDIRuntime.h"

namespace standin {

NDIlib_find_instance_t FindCreate(const NDIlib_find_create_t* settings);
// No other call on this finder may still be running, and the lists it returned become invalid.
void FindDestroy(NDIlib_find_instance_t finder);
bool FindWaitForSources(NDIlib_find_instance_t finder, uint32_t timeoutMs);
// The array and its strings belong to the finder and last until the next call on it or its
// destruction.
const NDIlib_source_t* FindGetCurrentSources(NDIlib_find_instance_t finder, uint32_t* count);

NDIlib_recv_instance_t RecvCreate(const NDIlib_recv_create_v3_t* settings);
void RecvDestroy(NDIlib_recv_instance_t receiver);
void RecvConnect(NDIlib_recv_instance_t receiver, const NDIlib_source_t* source);
// Must be called repeatedly, as connecting and reconnecting happen in here.
NDIlib_frame_type_e RecvCapture(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                NDIlib_audio_frame_v2_t* audio, NDIlib_metadata_frame_t* metadata, uint32_t timeoutMs);
// Pass the frame with p_data unchanged, since that address is how its owner is found. A null
// pointer or unknown address is ignored.
void RecvFreeVideo(NDIlib_recv_instance_t receiver, const NDIlib_video_frame_v2_t* video);
void RecvFreeAudio(NDIlib_recv_instance_t receiver, const NDIlib_audio_frame_v2_t* audio);
void RecvFreeMetadata(NDIlib_recv_instance_t receiver, const NDIlib_metadata_frame_t* metadata);
bool RecvPanTiltSpeed(NDIlib_recv_instance_t receiver, float pan, float tilt);
bool RecvZoomSpeed(NDIlib_recv_instance_t receiver, float speed);
bool RecvFocus(NDIlib_recv_instance_t receiver, float value);
bool RecvFocusSpeed(NDIlib_recv_instance_t receiver, float speed);
bool RecvPtzIsSupported(NDIlib_recv_instance_t receiver);

} // namespace standin
