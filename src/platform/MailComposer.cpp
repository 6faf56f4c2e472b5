/*
 * Collects recipients, subject and body through setters that only store them, and builds a mailto:
 * URL from them on demand. Nothing leaves the app until the view first appears: viewDidAppear then
 * opens the URL through the application object and reports the outcome to the delegate. The
 * m_handedOver flag makes that hand-over happen once per controller, even if the view appears
 * again.
 */
#include "platform/MailComposer.h"

#include "platform/Application.h"
#include "platform/QmlViews.h"

#include <QQuickItem>
#include <QUrlQuery>

MailComposeController::MailComposeController(QObject* parent)
    : PlatformViewController(parent)
{
}

bool MailComposeController::canSendMail()
{
    return Application::shared()->canOpenURL(QUrl(QStringLiteral("mailto:")));
}

void MailComposeController::setToRecipients(const QStringList& recipients)
{
    m_recipients = recipients;
}

void MailComposeController::setSubject(const QString& subject)
{
    m_subject = subject;
}

void MailComposeController::setMessageBody(const QString& body)
{
    m_body = body;
}

QObject* MailComposeController::mailComposeDelegate() const
{
    return m_delegate;
}

void MailComposeController::setMailComposeDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

QUrl MailComposeController::mailtoURL() const
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Recipients are joined with commas into the URL's path; an empty list leaves the path empty.
    url.setPath(m_recipients.join(u','));
    QUrlQuery query;
    // Subject and body are percent-encoded before they go into the query, and an empty one adds no
    // query item at all.
    if (!m_subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(QUrl::toPercentEncoding(m_subject)));
    if (!m_body.isEmpty())
        query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(m_body)));
    url.setQuery(query);
    return url;
}

QQuickItem* MailComposeController::loadView()
{
    return createQmlItem(platformQmlUrl(QStringLiteral("MailHandOver.qml")));
}

void MailComposeController::viewDidAppear(bool animated)
{
    PlatformViewController::viewDidAppear(animated);
    // The flag is set before the URL is opened, so a later appearance of the same view does
    // nothing.
    if (m_handedOver)
        return;
    m_handedOver = true;
    const QUrl url = mailtoURL();
    // The && stops early, so open is never tried when no handler accepts the URL, and the result
    // is then failed.
    const bool handled = Application::shared()->canOpenURL(url) && Application::shared()->open(url);
    // The delegate is only reached when it implements the interface; otherwise the outcome goes
    // unreported.
    if (auto* receiver = qobject_cast<MailComposeControllerDelegate*>(m_delegate.data()))
        receiver->mailComposeControllerDidFinish(this, handled ? Result::saved : Result::failed);
}
