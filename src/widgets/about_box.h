#pragma once

// The About box: the program's picture beside its name, description, version and maker,
// in the catalog's current language each time it is opened.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace dz {

class NationalStringList;

class TAboutBox : public QDialog {
  Q_OBJECT

public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Sets the texts from `catalog`, replacing whatever an earlier opening left.
  void Fill(const NationalStringList& catalog);

  // Fill, then show modally until the user closes the box.
  void Execute(const NationalStringList& catalog);

private:
  QPlainTextEdit* m_memo;
  QPushButton* m_okButton;
};

} // namespace dz
