#include "dialogs/get_dsp_type_thread.h"

#include "texts/td_texts.h"

#include <exception>

namespace dz {

namespace {

// The protocol as the detection dialog hears it: every line, errors included, goes to the
// log only; progress is dropped and the cancel question is always answered no.
class DetectVek7x final : public DialogVek7x {
public:
  using DialogVek7x::DialogVek7x;

  // Open, identify, close; no closing line when the port did not open. An error that
  // escapes the protocol (the port itself failing) is logged and the run ends.
  void Detect() {
    bool open = false;
    try {
      open = OpenLink();
      if (open) {
        IdentifyDisplay();
      }
    } catch (const std::exception& error) {
      DoInfo(error.what());
    }
    try {
      if (open) {
        CloseLink();
      }
    } catch (const std::exception& error) {
      DoInfo(error.what());
    }
  }

protected:
  void DoError(std::string_view text, int /*code*/) override { DoInfo(text); }
};

} // namespace

TGetDspTypeThread::TGetDspTypeThread(const TTdTexts& texts, const DisplayPort& port, UiServices& ui,
                                     TickSource& ticks)
    : DialogWorker(texts, [&](DialogWorker& worker, TTdTexts& own) {
        return std::make_unique<DetectVek7x>(worker, port, own, ui, ticks);
      }) {}

void TGetDspTypeThread::Work() {
  // The protocol is the one the constructor made. Its collection keeps its model unless
  // the display named another.
  static_cast<DetectVek7x&>(Protocol()).Detect();
  HandBack();
}

} // namespace dz
