// Feeds arbitrary bytes to every parser of replies, blocks and settings files.
#include "CameraReadout.h"
#include "SettingsFile.h"
#include "MyVISCA.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Spends the first input byte on choosing one of four groups of parsers and hands the remaining n
// bytes to that group. Most results are dropped, because a fault shows as a crash, a sanitizer
// report or the explicit trap. The function itself keeps nothing between calls; buffers and parser
// objects are made afresh for each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int n = static_cast<int>(size - 1);
    // An exact-size copy, so that any read past the end is caught.
    std::vector<unsigned char> buf(data + 1, data + size);
    unsigned char* p = n ? buf.data() : nullptr;
    char* c = reinterpret_cast<char*>(p);

    switch (data[0] % 4) {
    case 0: {
        MyVISCA v;
        int payload = 0;
        char* msg = v.GetPacket(c, n, payload);
        if (msg) {
            // With n = 16, a message at offset 8 may claim 8 payload bytes at most: a payload of 9
            // ends at 17 and traps here, before ClassifyReply is handed a length that overruns the
            // buffer.
            if (msg + payload > c + n)
                __builtin_trap();
            ClassifyReply(reinterpret_cast<unsigned char*>(msg), payload);
        }
        break;
    }
    case 1: {
        char o[8];
        ClassifyReply(p, n);
        MyVISCA::GetValue(c, n);
        MyVISCA::GetValue2(c, n, o[0], o[1]);
        MyVISCA::GetValue(c, n, o[0], o[1]);
        MyVISCA::GetValue(c, n, o[0], o[1], o[2], o[3]);
        MyVISCA::GetValue(c, n, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
        break;
    }
    case 2: {
        MyCameraInfo info;
        InitCameraInfo(info);
        int values[7];
        IdentifyCamera(p, n, info);
        DecodeBasicBlock(p, n, info);
        DecodePresetBlock(p, n, info);
        DecodeAdvancedBlock(p, n, info);
        DecodeColorBlock(p, n, values);
        break;
    }
    case 3: {
        if (n == 0)
            break;
        FILE* fp = fmemopen(buf.data(), buf.size(), "r");
        if (fp) {
            MyCameraInfo info;
            LoadCameraInfo(&info, fp);
            std::fclose(fp);
        }
        break;
    }
    }
    return 0;
}
