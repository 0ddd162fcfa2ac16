#pragma once

// The document: the one text collection, the file it belongs to and that file's format, its
// undo history and with it the one unsaved state. It is the only writer of the texts:
// everyone else reads them (const TTdTexts&) and changes them through one method per kind
// of change below. Each change is a step of the history whose redo makes it, and a change,
// its undo and its redo all announce themselves with the same signals, which the views
// follow.
//
// Every operation that replaces the texts builds its result in a collection of its own
// (Aside) and hands it over only once it succeeded, in one step (Replace, TakeRead,
// TakeModel): a failure, a cancel or a stop leaves texts, file, history and unsaved state
// as they were.
//
// The texts are edited with their own model's line width, whatever entry the product
// selector shows for it; the document keeps them so whatever model they take.

#include "document/text_history.h"
#include "texts/load_changes.h"
#include "texts/text_search.h"
#include "texts/texts_file_format.h"

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

  // The collection lives as long as the document, at the same address: views keep a
  // reference to it.
  [[nodiscard]] const TTdTexts& Texts() const { return *m_texts; }
  [[nodiscard]] const TextHistory& History() const { return *m_history; }
  [[nodiscard]] const std::string& FileName() const { return m_fileName; }
  [[nodiscard]] TextsFileFormat Format() const { return m_format; }
  [[nodiscard]] bool Unsaved() const { return m_history->Unsaved(); }
  // The file the texts came from is gone from the disk: they are saved nowhere now.
  void MarkUnsaved() { m_history->MarkUnsaved(); }

  // A collection of its own to build a replacement in, a copy of the current one.
  [[nodiscard]] std::unique_ptr<TTdTexts> Aside() const;
  // The file read in the format of its name into a collection of its own; nothing when it
  // could not be read (the loader has said why).
  [[nodiscard]] std::unique_ptr<TTdTexts> ReadFile(const std::filesystem::path& fileName) const;

  // --- The changes. Each is one step of the history; false when it changed nothing, which
  // is no step.
  // Text `textIndex` becomes `message`, stored whole (ChangeKind names the step).
  bool ChangeText(ChangeKind kind, int textIndex, const TMessageRecord& message);
  // The alarm switch (ChangeKind::Alarm) or the print switch (ChangeKind::Print).
  bool SetSwitch(ChangeKind which, int textIndex, bool on);
  // Setup position `position` (1-based) becomes `value`.
  bool SetSetupValue(int position, char value);
  // The texts are for model `productIndex` from now on.
  bool SetProduct(std::uint8_t productIndex);
  // Every match in texts 0 to `lastText` replaced, as one step however many texts change.
  ReplaceAllResult ReplaceAll(const TextSearch& search, std::string_view replacement, int lastText);
  // Takes what a read from a display brought: the read is the one step of a fresh history,
  // whose undo brings back the texts from before. The file name stays. A read is a step
  // even when it brought what was there.
  void TakeRead(const TTdTexts& read);
  // Takes `changed`, a copy of the texts that a display command gave another model.
  bool TakeModel(const TTdTexts& changed);
  // Takes `built` as the texts of `fileName` (empty: of no file), with a fresh history;
  // unsaved when `unsaved` is true. No step: nothing leads back.
  void Replace(const TTdTexts& built, const std::string& fileName, bool unsaved);

  // Where the step undone or redone changed the texts; nothing when there was no step.
  std::optional<StepPlace> Undo();
  std::optional<StepPlace> Redo();

  // Writes the texts to their file, or to `fileName`, in the format of the name; the
  // document then belongs to that file. False, with the message shown, on failure.
  bool Save();
  bool SaveAs(const std::string& fileName);

  // True when the texts hold texts past their model's last number, which a save would
  // not keep.
  [[nodiscard]] bool HoldsTextsBeyondModel() const;
  // What the reader changed of the file's texts as it read them: a save over the file
  // would make it permanent. Set by Replace from the texts built, cleared by a save.
  [[nodiscard]] const LoadChanges& ReaderChanges() const { return m_readerChanges; }

signals:
  // A change, an undo or a redo changed text `textIndex` (its lines or its switches).
  void TextChanged(int textIndex);
  // The same for the setup.
  void SetupChanged();
  // Everything may have changed: the model, the setup and every text.
  void CollectionChanged();
  // The file name (and with it the format) changed.
  void FileNameChanged();
  void UnsavedChanged(bool unsaved);
  // The steps or the position in them changed: the Undo and Redo items follow.
  void StepsChanged();

private:
  bool PushTextChange(ChangeKind kind, int textIndex, const TextState& after);
  void PushCollection(CollectionChangeKind kind, TextsContent after);
  void SetFileName(const std::string& fileName);

  UiServices& m_ui;
  const NationalStringList& m_catalog;
  std::unique_ptr<TTdTexts> m_texts;
  std::unique_ptr<TextHistory> m_history; // after the texts: its steps refer to them
  std::string m_fileName;
  LoadChanges m_readerChanges;
  TextsFileFormat m_format = TextsFileFormat::TextFile;
};

} // namespace dz
