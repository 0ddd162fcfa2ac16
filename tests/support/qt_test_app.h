#pragma once

// Qt support for the window tests: the one application object of a test program, and a
// way to act inside a modal window's event loop without waiting on a real modal box.

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class QApplication;
class QWidget;

namespace dz::test {

// The application object, created on first use (offscreen unless the environment says
// otherwise) and kept for the whole test program.
QApplication& QtApp();

// While the code under test runs a nested event loop (a modal dialog's exec), calls
// `step` on the window thread every few milliseconds until it returns true. As a safety
// net only, after `limit` every visible modal window is closed, so that a broken test
// fails instead of hanging; Expired() then tells it.
class ModalDriver {
public:
  explicit ModalDriver(std::function<bool()> step,
                       std::chrono::milliseconds limit = std::chrono::seconds(60));
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  bool Finished() const;
  bool Expired() const;

private:
  struct State;
  State* m_state; // owned
};

// A step for ModalDriver: clicks the modal window's push button `button` once it is enabled
// and reads `caption` (the read/write window's Cancel reads OK once its job has ended).
std::function<bool()> ClickWhenItReads(const char* button, const QString& caption);

// Processes events until `condition` holds or `limit` passes; true when it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(30));

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// The child of `parent` with that object name, or nullptr.
QWidget* Child(QWidget& parent, const QString& name);

} // namespace dz::test
