#include "platform/ShareSheet.h"

#include "platform/Application.h"
#include "platform/DetachedTask.h"
#include "platform/FileDialogs.h"
#include "platform/QmlViews.h"

#include <QClipboard>
#include <QCoroFuture>
#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent>

namespace
{

QCoro::Task<bool> writeImage(QImage image, QString path)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<bool> writing = QtConcurrent::run([image, path] { return image.save(path); });
    const bool saved = co_await writing;
    co_return saved;
}

} // namespace

ShareSheetController::ShareSheetController(QVariantList activityItems, QObject* parent)
    : PlatformViewController(parent)
    , m_item(activityItems.value(0))
{
}

bool ShareSheetController::sharesImage() const
{
    return m_item.canConvert<QImage>() && !m_item.value<QImage>().isNull();
}

void ShareSheetController::setCompletionHandler(CompletionHandler handler)
{
    m_completion = std::move(handler);
}

QQuickItem* ShareSheetController::loadView()
{
    return createQmlItem(platformQmlUrl(QStringLiteral("ShareSheet.qml")),
        { { QStringLiteral("sheet"), QVariant::fromValue<QObject*>(this) },
            { QStringLiteral("saveFolder"), photoLibraryFolder() } });
}

void ShareSheetController::copy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (sharesImage())
        clipboard->setImage(m_item.value<QImage>());
    else
        clipboard->setText(m_item.toUrl().toString());
    finish(Activity::copy, true);
}

void ShareSheetController::chooseFileToSave()
{
    if (sharesImage() && !m_finished)
        openFileDialog(view(), "openSaveDialog");
}

void ShareSheetController::saveTo(const QUrl& file)
{
    if (!sharesImage() || m_finished)
        return;
    QPointer<ShareSheetController> self(this);
    runDetached([](QPointer<ShareSheetController> self, QImage image, QString path) -> QCoro::Task<> {
        QCoro::Task<bool> writing = writeImage(image, path);
        const bool saved = co_await writing;
        if (self)
            self->finish(Activity::saveToFile, saved);
    }(self, m_item.value<QImage>(), localFilePath(file)));
}

void ShareSheetController::openWithDefault()
{
    if (!sharesImage()) {
        Application::shared()->open(m_item.toUrl());
        finish(Activity::openWithDefault, true);
        return;
    }
    if (m_finished)
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path
        = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"));
    QPointer<ShareSheetController> self(this);
    runDetached([](QPointer<ShareSheetController> self, QImage image, QString path) -> QCoro::Task<> {
        QCoro::Task<bool> writing = writeImage(image, path);
        const bool saved = co_await writing;
        if (saved)
            Application::shared()->open(QUrl::fromLocalFile(path));
        if (self)
            self->finish(Activity::openWithDefault, saved);
    }(self, m_item.value<QImage>(), path));
}

void ShareSheetController::cancel()
{
    finish(Activity::none, false);
}

void ShareSheetController::finish(Activity activity, bool completed)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_completion)
        m_completion(activity, completed);
    dismiss(true);
}
