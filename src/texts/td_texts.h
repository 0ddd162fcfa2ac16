#pragma once

// The program's text collection. The window's texts are one instance that its document
// (document/text_document.h) owns and alone writes; display runs, files and the command-line
// tool work on collections of their own.

#include "texts/td_abstract_texts.h"

namespace dz {

class NationalStringList;
class UiServices;

class TTdTexts : public TTdAbstractTexts {
public:
  // `ui` shows the file operations' messages and busy cursor; `catalog` words those
  // messages, the flag marks and captions. Both must outlive the texts.
  TTdTexts(UiServices& ui, const NationalStringList& catalog);

  [[nodiscard]] std::string GetDisplayLine(int textIndex, int lineIndex) const override;
  void SetDisplayLine(int textIndex, int lineIndex, std::string_view displayLine) override;
  [[nodiscard]] std::string GetEditLine(int textIndex, int lineIndex) const override;

  [[nodiscard]] bool GetPrint(int textIndex) const override;
  void SetPrint(int textIndex, bool on) override;
  [[nodiscard]] bool GetAlarm(int textIndex) const override;
  void SetAlarm(int textIndex, bool on) override;

  bool LoadFromFile(const std::filesystem::path& fileName) override;
  bool SaveToFile(const std::filesystem::path& fileName) override;

  void AddText(std::string_view editText) override;
  void Clear() override;

  [[nodiscard]] std::string GetFlagMarks(int textIndex) const override;
  [[nodiscard]] std::string GetFlagCaption(int textIndex) const override;

  // The catalog the texts were made with: what works on the collection, a display run
  // say, speaks the same language.
  [[nodiscard]] const NationalStringList& Catalog() const { return m_catalog; }

private:
  UiServices& m_ui;
  const NationalStringList& m_catalog;
};

} // namespace dz
