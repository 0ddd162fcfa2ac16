#include "dialogs/gui_thread_ui.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace dz {

void RunOnThreadOf(QObject& context, const std::function<void()>& work) {
  if (QThread::currentThread() == context.thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(
      &context, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

void EndWorker(QThread& worker, GuiThreadUi& ui, QObject& context) {
  if (!worker.isRunning()) {
    return;
  }
  ui.Detach();
  worker.requestInterruption();
  while (!worker.wait(10)) {
    QCoreApplication::sendPostedEvents(&context, QEvent::MetaCall);
  }
}

void GuiThreadUi::Forward(const std::function<void()>& work) {
  if (!m_detached) {
    RunOnThreadOf(m_context, [this, &work] {
      if (!m_detached) {
        work();
      }
    });
  }
}

void GuiThreadUi::ShowInfo(std::string_view text) {
  Forward([&] { m_target.ShowInfo(text); });
}

DialogButton GuiThreadUi::Ask(std::string_view text, std::span<const DialogButton> buttons,
                              MessageIcon icon, DialogButton safe) {
  DialogButton answer = safe;
  Forward([&] { answer = m_target.Ask(text, buttons, icon, safe); });
  return answer;
}

std::optional<std::string> GuiThreadUi::AskOpenFileName(const FileDialogRequest& request) {
  std::optional<std::string> name;
  Forward([&] { name = m_target.AskOpenFileName(request); });
  return name;
}

std::optional<std::string> GuiThreadUi::AskSaveFileName(const FileDialogRequest& request) {
  std::optional<std::string> name;
  Forward([&] { name = m_target.AskSaveFileName(request); });
  return name;
}

void GuiThreadUi::Beep() {
  Forward([&] { m_target.Beep(); });
}

void GuiThreadUi::BeginBusy() {
  Forward([&] { m_target.BeginBusy(); });
}

void GuiThreadUi::EndBusy() {
  Forward([&] { m_target.EndBusy(); });
}

} // namespace dz
