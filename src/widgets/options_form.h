#pragma once

// The preferences dialog: the interface language and whether the last used file opens at
// start. Choosing a language switches the catalog; the caller then renews the window's
// texts and stores the choice.

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace dz {

class NationalStringList;
class UiServices;

struct PreferenceChoice {
  bool autoLoadLastUsedFile = false;
  std::string language;
};

class TOptionsForm : public QDialog {
  Q_OBJECT

public:
  TOptionsForm(NationalStringList& catalog, UiServices& ui, QWidget* parent = nullptr);

  // Shows the dialog preset to `choice`. On OK the catalog is switched to the chosen
  // language and `choice` takes the new values; returns true. On Cancel, or when the
  // catalog refuses the language (its message is shown and it keeps the language it
  // had), returns false and nothing has changed.
  bool Execute(PreferenceChoice& choice);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Preset(const PreferenceChoice& choice);
  void FormShow();

  NationalStringList& m_catalog;
  UiServices& m_ui;
  QLabel* m_lblLanguage;
  QComboBox* m_cbLanguage;
  QCheckBox* m_chkBoxAutoLoad;
  QPushButton* m_buttonOk;
  QPushButton* m_buttonCancel;
  QPushButton* m_buttonHelp;
};

} // namespace dz
