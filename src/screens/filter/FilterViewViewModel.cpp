#include "FilterViewViewModel.h"

#include "models/ImageHelpers.h"

#include <QFile>
#include <QLoggingCategory>

namespace
{

Q_LOGGING_CATEGORY(lcFilters, "quendra.filters")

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
    setPreset(m_service.parsePreset(*data).first);
    if (!m_orgImage)
        return;
    m_filterImage = m_service.applyPreset(*m_preset, *m_orgImage);
    setImage(m_filterImage);
}

void FilterViewViewModel::imagePickerControllerDidFinishPickingMedia(
    ImagePickerController* picker, const PickedMediaInfo& info)
{
    // A copy (pixels are shared): dismissing may release the picker and what it handed over.
    const std::optional<QImage> picked = info.editedImage ? info.editedImage : info.originalImage;
    picker->dismiss(true);
    // A result without any photo leaves the model as it was.
    if (!picked)
        return;
    setImage(*picked);
    m_orgImage = downscaledForUpload(*picked);
    m_filterImage = m_preset ? m_service.applyPreset(*m_preset, *picked) : std::nullopt;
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
