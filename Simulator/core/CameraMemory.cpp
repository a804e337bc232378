// The simulated camera's memories and what is built from them: swings,
// patterns and groups, the tours that play them, and the on-screen menu on
// whose pages swings and groups are chosen.
#include "Camera.h"

#include "CameraInternal.h"

namespace camsim {

using namespace internal;

// A swing keeps its last two memories and goes between them, resting a
// second at each, until it is stopped; a group keeps its first 16 and visits
// them once.
const Camera::ListKind Camera::kSwingKind{MenuState::kSwing, 2, true, 1.0, true};
const Camera::ListKind Camera::kGroupKind{MenuState::kGroup, 16, false, 0.0, false};

const Camera::CommandTable& Camera::MemoryCommands()
{
    // The table is built on the first call and kept for later ones. In the four rows with two vv
    // bytes the first says what to do and the second, m[5], is the number of the memory, swing,
    // pattern or group.
    static const CommandTable rows = {
        {"8x 01 04 3F vv vv FF", &Camera::DoMemory, Moves::kWhenRecalled},
        {"8x 11 04 01 vv vv FF", &Camera::DoSwing, Moves::kWhenRecalled},
        {"8x 11 04 02 vv vv FF", &Camera::DoPattern, Moves::kWhenRecalled},
        {"8x 11 04 03 vv vv FF", &Camera::DoGroup, Moves::kWhenRecalled},
        {"8x 01 06 06 vv FF", &Camera::DoMenu, Moves::kNo},
        {"8x 01 7E 01 02 00 01 FF", &Camera::DoMenuEnter, Moves::kNo},
        {"8x 11 06 06 03 FF", &Camera::DoMenuExit, Moves::kNo},
    };
    return rows;
}

// ---------------------------------------------------------------- tours

std::vector<Camera::TourStep> Camera::PresetSteps(const std::vector<int>& presets, double dwell) const
{
    // Unset memories are skipped, so the result can be shorter than the list or empty: 3, 5, 9
    // with 5 unset gives two steps. The rates are worked out now, so with ptWithZoom on, the whole
    // tour keeps the pan and tilt rate that belongs to the present zoom.
    std::vector<TourStep> steps;
    for (int p : presets)
        if (m_presets[p].set)
            steps.push_back(TourStep{m_presets[p].pose, PtRate(m_s.presetSpeed), ZoomRate(7), FocusRate(7), dwell});
    return steps;
}

// Replaces the current tour and sends the axes to its first step; NextWaypoint does the same for
// the later ones. Every seek of the tour carries the same job. An empty tour keeps no job and
// starts no movement.
void Camera::StartTour(std::vector<TourStep> steps, bool loop, uint32_t job)
{
    m_tour = std::move(steps);
    m_tourIndex = 0;
    m_tourLoop = loop;
    m_tourJob = job;
    if (m_tour.empty()) {
        m_tourJob = 0;
        return;
    }
    const TourStep& s = m_tour[0];
    SeekPose(s.pose, s.ptRate, s.zoomRate, s.focusRate, job);
}

// Forgets the tour but does not touch the axes, so a seek already under way keeps its target
// unless the caller changes it, as StopAll does.
void Camera::EndTour()
{
    m_tour.clear();
    m_tourIndex = 0;
    m_tourJob = 0;
    m_tourDwelling = false;
    m_tourDwell = 0;
}

// Returns false once the tour is over. EndTour has then set m_tourJob to 0, so a caller that still
// needs the job must read it beforehand.
bool Camera::NextWaypoint()
{
    ++m_tourIndex;
    if (m_tourIndex >= m_tour.size()) {
        // A loop needs two places to go between. A swing of two steps runs through the indexes 0,
        // 1, 0, 1, while one with a single set memory ends after reaching it.
        if (!m_tourLoop || m_tour.size() < 2) {
            EndTour();
            return false;
        }
        m_tourIndex = 0;
    }
    const TourStep& s = m_tour[m_tourIndex];
    SeekPose(s.pose, s.ptRate, s.zoomRate, s.focusRate, m_tourJob);
    return true;
}

// Does nothing unless a pattern is being recorded, so motion commands can call it without
// checking. A pattern holds 64 poses; further ones are dropped silently.
void Camera::RecordWaypoint(const Pose& p)
{
    if (m_recordingPattern < 0)
        return;
    auto& w = m_patterns[m_recordingPattern];
    if (w.size() < 64)
        w.push_back(p);
}

// ---------------------------------------------------------------- memories

Result Camera::DoMemory(const Message& m)
{
    const int n = m[5];
    switch (m.Param()) {
    case 0x00: // reset
        m_presets[n] = Preset{};
        return Done();
    case 0x01: // set
        m_presets[n].set = true;
        m_presets[n].pose = CurrentPose();
        m_s.memory = n;
        return Done();
    case 0x02: { // recall
        // The number is noted even when the memory turns out to be empty.
        m_s.memory = n;
        if (!m_presets[n].set)
            return Done(); // an empty memory leaves the camera where it is
        // The tour has to go first, or its next waypoint would replace the targets set below. The
        // memory's own pose is recorded because the camera has not moved there yet.
        EndTour();
        RecordWaypoint(m_presets[n].pose);
        uint32_t job = NewJob();
        SeekPose(m_presets[n].pose, PtRate(m_s.presetSpeed), ZoomRate(7), FocusRate(7), job);
        return Running(job);
    }
    default:
        return SyntaxError();
    }
}

Result Camera::DoPattern(const Message& m)
{
    const int n = m[5];
    switch (m.Param()) {
    case 0x01: // clear
        m_patterns.erase(n);
        // Without this, the next waypoint would create the erased pattern again, since
        // RecordWaypoint uses operator[].
        if (m_recordingPattern == n)
            m_recordingPattern = -1;
        return Done();
    case 0x00: // set: records until menu enter or exit
        // The old poses are lost as soon as recording starts. Only one pattern is recorded at a
        // time, so setting another number moves the recording there.
        m_patterns[n].clear();
        m_recordingPattern = n;
        return Done();
    case 0x02: { // recall
        auto it = m_patterns.find(n);
        if (it == m_patterns.end() || it->second.empty())
            return Done();
        std::vector<TourStep> steps;
        for (const Pose& p : it->second)
            steps.push_back(TourStep{p, PtRate(m_s.presetSpeed), ZoomRate(7), FocusRate(7)});
        uint32_t job = NewJob();
        StartTour(steps, false, job);
        return Running(job);
    }
    default:
        return SyntaxError();
    }
}

// ---------------------------------------------------------------- swings and groups

std::map<int, std::vector<int>>& Camera::Lists(const ListKind& kind)
{
    // The result is a reference to the camera's own map, so changes made through it are lasting.
    return kind.page == MenuState::kSwing ? m_swings : m_groups;
}

Result Camera::DoSwing(const Message& m)
{
    return MemoryList(kSwingKind, m);
}

Result Camera::DoGroup(const Message& m)
{
    return MemoryList(kGroupKind, m);
}

// Serves swings and groups alike; the kind supplies the map, menu page, dwell and looping. Setting
// a list only empties it and opens its page. The drive commands then move the cursor over the
// memories, and each DoMenuEnter adds the one under it.
Result Camera::MemoryList(const ListKind& kind, const Message& m)
{
    auto& lists = Lists(kind);
    const int n = m[5];
    switch (m.Param()) {
    case 0x01: // clear
        lists.erase(n);
        return Done();
    case 0x00: // set: the menu opens on the list's page
        lists[n].clear();
        m_menu = MenuState{true, 1, kind.page, n, 0};
        return Done();
    case 0x02: { // recall
        auto it = lists.find(n);
        if (it == lists.end() || it->second.empty())
            return Done();
        uint32_t job = NewJob();
        StartTour(PresetSteps(it->second, kind.dwell), kind.loop, job);
        // A swing has no end to wait for, so it is reported as done at once, like a list whose
        // memories are all unset. Only a group with somewhere to go stays running.
        if (m_tour.empty() || kind.loop)
            return Done();
        return Running(job);
    }
    default:
        return SyntaxError();
    }
}

// ---------------------------------------------------------------- on-screen menu

Result Camera::DoMenu(const Message& m)
{
    switch (m.Param()) {
    case 0x02: // on
        // An open menu is left alone, so a repeated "on" does not lose the page, list number or
        // cursor.
        if (!m_menu.open)
            m_menu = MenuState{true, 1, MenuState::kMain, 0, 0};
        return Done();
    case 0x10: // on/off
        if (m_menu.open)
            m_menu = MenuState{};
        else
            m_menu = MenuState{true, 1, MenuState::kMain, 0, 0};
        return Done();
    case 0x03: // off; inside a sub-menu it goes back one level
        if (m_menu.open && m_menu.depth > 1)
            --m_menu.depth;
        else
            m_menu = MenuState{};
        return Done();
    default:
        return SyntaxError();
    }
}

// Enter has three uses, tried in this order: ending a recording, adding the chosen memory to a
// swing or group, and going one level deeper in the other pages. Recording comes first even while
// a menu is open.
Result Camera::DoMenuEnter(const Message&)
{
    if (m_recordingPattern >= 0) { // ends the recording of a pattern
        m_recordingPattern = -1;
        return Done();
    }
    if (!m_menu.open)
        return NotExecutable();
    for (const ListKind* kind : {&kSwingKind, &kGroupKind}) {
        if (m_menu.page != kind->page)
            continue;
        auto& members = Lists(*kind)[m_menu.number];
        // With the limit of 2, a swing holding 4 and 7 becomes 7 and 9 when 9 is entered. A full
        // group keeps its 16 and ignores the new one, though the command still succeeds. The same
        // memory may be entered twice.
        if (members.size() >= kind->limit && kind->keepLatest)
            members.erase(members.begin());
        if (members.size() < kind->limit)
            members.push_back(m_menu.cursor);
        return Done();
    }
    if (m_menu.depth < 4)
        ++m_menu.depth;
    return Done();
}

Result Camera::DoMenuExit(const Message&)
{
    m_recordingPattern = -1;
    m_menu = MenuState{};
    return Done();
}

// Adding 255 or 246 modulo 256 subtracts 1 or 10 without a negative operand, whose remainder would
// be negative in C++. From 3, left gives (3 + 246) % 256 = 249. Direction 3 moves nothing.
void Camera::MoveMenuCursor(int panDir, int tiltDir)
{
    // Up and down move by one memory, left and right by ten.
    if (tiltDir == 1)
        m_menu.cursor = (m_menu.cursor + 255) % 256;
    if (tiltDir == 2)
        m_menu.cursor = (m_menu.cursor + 1) % 256;
    if (panDir == 1)
        m_menu.cursor = (m_menu.cursor + 246) % 256;
    if (panDir == 2)
        m_menu.cursor = (m_menu.cursor + 10) % 256;
}

} // namespace camsim
