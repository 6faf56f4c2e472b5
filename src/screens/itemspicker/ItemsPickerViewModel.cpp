/*
 * Backs the attribute picker. The constructor builds one choice list per attribute group and wraps
 * them in a section model. A tap on any list goes through toggle to toggleItem, whose itemsChanged
 * makes showSelection mark the chosen raw values in every list. continueTapped copies the choice
 * and the trimmed custom text into the payload and routes on.
 */
#include "ItemsPickerViewModel.h"

#include "models/RawValue.h"
#include "models/UserCharacters.h"

#include <algorithm>

ItemsPickerViewModel::ItemsPickerViewModel(std::shared_ptr<GeneratorPayload> payload, QObject* parent)
    : QObject(parent)
    , m_payload(std::move(payload))
{
    QList<Section> sections;
    // Each group becomes a section whose cells are keyed by the item's raw value, with "item."
    // plus that raw value as the image name.
    for (const auto& group : attributeItemGroups()) {
        QList<Choice> choices;
        for (const AttributeItem item : group.items) {
            choices.append({ .key = rawValue(item),
                .name = displayTitle(item),
                .image = QStringLiteral("item.") + rawValue(item),
                .hex = {} });
        }
        auto* list = new ChoiceListModel(std::move(choices), false, this);
        // itemTapped is emitted after toggle, even when the tap was ignored because four items
        // were already chosen.
        connect(list, &ChoiceListModel::tapped, this, [this](const QString& key) {
            toggle(key);
            emit itemTapped();
        });
        m_itemLists.append(list);
        sections.append({ .key = {}, .title = group.heading, .items = list });
    }
    m_sections = new SectionListModel(std::move(sections), this);
    // The selection marks are always redrawn from m_items, never by the lists themselves.
    connect(this, &ItemsPickerViewModel::itemsChanged, this, &ItemsPickerViewModel::showSelection);
}

ItemsPickerViewModel::~ItemsPickerViewModel() = default;

QStringList ItemsPickerViewModel::itemNames() const
{
    QStringList names;
    for (const AttributeItem item : m_items)
        names.append(rawValue(item));
    return names;
}

void ItemsPickerViewModel::setCustomItems(const QString& text)
{
    if (text == m_customItems)
        return;
    m_customItems = text;
    emit customItemsChanged();
    emit continueDisabledChanged();
}

void ItemsPickerViewModel::setRouter(std::unique_ptr<ItemsPickerRouter> router)
{
    m_router = std::move(router);
}

void ItemsPickerViewModel::toggleItem(AttributeItem item)
{
    // Example: with four items chosen, tapping a fifth hits the return and emits nothing. Tapping
    // a chosen one removes it and keeps the others' order.
    if (const auto found = std::find(m_items.begin(), m_items.end(), item); found != m_items.end())
        m_items.erase(found);
    else if (m_items.size() < maximumItems)
        m_items.push_back(item);
    else
        return;
    emit itemsChanged();
    emit continueDisabledChanged();
}

void ItemsPickerViewModel::toggle(const QString& rawValue)
{
    // A key that is not a known raw value is ignored.
    if (const auto item = fromRawValue<AttributeItem>(rawValue))
        toggleItem(*item);
}

void ItemsPickerViewModel::continueTapped()
{
    if (isContinueDisabled())
        return;
    m_payload->items = m_items;
    // Only the first 130 characters of the custom text reach the payload.
    m_payload->prompt = firstCharacters(m_customItems, maximumCustomLength);
    if (m_router)
        m_router->showTitleInput(m_payload);
}

void ItemsPickerViewModel::goBack()
{
    if (m_router)
        m_router->close(true);
}

void ItemsPickerViewModel::showSelection()
{
    const QStringList names = itemNames();
    // One key set goes to every list, so an item shown in two sections is marked in both.
    const QSet<QString> chosen(names.begin(), names.end());
    for (ChoiceListModel* list : std::as_const(m_itemLists))
        list->setSelectedKeys(chosen);
}
