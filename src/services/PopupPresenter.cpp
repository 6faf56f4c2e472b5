#include "services/PopupPresenter.h"

#include "models/UserCharacters.h"
#include "platform/Application.h"
#include "platform/PlatformViewController.h"
#include "platform/QmlViews.h"
#include "platform/Window.h"
#include "services/ServicesLogging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <memory>

namespace
{

// Toasts lie above every other layer of the window.
constexpr qreal popupLayer = 1000;

// A toast holds a sentence or two; a longer text (an error from the backend) is cut, since
// laying out megabytes of it would stall the interface.
constexpr qsizetype maximumToastCharacters = 300;

QString toastText(const QString& text)
{
    const QString cut = firstCharacters(text, maximumToastCharacters);
    return cut.size() < text.size() ? cut + QStringLiteral("…") : text;
}

std::atomic<bool> shownFlag { false };
QPointer<QQuickItem> current;

// Receives the toast's `completed` signal from QML.
class PopupCompletion : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void complete() { PopupPresenter::dismiss(); }
};

void onMainThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// A toast over the key window's content, above everything, letting touches through.
QQuickItem* makePopup(const QVariantMap& properties)
{
    QQuickItem* popup = createQmlItem(QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Ui/PopupView.qml")), properties);
    if (Window* key = Application::shared()->keyWindow()) {
        popup->setParentItem(key->contentItem());
        popup->setSize(key->contentItem()->size());
        if (PlatformViewController* root = key->rootViewController())
            popup->setProperty("backdrop", QVariant::fromValue(root->view()));
    }
    popup->setZ(popupLayer);
    // Touches go to the screen below.
    popup->setEnabled(false);
    popup->setAcceptedMouseButtons(Qt::NoButton);
    return popup;
}

void install(const QString& text, const std::optional<QString>& icon, double duration)
{
    emit PopupPresenter::events().installed(text, icon, duration);
    if (!Application::shared()->qmlEngine()) {
        // No views to show (a program without a window): the toast's time still passes.
        qCInfo(lcPopup).noquote() << "Popup:" << text;
        QTimer::singleShot(
            qRound((duration + 0.3) * 1000), QCoreApplication::instance(), [] { PopupPresenter::dismiss(); });
        return;
    }
    qCDebug(lcPopup) << "Showing a toast";
    QVariantMap properties { { QStringLiteral("text"), text }, { QStringLiteral("duration"), duration } };
    if (icon)
        properties.insert(QStringLiteral("icon"), *icon);
    QQuickItem* popup = makePopup(properties);
    QObject::connect(popup, SIGNAL(completed()), new PopupCompletion(popup), SLOT(complete()));
    current = popup;
}

} // namespace

void PopupPresenter::show(const QString& text, const std::optional<QString>& icon, double duration)
{
    // Taken at once, so that a second request made before the first is installed is dropped too.
    if (shownFlag.exchange(true))
        return;
    onMainThread([text = toastText(text), icon, duration] { install(text, icon, duration); });
}

void PopupPresenter::dismiss()
{
    onMainThread([] {
        if (current) {
            current->setParentItem(nullptr);
            current->deleteLater();
        }
        current = nullptr;
        shownFlag = false;
    });
}

void PopupPresenter::prepare()
{
    Window* key = Application::shared()->keyWindow();
    if (!Application::shared()->qmlEngine() || !key || !key->rootViewController())
        return;
    // With a text, so that the text's drawing is prepared too.
    QQuickItem* rehearsal
        = makePopup({ { QStringLiteral("duration"), 1 }, { QStringLiteral("text"), QStringLiteral("Aa") } });
    // Left of the window: drawn, but not seen.
    rehearsal->setX(-rehearsal->width());
    // Gone once a frame drew it while fading in (or when it fades out undrawn, on a hidden window).
    auto drawn = std::make_shared<std::atomic<bool>>(false);
    QQuickWindow* window = key->quickWindow();
    // Emitted on the render thread while the UI thread waits.
    QObject::connect(
        window, &QQuickWindow::afterSynchronizing, rehearsal,
        [rehearsal, drawn] {
            if (rehearsal->opacity() > 0)
                *drawn = true;
        },
        Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, rehearsal, [rehearsal, drawn] {
        if (*drawn)
            rehearsal->deleteLater();
    });
    QObject::connect(rehearsal, SIGNAL(completed()), rehearsal, SLOT(deleteLater()));
}

bool PopupPresenter::isShown()
{
    return shownFlag;
}

QQuickItem* PopupPresenter::currentPopup()
{
    return current;
}

PopupEvents& PopupPresenter::events()
{
    static PopupEvents events;
    return events;
}

#include "PopupPresenter.moc"
