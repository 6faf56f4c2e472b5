/*
 * Drives a QML picker view whose file dialog opens once the view has appeared. The view calls back
 * pickFiles, pickFile or cancel, and each path ends in finish, which reports to the delegate at
 * most once. Chosen files are trimmed to the selection limit and, when only images are wanted, to
 * files whose content is a readable image.
 */
#include "platform/PhotoPickerController.h"

#include "platform/FileDialogs.h"
#include "platform/QmlViews.h"
#include "platform/UserNotice.h"

#include <QImageReader>
#include <QQuickItem>

PhotoPickerController::PhotoPickerController(Configuration configuration, QObject* parent)
    : PlatformViewController(parent)
    , m_configuration(configuration)
{
}

PhotoPickerController::Configuration PhotoPickerController::configuration() const
{
    return m_configuration;
}

QObject* PhotoPickerController::delegate() const
{
    return m_delegate;
}

void PhotoPickerController::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

QQuickItem* PhotoPickerController::loadView()
{
    // multiple is true for any limit other than 1, including 0, which means no limit.
    return createQmlItem(platformQmlUrl(QStringLiteral("ImageLibraryPicker.qml")),
        { { QStringLiteral("picker"), QVariant::fromValue<QObject*>(this) },
            { QStringLiteral("startFolder"), photoLibraryFolder() },
            { QStringLiteral("multiple"), m_configuration.selectionLimit != 1 } });
}

void PhotoPickerController::viewDidAppear(bool animated)
{
    PlatformViewController::viewDidAppear(animated);
    // Once finished, appearing again does not reopen the dialog.
    if (!m_finished)
        openFileDialog(view(), "open");
}

void PhotoPickerController::viewWillDisappear(bool animated)
{
    PlatformViewController::viewWillDisappear(animated);
    QMetaObject::invokeMethod(view(), "close");
}

void PhotoPickerController::pickFiles(const QList<QUrl>& files)
{
    QList<PhotoPickerResult> results;
    bool leftOut = false;
    for (const QUrl& file : files) {
        // With a limit of 2 and three chosen images, the third is never checked or returned.
        if (m_configuration.selectionLimit > 0 && results.size() >= m_configuration.selectionLimit)
            break;
        // The file dialog's filter goes by name; the content decides.
        if (m_configuration.imagesOnly && QImageReader::imageFormat(localFilePath(file)).isEmpty()) {
            leftOut = true;
            continue;
        }
        results.append({ file });
    }
    if (leftOut)
        UserNotice::shared()->show(results.isEmpty() ? chosenFileNotImageText : chosenFilesLeftOutText);
    finish(results);
}

void PhotoPickerController::pickFile(const QUrl& file)
{
    pickFiles({ file });
}

void PhotoPickerController::cancel()
{
    finish({});
}

void PhotoPickerController::finish(const QList<PhotoPickerResult>& results)
{
    if (m_finished)
        return;
    m_finished = true;
    // qobject_cast reaches the interface only if the delegate declares it; otherwise, or once the
    // delegate is destroyed, the results go nowhere.
    if (auto* receiver = qobject_cast<PhotoPickerControllerDelegate*>(m_delegate.data()))
        receiver->pickerDidFinishPicking(this, results);
}
