#pragma once

// A window the main window opens now and then, made the first time it is needed: a start
// does not pay for dialogs the user may never open. Either a maker is handed in, or a
// window that already exists. The window belongs to its Qt parent, not to this.

#include <functional>
#include <utility>

namespace dz {

template <typename Window> class WindowOnDemand {
public:
  using Maker = std::function<Window*()>;

  void Set(Window* made) {
    m_made = made;
    m_make = nullptr;
  }
  void SetMaker(Maker make) {
    m_made = nullptr;
    m_make = std::move(make);
  }
  // Null when neither a window nor a maker was handed in.
  Window* Get() {
    if (m_made == nullptr && m_make) {
      m_made = m_make();
    }
    return m_made;
  }

private:
  Window* m_made = nullptr;
  Maker m_make;
};

} // namespace dz
