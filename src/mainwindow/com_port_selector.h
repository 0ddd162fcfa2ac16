#pragma once

// The COM port selector on the tool bar: what it lists, which adapter is chosen, and how
// both follow adapters being plugged in and pulled out. The choice is an adapter, not a
// number: its number is whatever the machine's list gives it now. The network ports kept
// in Preferences follow the local ports, chosen and remembered by their URL.

#include "comm/port_names.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFileSystemWatcher;
class QTimer;
class QWidget;

namespace dz {

class NationalStringList;
class UiServices;

class ComPortSelector : public QObject {
  Q_OBJECT

public:
  // The ports the selector offers; the default lists the machine's.
  using PortLister = std::function<std::vector<ComPortEntry>()>;

  // Makes the selector's box, CBComPort, as a child of `boxParent`. `catalog` and `ui` must
  // outlive the selector.
  ComPortSelector(const NationalStringList& catalog, UiServices& ui, PortLister listPorts,
                  QWidget& boxParent);
  ~ComPortSelector() override;
  ComPortSelector(const ComPortSelector&) = delete;
  ComPortSelector& operator=(const ComPortSelector&) = delete;

  QComboBox& Box() { return *m_box; }
  // The choice the settings kept: a port number and, where one was chosen, an adapter.
  void RestoreChoice(int index, std::string identity);
  // Lists the ports anew, without choosing among them yet.
  void Fill();
  // Shows the chosen adapter where it is listed, or as missing.
  void Select();
  // Lists the ports anew and chooses among them again.
  void Refresh();
  // The missing adapter's item speaks the catalog's language, now too.
  void Reword();
  // Refreshes whenever something changes in `folders`; replaces the folders watched so far.
  void Watch(const std::vector<std::filesystem::path>& folders);
  // The user picked item `index`.
  void Choose(int index);
  // The device of the chosen port, checked against the machine's ports right now; nothing
  // (and the user has been told) when the chosen adapter is not connected.
  std::optional<std::string> ChosenDevice();

  int Index() const { return m_index; }
  const std::vector<ComPortEntry>& Ports() const { return m_ports; }

private:
  void StoreChoice() const;

  const NationalStringList& m_catalog;
  UiServices& m_ui;
  PortLister m_listPorts;
  QComboBox* m_box;
  int m_index = 0;
  std::string m_identity;
  // The ports the selector shows, in its order; when the chosen adapter is gone, the
  // selector shows one more item that says so.
  std::vector<ComPortEntry> m_ports;
  bool m_missing = false;
  QFileSystemWatcher* m_watcher = nullptr;
  std::vector<std::filesystem::path> m_folders;
  QTimer* m_refresh = nullptr;
};

} // namespace dz
