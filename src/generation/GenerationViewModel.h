#pragma once

#include "generation/GenerationPipeline.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class GenerationSession;

// What the pages that upload photos for one generation share: the "Generate" button state and
// the run through the session (the upload consent first; a medium haptic; the result opens,
// then goes into the history; a failure is a toast).
class GenerationViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isButtonEnabled READ isButtonEnabled NOTIFY isButtonEnabledChanged)

public:
    explicit GenerationViewModel(GenerationSession* session, QObject* parent = nullptr);
    ~GenerationViewModel() override;

    bool isButtonEnabled() const { return m_isButtonEnabled; }

    static constexpr double errorPopupDuration = 3;

signals:
    void isButtonEnabledChanged();

protected:
    void setButtonEnabled(bool enabled);
    // The "Generate" action: the page's request runs once uploads are allowed.
    void submitGeneration();
    // The page's request; empty when there is nothing to send.
    virtual GenerationRequest generationRequest() const = 0;
    // Where the result's preview opens.
    virtual PlatformViewController* previewFrom() const = 0;

private:
    void startGeneration();

    QPointer<GenerationSession> m_session;
    bool m_isButtonEnabled = false;
};
