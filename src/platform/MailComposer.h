#pragma once

#include "platform/PlatformViewController.h"

#include <QStringList>
#include <QUrl>

class MailComposeController;

class MailComposeControllerDelegate
{
public:
    enum class Result { cancelled, saved, sent, failed };
    virtual ~MailComposeControllerDelegate() = default;
    virtual void mailComposeControllerDidFinish(MailComposeController* controller, Result result) = 0;
};
Q_DECLARE_INTERFACE(MailComposeControllerDelegate, "Quendra.MailComposeControllerDelegate")

// The mail composer: once on screen it hands a mailto: link to the desktop's mail program and
// reports the draft as saved there (or failed when nothing took it). The delegate, held
// weakly, dismisses it.
class MailComposeController : public PlatformViewController
{
    Q_OBJECT
public:
    using Result = MailComposeControllerDelegate::Result;

    explicit MailComposeController(QObject* parent = nullptr);

    // A mail program is configured on this desktop.
    static bool canSendMail();

    void setToRecipients(const QStringList& recipients);
    void setSubject(const QString& subject);
    void setMessageBody(const QString& body);
    QObject* mailComposeDelegate() const;
    void setMailComposeDelegate(QObject* delegate);

    QUrl mailtoURL() const;

protected:
    void viewDidAppear(bool animated) override;
    QQuickItem* loadView() override;

private:
    QStringList m_recipients;
    QString m_subject;
    QString m_body;
    QPointer<QObject> m_delegate;
    bool m_handedOver = false;
};
