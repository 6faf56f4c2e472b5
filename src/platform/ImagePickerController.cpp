#include "platform/ImagePickerController.h"

#include "models/ImageHelpers.h"
#include "models/PhotoWork.h"
#include "platform/DetachedTask.h"
#include "platform/FileDialogs.h"
#include "platform/QmlViews.h"
#include "platform/UserNotice.h"

#include <QBuffer>
#include <QCameraDevice>
#include <QCoroFuture>
#include <QCoroTask>
#include <QFile>
#include <QImageReader>
#include <QMediaDevices>
#include <QQuickItem>

#include <algorithm>
#include <optional>

namespace
{

// Reads the image upright; for an upload at the size downscaledForUpload() reduces it to.
QImage readImage(QImageReader& reader, ImagePickerController::PhotoUse use)
{
    reader.setAutoTransform(true);
    // The reader scales in the stored orientation, before turning the image upright; the
    // reduction depends only on the longer side, so it is the same either way.
    const QSize stored = reader.size();
    const std::optional<QSize> reduced = use == ImagePickerController::PhotoUse::upload && stored.isValid()
        ? uploadPixelSize(QSizeF(stored))
        : std::nullopt;
    if (reduced)
        reader.setScaledSize(*reduced);
    QImage image = reader.read();
    // Taken from the longer side, the one whose rounding moves the ratio least, so that the
    // size in points comes back to the stored size.
    if (reduced && !image.isNull())
        image.setDevicePixelRatio(
            double(std::max(reduced->width(), reduced->height())) / std::max(stored.width(), stored.height()));
    return image;
}

QImage readImageFile(const QString& path, ImagePickerController::PhotoUse use)
{
    QImageReader reader(path);
    return readImage(reader, use);
}

QImage readImageBytes(const QByteArray& bytes, ImagePickerController::PhotoUse use)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readImage(reader, use);
}

// The stored picture's size in pixels, turned upright.
QSize uprightSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
}

// A file larger than this is read from its path and not kept: a camera's photo is a fraction of it.
constexpr qint64 kLargestKeptFile = 64 * 1024 * 1024;

// A picked file's photo, and the file's bytes it was decoded from where they are worth keeping.
struct PickedFile {
    QImage image;
    std::optional<EncodedImage> file;
};

PickedFile readPickedFile(const QString& path, ImagePickerController::PhotoUse use)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestKeptFile)
        return { readImageFile(path, use), std::nullopt };
    QByteArray bytes = file.readAll();
    QImage image = readImageBytes(bytes, use);
    if (image.isNull())
        return {};
    const QSize size = uprightSize(bytes);
    return { std::move(image), EncodedImage { std::move(bytes), size } };
}

} // namespace

QCoro::Task<QImage> loadImageFile(QString path, ImagePickerController::PhotoUse use)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<QImage> reading = runPhotoWork(readImageFile, path, use);
    QImage image = co_await reading;
    co_return image;
}

QCoro::Task<QImage> decodePickedFile(EncodedImage file, ImagePickerController::PhotoUse use)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<QImage> reading = runPhotoWork(readImageBytes, std::move(file.bytes), use);
    QImage image = co_await reading;
    co_return image;
}

ImagePickerController::ImagePickerController(QObject* parent)
    : PlatformViewController(parent)
{
}

ImagePickerController::SourceType ImagePickerController::sourceType() const
{
    return m_sourceType;
}

void ImagePickerController::setSourceType(SourceType sourceType)
{
    m_sourceType = sourceType;
}

bool ImagePickerController::allowsEditing() const
{
    return m_allowsEditing;
}

void ImagePickerController::setAllowsEditing(bool allowsEditing)
{
    m_allowsEditing = allowsEditing;
}

QObject* ImagePickerController::delegate() const
{
    return m_delegate;
}

void ImagePickerController::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

ImagePickerController::PhotoUse ImagePickerController::photoUse() const
{
    return m_photoUse;
}

void ImagePickerController::setPhotoUse(PhotoUse use)
{
    m_photoUse = use;
}

void ImagePickerController::present(
    SourceType source, QObject* delegate, PlatformViewController& presenter, PhotoUse use)
{
    auto* controller = new ImagePickerController;
    controller->setDelegate(delegate);
    controller->setPhotoUse(use);
    controller->setAllowsEditing(false);
    controller->setSourceType(source);
    presenter.present(controller, true);
}

bool ImagePickerController::isCameraAvailable()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

ImagePickerControllerDelegate* ImagePickerController::target() const
{
    return qobject_cast<ImagePickerControllerDelegate*>(m_delegate.data());
}

QQuickItem* ImagePickerController::loadView()
{
    QVariantMap properties { { QStringLiteral("picker"), QVariant::fromValue<QObject*>(this) } };
    if (m_sourceType == SourceType::photoLibrary) {
        properties.insert(QStringLiteral("startFolder"), photoLibraryFolder());
        return createQmlItem(platformQmlUrl(QStringLiteral("ImageLibraryPicker.qml")), properties);
    }
    const QString file
        = isCameraAvailable() ? QStringLiteral("CameraCapture.qml") : QStringLiteral("NoCameraMessage.qml");
    return createQmlItem(platformQmlUrl(file), properties);
}

void ImagePickerController::viewDidAppear(bool animated)
{
    PlatformViewController::viewDidAppear(animated);
    if (m_sourceType == SourceType::photoLibrary && !m_finished)
        openFileDialog(view(), "open");
}

void ImagePickerController::viewWillDisappear(bool animated)
{
    PlatformViewController::viewWillDisappear(animated);
    if (m_sourceType == SourceType::photoLibrary)
        QMetaObject::invokeMethod(view(), "close");
}

void ImagePickerController::pickFile(const QUrl& file)
{
    if (m_finished)
        return;
    QPointer<ImagePickerController> self(this);
    runDetached([](QPointer<ImagePickerController> self, QString path, PhotoUse use) -> QCoro::Task<> {
        QFuture<PickedFile> loading = runPhotoWork(readPickedFile, path, use);
        PickedFile picked = co_await loading;
        if (!self)
            co_return;
        if (picked.image.isNull()) {
            UserNotice::shared()->show(chosenFileNotImageText);
            self->cancel();
        } else {
            self->finish({ std::nullopt, std::move(picked.image), std::move(picked.file) });
        }
    }(self, localFilePath(file), m_photoUse));
}

void ImagePickerController::pickImage(const QImage& image)
{
    finish({ std::nullopt, image });
}

void ImagePickerController::finish(const PickedMediaInfo& info)
{
    if (m_finished)
        return;
    m_finished = true;
    if (auto* receiver = target())
        receiver->imagePickerControllerDidFinishPickingMedia(this, info);
}

void ImagePickerController::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    if (auto* receiver = target())
        receiver->imagePickerControllerDidCancel(this);
}
