#pragma once

// The window follows the display model of the collection: the product selector shows the
// model's base model, the collection takes on that entry's line width, and the pages
// enable what the model has. A user's pick in the selector is confirmed with a question
// before the collection's model changes and the choice is remembered in the settings.

#include "texts/td_abstract_texts.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string_view>

class QComboBox;

namespace dz {

class NationalStringList;
class PropertiesPage;
class TTdTexts;
class TextPage;
class UiServices;

// The product index of `name` (FindProduct); the collection takes on its line width.
std::uint8_t ProductFromName(TTdAbstractTexts& texts, std::string_view name);

// The selector position that shows the collection's product: the entry of its base
// model, or the first entry when that has none. The collection takes on the line width
// of the model shown, while its product index keeps the exact model.
int AdaptSelectorToProduct(TTdAbstractTexts& texts);

// Remembers the chosen model's name (the "ProductType" setting).
using ProductSettingWriter = std::function<void(std::string_view productName)>;
void WriteProductSetting(std::string_view productName);

// The user picked selector entry `position`: asks `catalog`'s "sAdjustTextEditor" (Yes,
// Cancel).
// On Yes the collection takes that model, the setting is written and the result is true
// (the caller records the change in the history); otherwise nothing changes.
bool ConfirmProductChange(TTdAbstractTexts& texts, UiServices& ui,
                          const NationalStringList& catalog, int position,
                          const ProductSettingWriter& writeSetting);

// Fills the selector with the models it offers, in their order.
void FillProductSelector(QComboBox& selector);

// Binds the window's product selector to the collection and the two pages.
class ProductAdaptation : public QObject {
  Q_OBJECT

public:
  ProductAdaptation(TTdTexts& texts, UiServices& ui, QComboBox& selector, TextPage& textPage,
                    PropertiesPage& propertiesPage,
                    ProductSettingWriter writeSetting = WriteProductSetting,
                    QObject* parent = nullptr);

  // Selector, line width, rows, enabled controls and setup follow the collection.
  void AdaptToProduct();

signals:
  // A confirmed change of the model by the user; `before` is the collection as it was.
  void ProductChangedByUser(const dz::TextsContent& before);

private:
  void CBProductType1Change(int position);

  TTdTexts& m_texts;
  UiServices& m_ui;
  QComboBox& m_selector;
  TextPage& m_textPage;
  PropertiesPage& m_propertiesPage;
  ProductSettingWriter m_writeSetting;
  int m_shownSelection = 0;
};

} // namespace dz
