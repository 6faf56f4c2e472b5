#pragma once

#include "generation/GenerationPipeline.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

// Every generation of the application, one at a time: the upload consent and its one alert,
// the busy state behind the one processing screen, and the background task held meanwhile.
// Made once at start-up and handed to the screens that generate.
class GenerationSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once at start-up")
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    // The processing screen's fixed title; undefined while it shows changing messages.
    Q_PROPERTY(QVariant processingTitle READ processingTitle NOTIFY isBusyChanged)
    Q_PROPERTY(
        bool isConsentPresented READ isConsentPresented WRITE setConsentPresented NOTIFY isConsentPresentedChanged)

public:
    explicit GenerationSession(QObject* parent = nullptr);
    ~GenerationSession() override;

    bool isBusy() const { return m_isBusy; }
    QVariant processingTitle() const;
    bool isConsentPresented() const { return m_isConsentPresented; }
    void setConsentPresented(bool presented);

    // Calls `start` at once when uploads are allowed; otherwise shows the consent alert and
    // keeps `start` for its "Allow", dropped if `context` is gone by then.
    void afterConsent(QObject* context, std::function<void()> start);
    // The consent alert's "Allow": closes the alert, remembers the consent for good and calls
    // what waited for it.
    Q_INVOKABLE void confirmUpload();

    // Runs one generation through the pipeline while busy. A start while busy is ignored.
    QCoro::Task<GenerationOutcome> run(GenerationRun run);

signals:
    void isBusyChanged();
    void isConsentPresentedChanged();

private:
    void setBusy(bool busy, std::optional<QString> title);

    bool m_isBusy = false;
    std::optional<QString> m_processingTitle;
    bool m_isConsentPresented = false;
    QPointer<QObject> m_pendingContext;
    std::function<void()> m_pendingStart;
};
