// The COM port selector: what it lists, which adapter is chosen, and how both follow
// adapters being plugged in and pulled out. The choice is an adapter, not a number: its
// number is whatever the machine's list gives it now. The network ports kept in
// Preferences follow the local ports, chosen and remembered by their URL.

#include "mainwindow/com_port_selector.h"

#include "comm/network_port_list.h"
#include "language/national_strings.h"
#include "mainwindow/selector_box.h"
#include "platform/settings_store.h"
#include "platform/ui_services.h"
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

ComPortSelector::ComPortSelector(const NationalStringList& catalog, UiServices& ui,
                                 PortLister listPorts, QWidget& boxParent)
    : m_catalog(catalog), m_ui(ui), m_listPorts(std::move(listPorts)),
      m_box(new SelectorBox(&boxParent)) {
  if (!m_listPorts) {
    m_listPorts = [] { return ComPortNames().List(); };
  }
  m_box->setObjectName(QStringLiteral("CBComPort"));
  m_box->setMinimumWidth(104);
  m_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_box->setFocusPolicy(Qt::StrongFocus);
  connect(m_box, &QComboBox::activated, this, &ComPortSelector::Choose);
}

ComPortSelector::~ComPortSelector() = default;

void ComPortSelector::RestoreChoice(int index, std::string identity) {
  m_index = index;
  m_identity = std::move(identity);
}

void ComPortSelector::Fill() {
  m_ports = m_listPorts();
  AppendNetworkPorts(m_ports);
  const QSignalBlocker quiet(m_box);
  m_box->clear();
  for (const ComPortEntry& port : m_ports) {
    m_box->addItem(ItemText(port));
    if (!port.byId.empty()) {
      m_box->setItemData(m_box->count() - 1, QString::fromStdString(port.byId), Qt::ToolTipRole);
    }
  }
}

// The chosen adapter where it is listed; without one chosen, the stored number, or COM1
// when that number is not listed. A chosen adapter that is not there is shown as missing,
// never replaced by whatever now has its number.
void ComPortSelector::Select() {
  const int count = static_cast<int>(m_ports.size());
  const auto isChosen = [this](const ComPortEntry& port) {
    return SameAdapter(m_identity, port.identity, port.socket);
  };
  // Where two listed ports answer to the chosen identity, the one chosen by number stays:
  // a refresh never moves the choice to the other.
  auto chosen = m_ports.end();
  if (m_index >= 0 && m_index < count && isChosen(m_ports[static_cast<std::size_t>(m_index)])) {
    chosen = m_ports.begin() + m_index;
  } else {
    chosen = std::find_if(m_ports.begin(), m_ports.end(), isChosen);
  }
  m_missing = !m_identity.empty() && chosen == m_ports.end();
  if (chosen != m_ports.end()) {
    m_index = static_cast<int>(chosen - m_ports.begin());
  } else if (!m_missing && (m_index < 0 || m_index >= count)) {
    m_index = 0;
  }
  const QSignalBlocker quiet(m_box);
  if (m_missing) {
    m_box->addItem(QString());
    Reword();
    m_box->setCurrentIndex(count);
    return;
  }
  m_box->setCurrentIndex(m_index < count ? m_index : -1);
  // A choice made while a twin was present keeps its socket, so that it still tells the
  // two apart when the twin comes back.
  if (m_index < count && !isChosen(m_ports[static_cast<std::size_t>(m_index)])) {
    m_identity = m_ports[static_cast<std::size_t>(m_index)].identity;
  }
}

// The item after the listed ports that stands for the chosen adapter while it is gone; it
// speaks the catalog's language, now too.
void ComPortSelector::Reword() {
  const int item = static_cast<int>(m_ports.size());
  if (m_missing && item < m_box->count()) {
    m_box->setItemText(item, CatalogText(m_catalog, "sComPortGoneItem", {m_index + 1LL}));
  }
}

void ComPortSelector::Refresh() {
  Fill();
  Select();
  // A folder that appeared since (the by-id folder comes with the first USB adapter) is
  // watched from now on.
  if (m_watcher != nullptr) {
    const QStringList watched = m_watcher->directories();
    for (const std::filesystem::path& folder : m_folders) {
      const QString path = QString::fromStdString(folder.string());
      if (!watched.contains(path) && std::filesystem::is_directory(folder)) {
        m_watcher->addPath(path);
      }
    }
  }
}

void ComPortSelector::Watch(const std::vector<std::filesystem::path>& folders) {
  if (m_watcher == nullptr) {
    m_watcher = new QFileSystemWatcher(this);
    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(kRefreshDelayMs);
    connect(m_refresh, &QTimer::timeout, this, &ComPortSelector::Refresh);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_refresh,
            qOverload<>(&QTimer::start));
  }
  if (const QStringList watched = m_watcher->directories(); !watched.isEmpty()) {
    m_watcher->removePaths(watched);
  }
  m_folders = folders;
  for (const std::filesystem::path& folder : folders) {
    if (std::filesystem::is_directory(folder)) {
      m_watcher->addPath(QString::fromStdString(folder.string()));
    }
  }
}

void ComPortSelector::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(m_ports.size())) {
    return; // the item that says the chosen adapter is missing
  }
  const bool hadMissing = m_missing;
  m_index = index;
  m_identity = m_ports[static_cast<std::size_t>(index)].identity;
  m_missing = false;
  if (hadMissing) {
    const QSignalBlocker quiet(m_box);
    m_box->removeItem(static_cast<int>(m_ports.size()));
  }
  StoreChoice();
}

void ComPortSelector::StoreChoice() const {
  WriteSettingInteger(setting::kComPort, m_index);
  WriteSettingString(setting::kComPortId, m_identity);
}

std::optional<std::string> ComPortSelector::ChosenDevice() {
  const int before = m_index;
  Refresh();
  if (m_missing) {
    m_ui.ShowInfo(m_catalog.LookupFormat("sComPortGone", {m_index + 1LL}));
    return std::nullopt;
  }
  if (m_index >= static_cast<int>(m_ports.size())) {
    return std::string{}; // nothing listed: the port says there is no such device
  }
  if (m_index != before) {
    StoreChoice(); // the adapter has another number now
  }
  return m_ports[static_cast<std::size_t>(m_index)].device;
}

} // namespace dz
