#pragma once

#include "TitleInputRouter.h"
#include "TitleInputSource.h"
#include "models/GeneratorPayload.h"
#include "ui/ChoiceListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The text for the figure's box (or the toy's nickname) with a card or a colour. The card
// and the colour reach the payload at the tap, the title (cut to 30 characters) at
// "Continue", which always leads to the photo screen.
class TitleInputViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's router")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Indices in Card and ItemColor order; -1 while none is chosen.
    Q_PROPERTY(int selectedBox READ selectedBoxIndex NOTIFY selectedBoxChanged)
    Q_PROPERTY(int selectedColor READ selectedColorIndex NOTIFY selectedColorChanged)
    Q_PROPERTY(bool isContinueDisabled READ isContinueDisabled NOTIFY continueDisabledChanged)
    Q_PROPERTY(QString barTitle READ barTitle CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(bool offersCards READ offersCards CONSTANT)
    Q_PROPERTY(bool offersColors READ offersColors CONSTANT)
    // Cards (image, name) and colours (hex, name) in their enumeration order, keyed by index.
    Q_PROPERTY(ChoiceListModel* cards READ cards CONSTANT)
    Q_PROPERTY(ChoiceListModel* colors READ colors CONSTANT)
    Q_PROPERTY(qreal windowBottomInset READ windowBottomInset CONSTANT)

public:
    static constexpr qsizetype maximumTitleLength = 30;

    explicit TitleInputViewModel(std::shared_ptr<GeneratorPayload> payload, QObject* parent = nullptr);
    ~TitleInputViewModel() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    std::optional<Card> selectedBox() const { return m_selectedBox; }
    std::optional<ItemColor> selectedColor() const { return m_selectedColor; }
    TitleInputSource source() const { return m_source; }
    bool isContinueDisabled() const;

    QString barTitle() const { return m_texts.barTitle; }
    QString heading() const { return m_texts.heading; }
    QString subtitle() const { return m_texts.subtitle; }
    bool offersCards() const { return m_source == TitleInputSource::box; }
    bool offersColors() const { return m_source == TitleInputSource::toy; }
    ChoiceListModel* cards() const { return m_cards; }
    ChoiceListModel* colors() const { return m_colors; }
    qreal windowBottomInset() const { return m_windowBottomInset; }

    TitleInputRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<TitleInputRouter> router);

    // The taps on a card and a colour: the payload first, then the selection.
    void selectCard(Card card);
    void selectColor(ItemColor color);
    Q_INVOKABLE void selectCardAt(int index);
    Q_INVOKABLE void selectColorAt(int index);
    Q_INVOKABLE void continueTapped();
    Q_INVOKABLE void goBack();

signals:
    void textChanged();
    void selectedBoxChanged();
    void selectedColorChanged();
    void continueDisabledChanged();
    // The screen came on screen: the text field takes the keyboard focus.
    void shown();

private:
    int selectedBoxIndex() const;
    int selectedColorIndex() const;
    void showSelection();

    QString m_text;
    std::optional<Card> m_selectedBox;
    std::optional<ItemColor> m_selectedColor;
    TitleInputSource m_source;
    TitleInputTexts m_texts;
    std::shared_ptr<GeneratorPayload> m_payload;
    std::unique_ptr<TitleInputRouter> m_router;
    qreal m_windowBottomInset = 0;
    ChoiceListModel* m_cards;
    ChoiceListModel* m_colors;
};
