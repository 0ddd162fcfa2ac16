#pragma once

// The preferences dialog: the interface language, whether the last used file opens at
// start, the transfer record's file (where each run on displays adds a line), and the
// network ports (a name and an rfc2217:// or socket:// URL each) that the
// port selector lists after the local ports. Choosing a language switches the catalog; the
// caller then renews the window's texts and stores the choice.

#include "comm/network_port_list.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dz {

class NationalStringList;
class UiServices;

struct PreferenceChoice {
  bool autoLoadLastUsedFile = false;
  std::string language;
  std::vector<NetworkPortEntry> networkPorts;
  std::string transferRecordFile; // absolute; empty when no record is kept
  std::string traceFile;          // the protocol trace of every display command; empty: none
  std::string backupFolder{};     // absolute; empty when no backups are kept
};

class TOptionsForm : public QDialog {
  Q_OBJECT

public:
  TOptionsForm(NationalStringList& catalog, UiServices& ui, QWidget* parent = nullptr);

  // Shows the dialog preset to `choice`. On OK the catalog is switched to the chosen
  // language and `choice` takes the new values; returns true. On Cancel, or when the
  // catalog refuses the language (its message is shown and it keeps the language it
  // had), returns false and nothing has changed. OK with a network port row that has a
  // name and a URL that is not a network port says what is wrong and keeps the dialog
  // open; rows left empty are dropped.
  bool Execute(PreferenceChoice& choice);

protected:
  void showEvent(QShowEvent* event) override;
  // Rewords the dialog when the interface language changes while it is open.
  void changeEvent(QEvent* event) override;

private:
  void Preset(const PreferenceChoice& choice);
  void FormShow();
  void ButtonOkClick();
  void BrowseRecordClick();
  // The rows as entries, or nothing after telling the user what is wrong in which row.
  std::optional<std::vector<NetworkPortEntry>> NetworkPortRows();

  NationalStringList& m_catalog;
  UiServices& m_ui;
  QLabel* m_lblLanguage;
  QComboBox* m_cbLanguage;
  QCheckBox* m_chkBoxAutoLoad;
  QLabel* m_lblRecord;
  QLineEdit* m_editRecord;
  QPushButton* m_buttonBrowseRecord;
  QLabel* m_recordHint;
  QLabel* m_lblTrace;
  QLineEdit* m_editTrace;
  QLabel* m_lblBackups;
  QLineEdit* m_editBackups;
  QGroupBox* m_portGroup;
  QTableWidget* m_networkPorts;
  QLabel* m_portHint;
  QPushButton* m_buttonAddPort;
  QPushButton* m_buttonRemovePort;
  std::vector<NetworkPortEntry> m_acceptedPorts;
  QPushButton* m_buttonOk;
  QPushButton* m_buttonCancel;
  QPushButton* m_buttonHelp;
};

} // namespace dz
