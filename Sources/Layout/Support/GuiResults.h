// Brings results from the VISCA engine's thread to the GUI thread, and only to
// a window that still exists then. A window keeps a GuiResults member; its
// destruction (on the GUI thread) makes every result still on its way to it
// fall on the floor.
#pragma once

#include <wx/app.h>

#include <functional>
#include <memory>
#include <utility>

class GuiResults {
public:
    GuiResults() : m_alive(std::make_shared<bool>(true)) {}
    GuiResults(const GuiResults&) = delete;
    GuiResults& operator=(const GuiResults&) = delete;

    // A callback for the engine's thread that runs FN with the value on the GUI
    // thread, unless this object is gone by then.
    template <typename T> std::function<void(const T&)> To(std::function<void(const T&)> fn) const
    {
        std::weak_ptr<bool> alive = m_alive;
        return [alive, fn = std::move(fn)](const T& value) {
            if (!fn || !wxTheApp)
                return;
            wxTheApp->CallAfter([alive, fn, value]() {
                if (!alive.expired())
                    fn(value);
            });
        };
    }

    // FN for a caller that already calls on the GUI thread (the camera
    // session): it runs only while this object exists.
    template <typename F> auto Guard(F fn) const
    {
        std::weak_ptr<bool> alive = m_alive;
        return [alive, fn = std::move(fn)](auto&&... args) {
            if (!alive.expired())
                fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<bool> m_alive;
};
