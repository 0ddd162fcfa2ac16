#pragma once

// Work handed to the thread an object lives on, through that thread's event queue. Qt
// orders the two threads with locks of its own, which the thread checker cannot see as
// Debian's Qt is not built with it; the hand-offs here mark the order for it, so what they
// carry is not taken for a race, while a real race around them is still reported.

#include <QObject>

#include <functional>

class QEvent;

namespace dz {

class HandOffTarget : public QObject {
public:
  explicit HandOffTarget(QObject* parent = nullptr) : QObject(parent) {}

  // Runs `work` on this object's thread later, in the order posted.
  void Post(std::function<void()> work);
  // Runs `work` on this object's thread and returns once it has run, or was dropped with
  // the target: at once when the caller is on that thread already.
  void RunAndWait(const std::function<void()>& work);
  // On this object's thread, while it waits for another: runs what was posted here.
  void RunPosted();

protected:
  bool event(QEvent* event) override;
};

} // namespace dz
