/*
 * Turns a StationState into JSON text and back, and keeps that text in one file. Writing goes from
 * StationToJson to WriteFileReplacing. Reading goes from ReadWholeFile to StationFromJson, which
 * fills a local state and hands it over only when the whole text has passed. A text that fails is
 * renamed out of the way, so that the next write doesn't replace it.
 */
#include "StationFile.h"

#include "SafeFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

using nlohmann::json;

namespace {

// The member KEY of OBJECT into OUT when it is there; a member of the wrong
// type throws (json's type_error), which makes the whole file unreadable.
template <typename T> void Take(const json& object, const char* key, T& out)
{
    // find gives end() for a value that isn't an object, so such a value counts as having no
    // members. A missing KEY leaves OUT as it was, which is how the defaults of the structs
    // survive in a file that lacks newer members.
    const auto it = object.find(key);
    if (it != object.end())
        out = it->get<T>();
}

} // namespace

std::string StationDirectory()
{
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME, as the result would otherwise
    // depend on the working directory.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/tavlin";
    const char* home = getenv("HOME");
    if (home && home[0])
        return std::string(home) + "/.config/tavlin";
    return std::string();
}

// An empty DIRECTORY would give "/station.json" in the root folder, so StationDirectory's "" must
// be caught before this call.
std::string StationFilePath(const std::string& directory)
{
    return directory + "/station.json";
}

std::string StationToJson(const StationState& s)
{
    json cameras = json::array();
    for (const StationCamera& c : s.cameras) {
        json camera = {{"address", c.address}, {"name", c.name},       {"url", c.url},
                       {"serial", c.serial},   {"checked", c.checked}, {"tile", c.tile}};
        if (c.serial)
            camera["baud"] = c.baud;
        // The port goes with the transport: without a transport neither is written, and both read
        // back as their defaults, "" and 0.
        if (!c.transport.empty()) {
            camera["transport"] = c.transport;
            camera["port"] = c.port;
        }
        cameras.push_back(camera);
    }
    json out = {{"version", STATION_FILE_VERSION},
                {"cameras", cameras},
                {"panes", {{"address", s.addressPane}, {"log", s.logPane}}},
                {"highQuality", s.highQuality}};
    // known itself is not stored. A missing "window" member stands for false, and StationFromJson
    // works the flag out again from the size.
    if (s.window.known)
        out["window"] = {{"x", s.window.x},
                         {"y", s.window.y},
                         {"width", s.window.width},
                         {"height", s.window.height},
                         {"maximised", s.window.maximised}};
    return out.dump(2) + "\n";
}

bool StationFromJson(const std::string& text, StationState& state, std::string& why)
{
    // STATE is made fresh first and assigned again only at the end, so each early return leaves it
    // fresh, even when some cameras were already read into the local copy.
    state = StationState();
    StationState read;
    try {
        const json in = json::parse(text);
        if (!in.is_object()) {
            why = "not a station file";
            return false;
        }
        int version = 0;
        Take(in, "version", version);
        // A missing version stays 0 and is refused here, so an unrelated JSON object isn't taken
        // for an empty station.
        if (version < 1) {
            why = "no version";
            return false;
        }
        if (version > STATION_FILE_VERSION) {
            why = "written by a newer station (version " + std::to_string(version) + ")";
            return false;
        }
        const auto cameras = in.find("cameras");
        if (cameras != in.end()) {
            // get throws when "cameras" is not an array, and the catch below then refuses the
            // file.
            for (const json& c : cameras->get<std::vector<json>>()) {
                StationCamera camera;
                Take(c, "address", camera.address);
                Take(c, "name", camera.name);
                Take(c, "url", camera.url);
                Take(c, "serial", camera.serial);
                Take(c, "baud", camera.baud);
                Take(c, "transport", camera.transport);
                Take(c, "port", camera.port);
                Take(c, "checked", camera.checked);
                Take(c, "tile", camera.tile);
                if (camera.address.empty()) {
                    why = "a camera without an address";
                    return false;
                }
                // A tile outside -1 to 3 costs the camera just its place: 4 becomes -1 and the
                // camera stays. A port outside 0 to 65535 is treated more strictly and refuses the
                // whole file.
                if (camera.tile < -1 || camera.tile > 3)
                    camera.tile = -1;
                if (camera.port < 0 || camera.port > 65535) {
                    why = "camera " + camera.address + ": port " + std::to_string(camera.port) + " is out of range";
                    return false;
                }
                read.cameras.push_back(camera);
            }
        }
        const auto window = in.find("window");
        if (window != in.end()) {
            StationWindow& w = read.window;
            Take(*window, "x", w.x);
            Take(*window, "y", w.y);
            Take(*window, "width", w.width);
            Take(*window, "height", w.height);
            Take(*window, "maximised", w.maximised);
            // A width or height of 0 or less, or a missing one, makes the place unknown, whatever
            // x and y say.
            w.known = w.width > 0 && w.height > 0;
        }
        const auto panes = in.find("panes");
        if (panes != in.end()) {
            Take(*panes, "address", read.addressPane);
            Take(*panes, "log", read.logPane);
        }
        Take(in, "highQuality", read.highQuality);
    } catch (const json::exception& e) {
        why = e.what();
        return false;
    }
    state = read;
    return true;
}

// MESSAGE is set only when the result is SetAside; for NoFile and Read it keeps what the caller
// had in it.
StationRead ReadStationFile(const std::string& path, StationState& state, std::string& message)
{
    state = StationState();
    std::string text;
    if (!ReadWholeFile(path, text))
        return StationRead::NoFile;
    std::string why;
    if (StationFromJson(text, state, why))
        return StationRead::Read;

    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The stamp is local time, 15 characters and the closing null, which fits the 32 bytes.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string aside = path + ".bad-" + stamp;
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        message = "The station file " + path + " could not be read (" + why + "); it was kept as " + aside +
                  " and the station starts fresh.";
    else
        message = "The station file " + path + " could not be read (" + why + ") nor set aside (" +
                  std::strerror(errno) + "); the station starts fresh.";
    // Also returned when the rename failed: the file is then still at PATH, MESSAGE says so, and
    // the next successful write replaces it.
    return StationRead::SetAside;
}

bool WriteStationFile(const std::string& path, const StationState& state, std::string& error)
{
    return WriteFileReplacing(path, StationToJson(state), error);
}
