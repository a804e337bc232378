// Command line of tavlin-camsim.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Camera.h"
#include "Endpoints.h"

namespace camsim {

struct CameraSpec {
    enum Kind { kIp, kSerial };
    Kind kind = kIp;
    std::string address; // IP cameras
    int count = 1;       // serial: cameras on the line
    CameraConfig config;
    Behaviour behaviour;
};

struct Options {
    std::vector<CameraSpec> cameras;
    int port = 52381;      // where IP cameras listen for VISCA over IP; 0: they do not
    int replyPort = 52381; // where replies go; 0: back to the sender's port
    int rawUdpPort = 0;    // where IP cameras also take raw VISCA datagrams; 0: they do not
    int rawTcpPort = 0;    // where IP cameras also accept raw VISCA connections; 0: they do not
    bool ndi = true;
    bool ndiRuntime = false; // publish through the vendor's NDI runtime instead of the stand-in's protocol
    bool ndiPtz = true;      // with the runtime: advertise and take PTZ requests
    int width = 1280, height = 720, fps = 30;
    bool exitWithStdin = false;
    bool help = false;
};

// Applies one camera setting (KEY or KEY=VALUE, as in "--KEY[=VALUE]" or
// after a comma in "--ip ADDR,KEY=VALUE"). False with ERROR for a bad one.
bool ApplyCameraSetting(const std::string& key, const std::string& value, bool hasValue, CameraConfig& config,
                        Behaviour& behaviour, std::string& error);

// Parses the whole command line. False with ERROR on a mistake.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

const char* UsageText();

} // namespace camsim
