#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class GenerationSession;

// What the pages that upload photos for one generation share: the "Generate" button state and
// the upload consent before the page's generation starts on the session.
class GenerationViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isButtonEnabled READ isButtonEnabled NOTIFY isButtonEnabledChanged)

public:
    explicit GenerationViewModel(GenerationSession* session, QObject* parent = nullptr);
    ~GenerationViewModel() override;

    bool isButtonEnabled() const { return m_isButtonEnabled; }

signals:
    void isButtonEnabledChanged();

protected:
    void setButtonEnabled(bool enabled);
    // The "Generate" action: the page's generation starts once uploads are allowed.
    void submitGeneration();
    // Starts the page's generation on `session`; nothing when there is nothing to send.
    virtual void startGeneration(GenerationSession& session) = 0;

private:
    QPointer<GenerationSession> m_session;
    bool m_isButtonEnabled = false;
};
