// The COM port selector: what it lists, which adapter is chosen, and how both follow
// adapters being plugged in and pulled out. The choice is an adapter, not a number: its
// number is whatever the machine's list gives it now. The network ports kept in
// Preferences follow the local ports, chosen and remembered by their URL.

#include "comm/network_port_list.h"
#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "platform/settings_store.h"
#include "widgets/catalog_text.h"

#include <QComboBox>
#include <QFileSystemWatcher>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace dz {

namespace {

// udev makes a new device's node and its links one after the other: one look after the
// changes have settled sees them all.
constexpr int kRefreshDelayMs = 300;

QString ItemText(const ComPortEntry& port) {
  QString text = QString::fromStdString(port.name);
  if (!port.description.empty()) {
    text += QStringLiteral("  ") + QString::fromStdString(port.description);
  }
  return text;
}

} // namespace

void TDizAzuzForm::FillComPortSelector() {
  m_ports = m_listPorts();
  AppendNetworkPorts(m_ports);
  const QSignalBlocker quiet(m_cbComPort);
  m_cbComPort->clear();
  for (const ComPortEntry& port : m_ports) {
    m_cbComPort->addItem(ItemText(port));
    if (!port.byId.empty()) {
      m_cbComPort->setItemData(m_cbComPort->count() - 1, QString::fromStdString(port.byId),
                               Qt::ToolTipRole);
    }
  }
}

// The chosen adapter where it is listed; without one chosen, the stored number, or COM1
// when that number is not listed. A chosen adapter that is not there is shown as missing,
// never replaced by whatever now has its number.
void TDizAzuzForm::SelectComPort() {
  const int count = static_cast<int>(m_ports.size());
  const auto isChosen = [this](const ComPortEntry& port) {
    return SameAdapter(m_comPortIdentity, port.identity, port.socket);
  };
  // Where two listed ports answer to the chosen identity, the one chosen by number stays:
  // a refresh never moves the choice to the other.
  auto chosen = m_ports.end();
  if (m_comPortIndex >= 0 && m_comPortIndex < count &&
      isChosen(m_ports[static_cast<std::size_t>(m_comPortIndex)])) {
    chosen = m_ports.begin() + m_comPortIndex;
  } else {
    chosen = std::find_if(m_ports.begin(), m_ports.end(), isChosen);
  }
  m_comPortMissing = !m_comPortIdentity.empty() && chosen == m_ports.end();
  if (chosen != m_ports.end()) {
    m_comPortIndex = static_cast<int>(chosen - m_ports.begin());
  } else if (!m_comPortMissing && (m_comPortIndex < 0 || m_comPortIndex >= count)) {
    m_comPortIndex = 0;
  }
  const QSignalBlocker quiet(m_cbComPort);
  if (m_comPortMissing) {
    m_cbComPort->addItem(QString());
    RewordMissingComPortItem();
    m_cbComPort->setCurrentIndex(count);
    return;
  }
  m_cbComPort->setCurrentIndex(m_comPortIndex < count ? m_comPortIndex : -1);
  // A choice made while a twin was present keeps its socket, so that it still tells the
  // two apart when the twin comes back.
  if (m_comPortIndex < count && !isChosen(m_ports[static_cast<std::size_t>(m_comPortIndex)])) {
    m_comPortIdentity = m_ports[static_cast<std::size_t>(m_comPortIndex)].identity;
  }
}

// The item after the listed ports that stands for the chosen adapter while it is gone; it
// speaks the catalog's language, now too.
void TDizAzuzForm::RewordMissingComPortItem() {
  const int item = static_cast<int>(m_ports.size());
  if (m_comPortMissing && item < m_cbComPort->count()) {
    m_cbComPort->setItemText(item,
                             CatalogText(m_catalog, "sComPortGoneItem", {m_comPortIndex + 1LL}));
  }
}

void TDizAzuzForm::RefreshComPorts() {
  FillComPortSelector();
  SelectComPort();
  // A folder that appeared since (the by-id folder comes with the first USB adapter) is
  // watched from now on.
  if (m_portWatcher != nullptr) {
    const QStringList watched = m_portWatcher->directories();
    for (const std::filesystem::path& folder : m_portFolders) {
      const QString path = QString::fromStdString(folder.string());
      if (!watched.contains(path) && std::filesystem::is_directory(folder)) {
        m_portWatcher->addPath(path);
      }
    }
  }
}

void TDizAzuzForm::WatchComPorts(const std::vector<std::filesystem::path>& folders) {
  if (m_portWatcher == nullptr) {
    m_portWatcher = new QFileSystemWatcher(this);
    m_portRefresh = new QTimer(this);
    m_portRefresh->setSingleShot(true);
    m_portRefresh->setInterval(kRefreshDelayMs);
    connect(m_portRefresh, &QTimer::timeout, this, &TDizAzuzForm::RefreshComPorts);
    connect(m_portWatcher, &QFileSystemWatcher::directoryChanged, m_portRefresh,
            qOverload<>(&QTimer::start));
  }
  if (const QStringList watched = m_portWatcher->directories(); !watched.isEmpty()) {
    m_portWatcher->removePaths(watched);
  }
  m_portFolders = folders;
  for (const std::filesystem::path& folder : folders) {
    if (std::filesystem::is_directory(folder)) {
      m_portWatcher->addPath(QString::fromStdString(folder.string()));
    }
  }
}

void TDizAzuzForm::CBComPortChange(int index) {
  if (index < 0 || index >= static_cast<int>(m_ports.size())) {
    return; // the item that says the chosen adapter is missing
  }
  const bool hadMissing = m_comPortMissing;
  m_comPortIndex = index;
  m_comPortIdentity = m_ports[static_cast<std::size_t>(index)].identity;
  m_comPortMissing = false;
  if (hadMissing) {
    const QSignalBlocker quiet(m_cbComPort);
    m_cbComPort->removeItem(static_cast<int>(m_ports.size()));
  }
  StoreComPortChoice();
}

void TDizAzuzForm::StoreComPortChoice() {
  WriteSettingInteger(setting::kComPort, m_comPortIndex);
  WriteSettingString(setting::kComPortId, m_comPortIdentity);
}

std::optional<std::string> TDizAzuzForm::ChosenPortDevice() {
  const int before = m_comPortIndex;
  RefreshComPorts();
  if (m_comPortMissing) {
    m_ui.ShowInfo(m_catalog.LookupFormat("sComPortGone", {m_comPortIndex + 1LL}));
    return std::nullopt;
  }
  if (m_comPortIndex >= static_cast<int>(m_ports.size())) {
    return std::string{}; // nothing listed: the port says there is no such device
  }
  if (m_comPortIndex != before) {
    StoreComPortChoice(); // the adapter has another number now
  }
  return m_ports[static_cast<std::size_t>(m_comPortIndex)].device;
}

} // namespace dz
