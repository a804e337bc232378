// Named presets with pictures, kept per camera beside the station file: for
// each camera a folder with an index (the number, name and picture of each
// stored preset) and the pictures themselves. The store keeps the bytes the
// windows give it (a JPEG or PNG of the camera's picture when the preset was
// stored); it neither makes nor reads pictures.
#pragma once

#include <string>
#include <vector>

struct StoredPreset {
    int number = 0; // the camera's memory, 0 to 255
    std::string name;
    // The picture's file in the camera's folder; "" for none.
    std::string picture;
};

class PresetStore {
public:
    static constexpr int MAX_PRESET = 255;

    // DIRECTORY: the folder that holds one folder per camera.
    explicit PresetStore(std::string directory) : m_directory(std::move(directory)) {}

    // The folder name of the camera of ADDRESS (as the camera list shows it):
    // the address with every character but letters, digits, '.' and '-'
    // replaced, and a hash of the whole address, so that no address can name
    // a path outside the store or another camera's folder.
    static std::string CameraKey(const std::string& address);
    // The default name of memory N: "Preset N+1", the number the keypad gives it.
    static std::string DefaultName(int number);

    // The stored presets of the camera of ADDRESS by number; empty when
    // none or the index cannot be read (ERROR then says why).
    std::vector<StoredPreset> Presets(const std::string& address, std::string* error = nullptr) const;
    // The picture file of a stored preset, "" without one.
    std::string PicturePath(const std::string& address, const StoredPreset& preset) const;

    // Keeps preset NUMBER of the camera of ADDRESS with NAME ("" keeps the
    // name it had, or gives the default) and PICTURE (the bytes of an image
    // file; EXTENSION "jpg" or "png"; empty bytes: no picture). Each file is
    // written to a new file renamed over the old one.
    bool Store(const std::string& address, int number, const std::string& name,
               const std::vector<unsigned char>& picture, const std::string& extension, std::string& error);
    bool Rename(const std::string& address, int number, const std::string& name, std::string& error);
    // Forgets preset NUMBER and its picture (the camera's memory is not touched).
    bool Remove(const std::string& address, int number, std::string& error);

private:
    std::string Folder(const std::string& address) const;
    bool WriteIndex(const std::string& address, const std::vector<StoredPreset>& presets, std::string& error);

    std::string m_directory;
};
