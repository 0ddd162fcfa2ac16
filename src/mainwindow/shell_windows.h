#pragma once

// The About box and the preferences dialog the window opens, each made on first use or
// handed in, and the preferences the dialog edits.

#include "mainwindow/window_on_demand.h"

#include <QObject>

#include <string>

namespace dz {

class NationalStringList;
class TAboutBox;
class TOptionsForm;
class UiServices;

// The preferences the window itself follows.
struct WindowPreferences {
  bool autoLoadLastUsedFile = false;
  std::string language;
  std::string transferRecordFile; // empty when no record is kept
  std::string traceFile;          // the protocol trace of every display command; empty: none
  std::string backupFolder{};     // empty when no backups are kept
};

class ShellWindows : public QObject {
  Q_OBJECT

public:
  // `catalog`, `ui` and `preferences` must outlive this.
  ShellWindows(const NationalStringList& catalog, UiServices& ui, WindowPreferences& preferences);

  void Set(TAboutBox* aboutBox, TOptionsForm* optionsForm);
  void SetMakers(WindowOnDemand<TAboutBox>::Maker aboutBox,
                 WindowOnDemand<TOptionsForm>::Maker optionsForm);

  void ShowAbout();
  // Edits the preferences and the network ports; a choice is applied, then stored.
  void ShowPreferences();

signals:
  void NetworkPortsChanged(); // the kept network ports were changed
  void PreferencesChosen();   // before the choice is stored

private:
  const NationalStringList& m_catalog;
  UiServices& m_ui;
  WindowPreferences& m_preferences;
  WindowOnDemand<TAboutBox> m_aboutBox;
  WindowOnDemand<TOptionsForm> m_optionsForm;
};

} // namespace dz
