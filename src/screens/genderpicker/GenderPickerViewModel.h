#pragma once

#include "GenderPickerRouter.h"
#include "models/GeneratorPayload.h"
#include "ui/SectionListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Haptics;
class Storage;

// The character of the figure: three human characters and two pets. The last confirmed
// choice is kept in the settings store under "gender" and selected again next time.
class GenderPickerViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's router")
    // The raw value of the selected character; empty while none is.
    Q_PROPERTY(QString gender READ genderName NOTIFY genderChanged)
    Q_PROPERTY(bool isContinueDisabled READ isContinueDisabled NOTIFY genderChanged)
    // "Human" and "Pet", their characters choices keyed by raw value.
    Q_PROPERTY(SectionListModel* groups READ groups CONSTANT)

public:
    static inline const QString storageKey = QStringLiteral("gender");

    // Starts with the choice stored in `storage`; an unreadable stored value is no choice.
    GenderPickerViewModel(std::shared_ptr<GeneratorPayload> payload, std::shared_ptr<Storage> storage,
        std::shared_ptr<Haptics> haptics, QObject* parent = nullptr);
    ~GenderPickerViewModel() override;

    std::optional<Gender> gender() const { return m_gender; }
    QString genderName() const;
    bool isContinueDisabled() const { return !m_gender; }
    SectionListModel* groups() const { return m_groups; }

    GenderPickerRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<GenderPickerRouter> router);

    void selectGender(Gender gender);
    Q_INVOKABLE void select(const QString& rawValue);
    // Remembers the choice, fills the payload (`other` when there is none) and goes on.
    Q_INVOKABLE void continueTapped();
    Q_INVOKABLE void goBack();

signals:
    void genderChanged();

private:
    std::optional<Gender> m_gender;
    SectionListModel* m_groups;
    std::shared_ptr<GeneratorPayload> m_payload;
    std::shared_ptr<Storage> m_storage;
    std::shared_ptr<Haptics> m_haptics;
    std::unique_ptr<GenderPickerRouter> m_router;
};
