#include "comm/display_job.h"

#include "comm/protocol_trace.h"
#include "comm/traced_line.h"
#include "comm/vek7x.h"
#include "common/format.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

namespace dz {

namespace {

// The code of the report that the display's model has no clock.
constexpr int kNoClockCode = 19;

// The protocol with every notification routed to the job's events.
class JobVek7x final : public TVek7x {
public:
  JobVek7x(const JobPlace& place, TTdTexts& texts)
      : TVek7x(place.port, texts, place.ui, place.catalog, place.ticks, place.lines),
        m_events(place.events), m_trace(place.trace), m_portName(place.port.name) {}

  bool OpenLink() override {
    m_opened = TVek7x::OpenLink();
    return m_opened;
  }
  [[nodiscard]] bool Opened() const { return m_opened; }
  [[nodiscard]] bool NoClock() const { return m_noClock; }

  // Identifies the display; false, with the reason told, when it did not answer or has
  // no clock.
  bool ClockModelKnown() {
    if (!IdentifyDisplay()) {
      return false;
    }
    const TProductRecord& model = ProductRecord(Texts().ProductIndex);
    if (!model.HasClock) {
      m_noClock = true;
      ReportError(m_portName + ": " +
                      FormatOrRaw(Text("sModelHasNoClock"), {std::string{model.Name}}),
                  kNoClockCode);
      return false;
    }
    return true;
  }

  bool ReadProductType(std::uint8_t& productIndex) override {
    const bool found = TVek7x::ReadProductType(productIndex);
    if (found) {
      m_events.ModelFound(productIndex);
    }
    return found;
  }

protected:
  void DoInfo(std::string_view text) override { m_events.Info(text); }
  void DoProgress(int index, int count) override { m_events.Progress(index, count); }
  bool DoCancelQuery() override { return m_events.StopRequested(); }
  void DoError(std::string_view text, int code) override { m_events.Error(text, code); }
  void DoLineEvent(std::string_view what) override {
    if (m_trace != nullptr) {
      m_trace->Event(what);
    }
  }

private:
  JobEvents& m_events;
  ProtocolTrace* m_trace;
  std::string m_portName;
  bool m_opened = false;
  bool m_noClock = false;
};

// A job without texts to go through ends as stopped only when the stop cut its wait short.
TransferOutcome Unfinished(const JobVek7x& protocol) {
  return protocol.StoppedWaiting() ? TransferOutcome::Stopped : TransferOutcome::Failed;
}

TransferOutcome Run(JobVek7x& protocol, const JobPlace& place, JobKind kind, const ClockTime& setTo,
                    JobResult& result) {
  return protocol.RunOnLink(
      [&] {
        const bool clock = kind == JobKind::ReadClock || kind == JobKind::SetClock;
        if (clock && place.clockAfterModel && !protocol.ClockModelKnown()) {
          return Unfinished(protocol);
        }
        switch (kind) {
        case JobKind::Detect:
          return protocol.IdentifyDisplay() ? TransferOutcome::Done : Unfinished(protocol);
        case JobKind::Read:
        case JobKind::Verify:
          return protocol.UploadTexts();
        case JobKind::Write:
          return protocol.DownloadTexts();
        case JobKind::ReadClock:
          protocol.ReadClock(result.time, result.clockFailed);
          break;
        case JobKind::SetClock:
          result.time = setTo;
          protocol.SetClock(result.time, result.clockFailed);
          break;
        }
        return result.clockFailed ? Unfinished(protocol) : TransferOutcome::Done;
      },
      kind != JobKind::Detect);
}

} // namespace

JobResult RunDisplayJob(const JobPlace& place, JobKind kind, TTdTexts& texts, TTdTexts* display,
                        const ClockTime& time) {
  JobResult result;
  const bool verify = kind == JobKind::Verify && display != nullptr;
  if (verify) {
    display->SetProduct(texts.ProductIndex);
  }
  JobPlace traced = place;
  if (place.trace != nullptr) {
    traced.lines = TracedLines(place.lines, *place.trace, place.port.name);
  }
  JobVek7x protocol{traced, verify ? *display : texts};
  result.outcome = Run(protocol, place, kind, time, result);
  result.linkOpened = protocol.Opened();
  result.noClock = protocol.NoClock();
  if (verify && result.outcome == TransferOutcome::Done) {
    display->SetProduct(display->ProductIndex); // the display may be of another model
    result.differences = FindDifferences(texts, *display);
  }
  return result;
}

} // namespace dz
