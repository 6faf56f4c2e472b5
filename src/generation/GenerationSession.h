#pragma once

#include "generation/GenerationPipeline.h"
#include "models/GeneratorPayload.h"
#include "services/DataBase.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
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
    using PreviewFrom = QPointer<PlatformViewController>;

    // Results are kept in `history`.
    explicit GenerationSession(DataBase history, QObject* parent = nullptr);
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

    // Each kind of generation, ignored while another runs; the preview opens above `previewFrom`.
    // A style generation: counted and logged, kept in the history even once its screen is gone.
    void generateStyle(std::shared_ptr<GeneratorPayload> payload, QImage photo, PreviewFrom previewFrom);
    void generateTool(QImage image, AITool tool, PreviewFrom previewFrom);
    // An expansion to `ratio`; not kept in the history.
    void expand(QImage image, AITool tool, QString ratio, PreviewFrom previewFrom);
    void generateCreate(QList<QImage> images, QString prompt, PreviewFrom previewFrom);
    // The photo of the user first, the photo of the clothes last.
    void generateClothes(QList<QImage> images, PreviewFrom previewFrom);
    // Logs a chosen photo's removal with the generation count.
    void logPhotoChange();

    // Runs one generation through the pipeline while busy. A start while busy is ignored.
    QCoro::Task<GenerationOutcome> run(GenerationRun run);

signals:
    void isBusyChanged();
    void isConsentPresentedChanged();

private:
    void setBusy(bool busy, std::optional<QString> title);
    // A Create or Outfit page's run: the result opens, then goes into the history.
    static GenerationRun pageRun(GenerationRequest request, PreviewFrom previewFrom);
    QCoro::Task<> runCountedStyle(
        GenerationRun run, std::shared_ptr<GeneratorPayload> payload, std::shared_ptr<int> countWithThis);

    const DataBase m_history;
    bool m_isBusy = false;
    std::optional<QString> m_processingTitle;
    bool m_isConsentPresented = false;
    QPointer<QObject> m_pendingContext;
    std::function<void()> m_pendingStart;
};
