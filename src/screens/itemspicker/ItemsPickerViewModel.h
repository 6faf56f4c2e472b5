#pragma once

#include "ItemsPickerRouter.h"
#include "models/GeneratorPayload.h"
#include "ui/ChoiceListModel.h"
#include "ui/SectionListModel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// Up to four attribute items, in the order chosen, and a text of the user's own. Nothing
// reaches the payload before "Continue", which writes both and goes on to the title input.
class ItemsPickerViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's router")
    // Raw values of the chosen items, in the order chosen.
    Q_PROPERTY(QStringList items READ itemNames NOTIFY itemsChanged)
    Q_PROPERTY(QString customItems READ customItems WRITE setCustomItems NOTIFY customItemsChanged)
    Q_PROPERTY(bool isContinueDisabled READ isContinueDisabled NOTIFY continueDisabledChanged)
    // The seven sections, their items choices keyed by raw value; an item that stands in two
    // sections is selected in both.
    Q_PROPERTY(SectionListModel* sections READ sections CONSTANT)

public:
    static constexpr std::size_t maximumItems = 4;
    static constexpr qsizetype maximumCustomLength = 130;

    explicit ItemsPickerViewModel(std::shared_ptr<GeneratorPayload> payload, QObject* parent = nullptr);
    ~ItemsPickerViewModel() override;

    const std::vector<AttributeItem>& items() const { return m_items; }
    QStringList itemNames() const;
    QString customItems() const { return m_customItems; }
    void setCustomItems(const QString& text);
    bool isContinueDisabled() const { return m_items.empty() && m_customItems.isEmpty(); }
    SectionListModel* sections() const { return m_sections; }

    ItemsPickerRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<ItemsPickerRouter> router);

    // Removes a chosen item, or adds one at the end while fewer than four are chosen.
    void toggleItem(AttributeItem item);
    void toggle(const QString& rawValue);
    Q_INVOKABLE void continueTapped();
    Q_INVOKABLE void goBack();

signals:
    void itemsChanged();
    void customItemsChanged();
    void continueDisabledChanged();
    // An item was tapped, whether or not that changed the choice.
    void itemTapped();

private:
    void showSelection();

    QList<ChoiceListModel*> m_itemLists;
    SectionListModel* m_sections;
    std::vector<AttributeItem> m_items;
    QString m_customItems;
    std::shared_ptr<GeneratorPayload> m_payload;
    std::unique_ptr<ItemsPickerRouter> m_router;
};
