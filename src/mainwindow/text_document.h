#pragma once

// The document behind the main window: the one text collection, the file it belongs to
// and that file's format, its undo history and with it the one unsaved state. The window,
// its pages and its dialogs reach the texts through it.
//
// Every operation that replaces the texts builds its result in a collection of its own
// (Aside) and hands it over only once it succeeded, in one step (Replace, TakeRead): a
// failure, a cancel or a stop leaves texts, file, history and unsaved state as they were.

#include "mainwindow/text_history.h"
#include "texts/texts_file_format.h"

#include <QObject>

#include <filesystem>
#include <memory>
#include <string>

namespace dz {

class NationalStringList;
class TTdTexts;
class UiServices;

class TextDocument : public QObject {
  Q_OBJECT

public:
  // `ui` shows the file operations' messages, `catalog` words them; both must outlive
  // the document.
  TextDocument(UiServices& ui, const NationalStringList& catalog, QObject* parent = nullptr);
  ~TextDocument() override;

  // The collection lives as long as the document, at the same address: the pages keep a
  // reference to it.
  [[nodiscard]] TTdTexts& Texts() { return *m_texts; }
  [[nodiscard]] const TTdTexts& Texts() const { return *m_texts; }
  [[nodiscard]] TextHistory& History() { return *m_history; }
  [[nodiscard]] const TextHistory& History() const { return *m_history; }
  [[nodiscard]] const std::string& FileName() const { return m_fileName; }
  [[nodiscard]] TextsFileFormat Format() const { return m_format; }
  [[nodiscard]] bool Unsaved() const { return m_history->Unsaved(); }

  // A collection of its own to build a replacement in, a copy of the current one.
  [[nodiscard]] std::unique_ptr<TTdTexts> Aside() const;
  // The file read in the format of its name into a collection of its own; nothing when it
  // could not be read (the loader has said why).
  [[nodiscard]] std::unique_ptr<TTdTexts> ReadFile(const std::filesystem::path& fileName) const;

  // Takes `built` as the texts of `fileName` (empty: of no file), with a fresh history;
  // unsaved when `unsaved` is true.
  void Replace(const TTdTexts& built, const std::string& fileName, bool unsaved);
  // Takes what a read from a display brought: the read is the one step of a fresh history,
  // whose undo brings back the texts from before. The file name stays.
  void TakeRead(const TTdTexts& read);

  // Writes the texts to their file, or to `fileName`, in the format of the name; the
  // document then belongs to that file. False, with the message shown, on failure.
  bool Save();
  bool SaveAs(const std::string& fileName);

  // True when the texts hold texts past their model's last number, which a save would
  // not keep.
  [[nodiscard]] bool HoldsTextsBeyondModel() const;

signals:
  // The whole collection was replaced: the window shows it from its first text.
  void Replaced();
  // The file name (and with it the format) changed.
  void FileNameChanged();

private:
  void SetFileName(const std::string& fileName);

  UiServices& m_ui;
  const NationalStringList& m_catalog;
  std::unique_ptr<TTdTexts> m_texts;
  std::unique_ptr<TextHistory> m_history; // after the texts: its steps refer to them
  std::string m_fileName;
  TextsFileFormat m_format = TextsFileFormat::TextFile;
};

} // namespace dz
