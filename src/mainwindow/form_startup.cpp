// The main window's start-up sequence and the settings it reads.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/reopen_list.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "platform/code_pages.h"
#include "platform/settings_store.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QTabWidget>

namespace dz {

bool TDizAzuzForm::FormCreate(std::span<const std::string> arguments) {
  // The collection exists since construction, with its defaults, and the product
  // selector was filled when the window bound it to the collection.
  m_comPorts->Fill();
  ReadSettings();
  if (!CreateNationalStrings(m_catalog, m_preferences.language, m_ui)) {
    return false;
  }
  m_comPorts->Select(); // after the catalog: a missing adapter is said in its words
  m_comPorts->Watch({"/dev", "/dev/serial/by-id"});
  m_cbProductType->setCurrentIndex(SelectorPositionOf(Texts().ProductIndex));
  // Steps 9 and 10, the sizes of the editing box and of the list's rows, belong to the
  // text page, which sets them up itself.
  m_recentFiles->Load(DefaultRecentFilesIniPath());
  LoadInitialContent(arguments);
  m_textPage->SetBoxActive(false);
  ShowFirstText();
  m_pageControl->setCurrentWidget(m_textPage);
  ApplyInterfaceTexts();
  m_textPage->BrowseGrid()->setFocus();
  const QFontMetrics metrics(font());
  m_statusPanels[0]->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("OOO/OOOO")) + 8);
  AdaptToProduct();
  // The digit-key handlers are filled by the text page, which owns the digit buttons.
  m_recoveries->OfferAbandoned();
  return true;
}

// A store that cannot be read or written leaves the fallbacks in force for this run; the
// program never says so, nor stops for it. A default that cannot be written back (a
// read-only folder) costs only that value: the values that were read still count.
void TDizAzuzForm::ReadSettings() {
  try {
    TnRegistry registry(SettingsFilePath());
    const auto integer = [&registry](std::string_view name, std::int32_t fallback) {
      try {
        return registry.ReadIntegerDefault(name, fallback);
      } catch (const SettingsError&) {
        return fallback;
      }
    };
    const auto text = [&registry](std::string_view name, std::string_view fallback) {
      try {
        return registry.ReadStringDefault(name, fallback);
      } catch (const SettingsError&) {
        return std::string{fallback};
      }
    };
    m_preferences.autoLoadLastUsedFile =
        integer(setting::kAutoLoadLastUsedFile, setting::kDefaultAutoLoadLastUsedFile) != 0;
    // The adapter is read without writing a default: a store from before adapters had
    // identities stays as it was.
    m_comPorts->RestoreChoice(integer(setting::kComPort, setting::kDefaultComPort),
                              registry.ReadString(setting::kComPortId).value_or(""));
    m_preferences.language = text(setting::kLanguage, setting::kDefaultLanguage);
    try {
      m_preferences.transferRecordFile =
          registry.ReadString(setting::kTransferRecordFile).value_or("");
    } catch (const SettingsError&) {
      m_preferences.transferRecordFile.clear();
    }
    try {
      m_preferences.traceFile = registry.ReadString(setting::kTraceFile).value_or("");
    } catch (const SettingsError&) {
      m_preferences.traceFile.clear();
    }
    try {
      m_preferences.backupFolder = registry.ReadString(setting::kDisplayBackupFolder).value_or("");
    } catch (const SettingsError&) {
      m_preferences.backupFolder.clear();
    }
    StartWithProduct(
        FindProduct(text(setting::kProductType, ProductRecord(kDefaultProductIndex).Name)));
  } catch (const std::exception&) {
    m_preferences.autoLoadLastUsedFile = setting::kDefaultAutoLoadLastUsedFile != 0;
    m_comPorts->RestoreChoice(setting::kDefaultComPort, "");
    m_preferences.language = setting::kDefaultLanguage;
    StartWithProduct(kDefaultProductIndex);
  }
}

// The model the first texts are made for (the default texts, or a file's start).
void TDizAzuzForm::StartWithProduct(std::uint8_t productIndex) {
  const auto seed = m_document->Aside();
  seed->SetProduct(productIndex);
  m_document->Replace(*seed, "", false);
}

void TDizAzuzForm::LoadInitialContent(std::span<const std::string> arguments) {
  if (!arguments.empty()) {
    m_files->OpenFile(arguments.front());
  } else if (m_preferences.autoLoadLastUsedFile && !RecentFiles()[0].empty()) {
    m_files->OpenFile(RecentFiles()[0]);
  } else {
    AddDefaultTexts();
  }
}

void TDizAzuzForm::AddDefaultTexts() {
  const auto defaults = m_document->Aside();
  const std::string secondLine = Utf8ToCp850(m_catalog.Lookup("sMsgString2"));
  for (int i = 0; i < 5; ++i) {
    const std::string firstLine = Utf8ToCp850(m_catalog.LookupFormat("sMsgString1", {i}));
    defaults->AddText(firstLine + '\r' + secondLine);
  }
  TakeTexts(*defaults, "", false);
}

} // namespace dz
