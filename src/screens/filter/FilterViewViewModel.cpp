#include "FilterViewViewModel.h"

#include "platform/DetachedTask.h"
#include "screens/filter/FilterScreenLogging.h"
#include "services/ImagePicker.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QtConcurrent>

namespace
{

bool sameImage(const std::optional<QImage>& a, const std::optional<QImage>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->cacheKey() == b->cacheKey();
}

std::optional<QByteArray> readPresetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcFilters).noquote() << "Cannot read preset file" << path << "-" << file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

// Whichever side lets go last, the service is deleted on the thread it belongs to.
std::shared_ptr<const ImageEditorService> FilterViewViewModel::makeService()
{
    return { new ImageEditorService,
        [](const ImageEditorService* service) { const_cast<ImageEditorService*>(service)->deleteLater(); } };
}

FilterViewViewModel::FilterViewViewModel(QString presetFolder, QObject* parent)
    : QObject(parent)
    , m_presetFolder(std::move(presetFolder))
{
    loadPreset(1);
}

void FilterViewViewModel::loadPreset(int number)
{
    const auto data = readPresetFile(QStringLiteral("%1/Pr%2.xmp").arg(m_presetFolder, QString::number(number)));
    if (!data)
        return;
    setPreset(m_service->parsePreset(*data).first);
    if (m_orgImage.isValid())
        runDetached(render(*m_preset, m_orgImage, Show::renderingAsImage));
}

std::optional<QImage> FilterViewViewModel::orgImage() const
{
    if (!m_orgImage.isValid() || !m_orgImage.isFinished())
        return std::nullopt;
    return m_orgImage.result();
}

void FilterViewViewModel::imagePickerControllerDidFinishPickingMedia(
    ImagePickerController* picker, const PickedMediaInfo& info)
{
    // A copy (pixels are shared): dismissing may release the picker and what it handed over.
    const std::optional<QImage> picked = pickedPhoto(info);
    picker->dismiss(true);
    // A result without any photo leaves the model as it was.
    if (!picked)
        return;
    setImage(*picked);
    m_orgImage = reducedPhoto(*picked);
    // The rendering of the photo before is no rendering of this one.
    m_filterImage.reset();
    if (m_preset) {
        runDetached(render(*m_preset, QtFuture::makeReadyFuture(*picked), Show::renderingOnly));
    } else {
        ++m_latestChange;
        setFilterImage(std::nullopt);
    }
}

QCoro::Task<> FilterViewViewModel::render(ImageEditorService::XMPPreset preset, QFuture<QImage> photo, Show show)
{
    const quint64 change = ++m_latestChange;
    QPointer<FilterViewViewModel> self(this);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice. The worker
    // waits for a downscale still running (or runs it itself when no thread has taken it yet).
    QFuture<std::optional<QImage>> rendering
        = QtConcurrent::run([service = m_service, preset = std::move(preset), photo = std::move(photo)] {
              return service->applyPreset(preset, photo.result());
          });
    std::optional<QImage> rendered = co_await rendering;
    if (!self || change != self->m_latestChange)
        co_return;
    if (show == Show::renderingAsImage)
        self->setImage(rendered);
    self->setFilterImage(std::move(rendered));
}

void FilterViewViewModel::setFilterImage(std::optional<QImage> rendering)
{
    m_filterImage = std::move(rendering);
    emit filterImageChanged();
}

void FilterViewViewModel::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    picker->dismiss(true);
}

void FilterViewViewModel::setImage(std::optional<QImage> image)
{
    if (sameImage(m_image, image))
        return;
    m_image = std::move(image);
    emit imageChanged();
}

void FilterViewViewModel::setPreset(ImageEditorService::XMPPreset preset)
{
    if (m_preset == preset)
        return;
    m_preset = std::move(preset);
    emit presetChanged();
}
