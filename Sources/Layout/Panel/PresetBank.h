// The preset bank of the camera under control: one entry per stored preset,
// its picture at the moment it was stored and its name, in the order of the
// presets. A click recalls the preset; the right-click menu renames it or
// deletes its picture. The preset the camera went to last is marked. What it
// shows comes from the session's preset store; recalls and stores go
// through the session. "Store here" stores the camera's position now as the
// entry's preset again, with a new still.
#pragma once

#include "GuiResults.h"
#include "PresetStore.h"

#include <wx/scrolwin.h>

#include <functional>
#include <vector>

class CameraSession;
class wxStaticBitmap;
class wxStaticText;

class PresetBank : public wxScrolledWindow {
public:
    static constexpr int THUMB_WIDTH = 96;
    static constexpr int THUMB_HEIGHT = 54;

    explicit PresetBank(wxWindow* parent);

    void SetSession(CameraSession* session) { m_pSession = session; }
    // Told when the camera took a store from the bank (its still is kept by
    // whoever holds the pictures).
    using StoredListener = std::function<void(const wxString& camera, int memory)>;
    void SetStoredListener(StoredListener listener) { m_stored = std::move(listener); }
    // Shows the presets of the camera of ADDRESS ("" none).
    void ShowCamera(const wxString& address);
    const wxString& GetCamera() const { return m_camera; }
    // The store changed for ADDRESS: shown again when it is the camera shown.
    void Reload(const wxString& address);
    // The camera of ADDRESS went to MEMORY: it is marked.
    void MarkCurrent(const wxString& address, int memory);

    // What it shows, for its users and its tests.
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The entry of MEMORY (its window), or null.
    wxWindow* GetEntry(int memory) const;
    const StoredPreset* GetPreset(int memory) const;
    bool HasPicture(int memory) const;
    int GetCurrent() const { return m_current; }

    // The entries' actions.
    void Recall(int memory);
    // Stores the camera's position now as MEMORY again (a new still, the same name).
    void StoreAgain(int memory);
    bool Rename(int memory, const wxString& name);
    bool DeletePicture(int memory);

private:
    struct Entry {
        StoredPreset preset;
        wxWindow* box = nullptr;
        wxStaticBitmap* picture = nullptr;
        wxStaticText* label = nullptr;
        bool hasPicture = false;
    };
    void Build();
    void ShowMark();
    void OnMenu(int memory);

    CameraSession* m_pSession = nullptr;
    wxString m_camera;
    std::vector<Entry> m_entries;
    int m_current = -1;
    StoredListener m_stored;
    GuiResults m_results;
};
