#pragma once

// The window follows the display model of the document's texts: the product selector shows
// the model's base model, and the pages enable what the model has, whenever the document
// says the whole collection changed. A user's pick in the selector is confirmed with a
// question before the document's model changes and the choice is remembered in the
// settings.

#include "texts/td_abstract_texts.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QComboBox;

namespace dz {

class PropertiesPage;
class TextDocument;
class TextPage;
class TTdTexts;
class UiServices;

// The product index of `name` (FindProduct); the collection takes on its line width.
std::uint8_t ProductFromName(TTdAbstractTexts& texts, std::string_view name);

// The selector position that shows the collection's product: the entry of its base
// model, or, for a model the selector does not offer, an entry of that model's own added
// after the offered ones (and gone again once another model is shown). The texts are edited
// with their own model's line width whatever the selector shows.
int AdaptSelectorToProduct(QComboBox& selector, const TTdAbstractTexts& texts);

// Remembers the chosen model's name (the "ProductType" setting).
using ProductSettingWriter = std::function<void(std::string_view productName)>;
void WriteProductSetting(std::string_view productName);

// The question before `texts` change to model `newProductIndex`: "sAdjustTextEditor" when
// nothing is lost, else the switches, line ends and texts that would go, one kind a line.
std::string ProductChangeQuestion(const TTdTexts& texts, std::uint8_t newProductIndex);

// The user picked selector entry `position`: asks ProductChangeQuestion (Yes, Cancel). On
// Yes the setting is written and the result is the entry's model, which the caller gives
// the texts; otherwise nothing.
std::optional<std::uint8_t> ConfirmProductChange(UiServices& ui, const TTdTexts& texts,
                                                 int position,
                                                 const ProductSettingWriter& writeSetting);

// Fills the selector with the models it offers, in their order.
void FillProductSelector(QComboBox& selector);

// Binds the window's product selector to the document and the two pages.
class ProductAdaptation : public QObject {
  Q_OBJECT

public:
  // `document` must outlive the binding.
  ProductAdaptation(TextDocument& document, UiServices& ui, QComboBox& selector, TextPage& textPage,
                    PropertiesPage& propertiesPage,
                    ProductSettingWriter writeSetting = WriteProductSetting,
                    QObject* parent = nullptr);

  // Selector, rows, enabled controls and setup follow the document's texts.
  void AdaptToProduct();

private:
  void CBProductType1Change(int position);

  TextDocument& m_document;
  UiServices& m_ui;
  QComboBox& m_selector;
  TextPage& m_textPage;
  PropertiesPage& m_propertiesPage;
  ProductSettingWriter m_writeSetting;
  int m_shownSelection = 0;
};

} // namespace dz
