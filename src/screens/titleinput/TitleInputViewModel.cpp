#include "TitleInputViewModel.h"

#include "models/RawValue.h"
#include "models/UserCharacters.h"
#include "platform/Application.h"

#include <QVariantMap>

namespace
{

template <class E> std::optional<E> caseAt(int index)
{
    const auto& cases = allCases<E>();
    if (index < 0 || index >= static_cast<int>(cases.size()))
        return std::nullopt;
    return cases[static_cast<std::size_t>(index)];
}

template <class E> int indexOf(const std::optional<E>& value)
{
    return value ? static_cast<int>(*value) : -1;
}

// "dark-aquamarine" reads as "Dark aquamarine".
QString spokenName(QString name)
{
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

} // namespace

TitleInputViewModel::TitleInputViewModel(std::shared_ptr<GeneratorPayload> payload, QObject* parent)
    : QObject(parent)
    , m_source(titleInputSource(payload->style.id))
    , m_texts(titleInputTexts(m_source))
    , m_payload(std::move(payload))
    , m_windowBottomInset(windowSafeAreaInsets().bottom())
{
}

TitleInputViewModel::~TitleInputViewModel() = default;

void TitleInputViewModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    emit continueDisabledChanged();
}

bool TitleInputViewModel::isContinueDisabled() const
{
    if (m_text.isEmpty())
        return true;
    if (m_source == TitleInputSource::car || m_selectedBox)
        return false;
    return !m_selectedColor;
}

QVariantList TitleInputViewModel::cards()
{
    QVariantList list;
    for (const Card card : allCases<Card>()) {
        list.append(QVariantMap { { QStringLiteral("image"), QStringLiteral("card.%1").arg(rawValue(card) + 1) },
            { QStringLiteral("name"), spokenName(colorName(card)) } });
    }
    return list;
}

QVariantList TitleInputViewModel::colors()
{
    QVariantList list;
    for (const ItemColor color : allCases<ItemColor>()) {
        list.append(QVariantMap {
            { QStringLiteral("hex"), hex(color) }, { QStringLiteral("name"), spokenName(rawValue(color)) } });
    }
    return list;
}

void TitleInputViewModel::setRouter(std::unique_ptr<TitleInputRouter> router)
{
    m_router = std::move(router);
}

void TitleInputViewModel::selectCard(Card card)
{
    m_payload->card = card;
    if (m_selectedBox == card)
        return;
    m_selectedBox = card;
    emit selectedBoxChanged();
    emit continueDisabledChanged();
}

void TitleInputViewModel::selectColor(ItemColor color)
{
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
    if (isContinueDisabled())
        return;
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
