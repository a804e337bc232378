/*
 * Keeps the named presets of each camera in a JSON index and picture files inside a folder derived
 * from the camera's address. Nothing is cached: a change reads the whole index through Presets,
 * edits that list and writes it back through WriteIndex, while the pictures are written or deleted
 * separately. Preset numbers are checked before any file is touched, and a failed change returns
 * false with a message in the caller's error string.
 */
#include "PresetStore.h"

#include "SafeFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

using nlohmann::json;

namespace {

std::string Hex64(uint64_t v)
{
    // Sixteen hex digits and the terminating zero; the padding gives every hash the same width.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// FNV-1a: stable across runs and builds, unlike std::hash.
uint64_t Fnv1a(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    // Read as unsigned char, so that bytes above 127 give the same hash whether or not the
    // platform's char is signed.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool ValidNumber(int number, std::string& error)
{
    if (number >= 0 && number <= PresetStore::MAX_PRESET)
        return true;
    error = "preset " + std::to_string(number) + " is outside 0 to " + std::to_string(PresetStore::MAX_PRESET);
    return false;
}

} // namespace

std::string PresetStore::CameraKey(const std::string& address)
{
    std::string safe = "cam-";
    // Only the first 64 characters stay readable, but the hash covers the whole address, so longer
    // addresses with the same start still differ. For example, "/dev/ttyUSB0:1" gives
    // "cam-_dev_ttyUSB0_1-" and 16 hex digits.
    for (char c : address.substr(0, 64))
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    return safe + "-" + Hex64(Fnv1a(address));
}

std::string PresetStore::DefaultName(int number)
{
    return "Preset " + std::to_string(number + 1); // as the keypad numbers them
}

std::string PresetStore::Folder(const std::string& address) const
{
    return m_directory + "/" + CameraKey(address);
}

std::vector<StoredPreset> PresetStore::Presets(const std::string& address, std::string* error) const
{
    std::vector<StoredPreset> out;
    std::string text;
    // A failed read gives an empty list and leaves ERROR untouched; only JSON errors fill it.
    if (!ReadWholeFile(Folder(address) + "/presets.json", text))
        return out;
    try {
        // get copies the array out of the parsed document, which is a temporary and would be gone
        // while the loop runs.
        for (const json& p : json::parse(text).at("presets").get<std::vector<json>>()) {
            StoredPreset preset;
            preset.number = p.at("number").get<int>();
            preset.name = p.value("name", DefaultName(preset.number));
            preset.picture = p.value("picture", std::string());
            // Only a bare file name in the camera's own folder.
            if (preset.picture.find('/') != std::string::npos || preset.picture.rfind("preset-", 0) != 0)
                preset.picture.clear();
            // An entry out of range is skipped here, so the next write of the index drops it for
            // good.
            if (preset.number >= 0 && preset.number <= MAX_PRESET)
                out.push_back(preset);
        }
    } catch (const json::exception& e) {
        if (error)
            *error = "the presets of " + address + " could not be read: " + e.what();
        // One malformed entry discards the whole list, including the entries already read.
        out.clear();
    }
    std::sort(out.begin(), out.end(), [](const StoredPreset& a, const StoredPreset& b) { return a.number < b.number; });
    return out;
}

std::string PresetStore::PicturePath(const std::string& address, const StoredPreset& preset) const
{
    return preset.picture.empty() ? std::string() : Folder(address) + "/" + preset.picture;
}

bool PresetStore::WriteIndex(const std::string& address, const std::vector<StoredPreset>& presets, std::string& error)
{
    json list = json::array();
    for (const StoredPreset& p : presets) {
        json entry = {{"number", p.number}, {"name", p.name}};
        if (!p.picture.empty())
            entry["picture"] = p.picture;
        list.push_back(entry);
    }
    const json index = {{"version", 1}, {"address", address}, {"presets", list}};
    return WriteFileReplacing(Folder(address) + "/presets.json", index.dump(2) + "\n", error);
}

bool PresetStore::Store(const std::string& address, int number, const std::string& name,
                        const std::vector<unsigned char>& picture, const std::string& extension, std::string& error)
{
    if (!ValidNumber(number, error))
        return false;
    if (!picture.empty() && extension != "jpg" && extension != "png") {
        error = "a preset's picture is a jpg or a png, not '" + extension + "'";
        return false;
    }
    std::vector<StoredPreset> presets = Presets(address);
    auto it = std::find_if(presets.begin(), presets.end(), [&](const StoredPreset& p) { return p.number == number; });
    if (it == presets.end()) {
        StoredPreset fresh;
        fresh.number = number;
        fresh.name = DefaultName(number);
        // insert returns a valid iterator even when the vector reallocates. The place at the end
        // doesn't matter, as Presets sorts by number on reading.
        it = presets.insert(presets.end(), fresh);
    }
    if (!name.empty())
        it->name = name;
    const std::string old = it->picture;
    it->picture.clear();
    if (!picture.empty()) {
        it->picture = "preset-" + std::to_string(number) + "." + extension;
        // The picture goes before the index: if this write fails, the index is left as it was.
        if (!WriteFileReplacing(Folder(address) + "/" + it->picture, std::string(picture.begin(), picture.end()),
                                error))
            return false;
    }
    // Storing preset 4 as png after jpg deletes "preset-4.jpg". With the same extension the names
    // are equal, and the file just written must stay.
    if (!old.empty() && old != it->picture)
        std::remove((Folder(address) + "/" + old).c_str());
    return WriteIndex(address, presets, error);
}

bool PresetStore::Rename(const std::string& address, int number, const std::string& name, std::string& error)
{
    if (!ValidNumber(number, error))
        return false;
    std::vector<StoredPreset> presets = Presets(address);
    for (StoredPreset& p : presets) {
        if (p.number == number) {
            // Here an empty name brings back the default, whereas Store keeps the existing name.
            p.name = name.empty() ? DefaultName(number) : name;
            return WriteIndex(address, presets, error);
        }
    }
    error = "preset " + std::to_string(number) + " of " + address + " is not stored";
    return false;
}

bool PresetStore::Remove(const std::string& address, int number, std::string& error)
{
    if (!ValidNumber(number, error))
        return false;
    std::vector<StoredPreset> presets = Presets(address);
    const auto it =
        std::find_if(presets.begin(), presets.end(), [&](const StoredPreset& p) { return p.number == number; });
    // Removing a preset that isn't listed succeeds without rewriting the index.
    if (it == presets.end())
        return true;
    if (!it->picture.empty())
        std::remove((Folder(address) + "/" + it->picture).c_str());
    presets.erase(it);
    return WriteIndex(address, presets, error);
}
