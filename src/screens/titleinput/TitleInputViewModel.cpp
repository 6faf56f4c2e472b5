/*
 * Holds the title input screen's state: the typed text, an optional card or colour, and whether
 * Continue is allowed. Taps arrive from the two choice lists as index keys. They are turned back
 * into enum cases, written into the shared payload, then mirrored as each list's selected key.
 * Continue cuts the text into the payload and asks the router for the photo step; goBack closes
 * the screen.
 */
#include "TitleInputViewModel.h"

#include "models/RawValue.h"
#include "models/UserCharacters.h"
#include "platform/Application.h"

namespace
{

template <class E> std::optional<E> caseAt(int index)
{
    // Indices outside the enumeration, negative ones included, give nullopt, so an unknown key is
    // dropped.
    const auto& cases = allCases<E>();
    if (index < 0 || index >= static_cast<int>(cases.size()))
        return std::nullopt;
    return cases[static_cast<std::size_t>(index)];
}

template <class E> int indexOf(const std::optional<E>& value)
{
    // A case's key is its underlying value; -1 stands for no choice.
    return value ? static_cast<int>(*value) : -1;
}

// "dark-aquamarine" reads as "Dark aquamarine".
QString spokenName(QString name)
{
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    // Guarded because name[0] is out of range on an empty string.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QList<Choice> cardChoices()
{
    QList<Choice> choices;
    for (const Card card : allCases<Card>()) {
        // Card image names count from one, so raw value 0 gives "card.1".
        choices.append({ .key = QString::number(indexOf<Card>(card)),
            .name = spokenName(colorName(card)),
            .image = QStringLiteral("card.%1").arg(rawValue(card) + 1),
            .hex = {} });
    }
    return choices;
}

QList<Choice> colorChoices()
{
    QList<Choice> choices;
    for (const ItemColor color : allCases<ItemColor>()) {
        choices.append({ .key = QString::number(indexOf<ItemColor>(color)),
            .name = spokenName(rawValue(color)),
            .image = {},
            .hex = hex(color) });
    }
    return choices;
}

QSet<QString> keyOf(int index)
{
    // A negative index means nothing is chosen and clears the list's selection.
    return index < 0 ? QSet<QString> {} : QSet<QString> { QString::number(index) };
}

} // namespace

// m_source and m_texts read the payload before it is moved into m_payload. This works only because
// both are declared before m_payload.
TitleInputViewModel::TitleInputViewModel(std::shared_ptr<GeneratorPayload> payload, QObject* parent)
    : QObject(parent)
    , m_source(titleInputSource(payload->style.id))
    , m_texts(titleInputTexts(m_source))
    , m_payload(std::move(payload))
    , m_windowBottomInset(windowSafeAreaInsets().bottom())
    , m_cards(new ChoiceListModel(cardChoices(), true, this))
    , m_colors(new ChoiceListModel(colorChoices(), true, this))
{
    connect(m_cards, &ChoiceListModel::tapped, this, [this](const QString& key) { selectCardAt(key.toInt()); });
    connect(m_colors, &ChoiceListModel::tapped, this, [this](const QString& key) { selectColorAt(key.toInt()); });
    // Either selection change refreshes both lists from the current state.
    connect(this, &TitleInputViewModel::selectedBoxChanged, this, &TitleInputViewModel::showSelection);
    connect(this, &TitleInputViewModel::selectedColorChanged, this, &TitleInputViewModel::showSelection);
}

TitleInputViewModel::~TitleInputViewModel() = default;

void TitleInputViewModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    // Text can decide whether Continue is allowed, so both signals go out.
    emit continueDisabledChanged();
}

bool TitleInputViewModel::isContinueDisabled() const
{
    // Empty text always disables. A car needs only text. Otherwise a card or a colour must be
    // chosen, so a toy, which offers only colours, needs a colour.
    if (m_text.isEmpty())
        return true;
    if (m_source == TitleInputSource::car || m_selectedBox)
        return false;
    return !m_selectedColor;
}

void TitleInputViewModel::setRouter(std::unique_ptr<TitleInputRouter> router)
{
    m_router = std::move(router);
}

void TitleInputViewModel::selectCard(Card card)
{
    // The payload takes every tap, even a repeated one; signals fire only when the selection
    // changes.
    m_payload->card = card;
    if (m_selectedBox == card)
        return;
    m_selectedBox = card;
    emit selectedBoxChanged();
    emit continueDisabledChanged();
}

void TitleInputViewModel::selectColor(ItemColor color)
{
    // Same order as cards: payload first, then the selection and its signals.
    m_payload->itemColor = color;
    if (m_selectedColor == color)
        return;
    m_selectedColor = color;
    emit selectedColorChanged();
    emit continueDisabledChanged();
}

void TitleInputViewModel::selectCardAt(int index)
{
    if (const auto card = caseAt<Card>(index))
        selectCard(*card);
}

void TitleInputViewModel::selectColorAt(int index)
{
    if (const auto color = caseAt<ItemColor>(index))
        selectColor(*color);
}

void TitleInputViewModel::continueTapped()
{
    // Checked again, so the payload never gets an empty title or a missing choice.
    if (isContinueDisabled())
        return;
    // The title reaches the payload only here, cut to maximumTitleLength characters.
    m_payload->title = firstCharacters(m_text, maximumTitleLength);
    if (m_router)
        m_router->showImagePicker(m_payload);
}

void TitleInputViewModel::goBack()
{
    if (m_router)
        m_router->close(true);
}

int TitleInputViewModel::selectedBoxIndex() const
{
    return indexOf(m_selectedBox);
}

int TitleInputViewModel::selectedColorIndex() const
{
    return indexOf(m_selectedColor);
}

void TitleInputViewModel::showSelection()
{
    // Both lists follow the view model, so a selection is only ever set from here.
    m_cards->setSelectedKeys(keyOf(selectedBoxIndex()));
    m_colors->setSelectedKeys(keyOf(selectedColorIndex()));
}
