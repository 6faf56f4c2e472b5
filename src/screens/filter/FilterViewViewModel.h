#pragma once

#include "filters/ImageEditorService.h"
#include "platform/ImagePickerController.h"

#include <QCoroTask>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Model of the filter screen: a preset from the application's resources applied to a picked
// photo. Renderings run on a worker thread; when changes come faster than they finish, only
// the latest change's rendering is kept.
class FilterViewViewModel : public QObject, public ImagePickerControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(ImagePickerControllerDelegate)
    // A null image when absent.
    Q_PROPERTY(QImage image READ imageOrNull NOTIFY imageChanged)
    Q_PROPERTY(bool hasPreset READ hasPreset NOTIFY presetChanged)

public:
    // Preset n is read from "<presetFolder>/Pr<n>.xmp"; the application's own presets live in
    // the resources.
    explicit FilterViewViewModel(QString presetFolder = QStringLiteral(":/presets"), QObject* parent = nullptr);

    const std::optional<QImage>& image() const { return m_image; }
    QImage imageOrNull() const { return m_image.value_or(QImage()); }
    const std::optional<ImageEditorService::XMPPreset>& preset() const { return m_preset; }
    bool hasPreset() const { return m_preset.has_value(); }
    // Absent while the picked photo is being downscaled.
    std::optional<QImage> orgImage() const;
    // Absent until the rendering for the latest change has finished.
    const std::optional<QImage>& filterImage() const { return m_filterImage; }
    const ImageEditorService& service() const { return *m_service; }

    // A missing or unreadable file is logged and leaves the model as it was. With a photo
    // picked, `image` and `filterImage` follow once the downscaled photo is rendered.
    void loadPreset(int number);

    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController* picker, const PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

signals:
    void imageChanged();
    void presetChanged();
    // A rendering for the latest change has finished (or there is none to wait for).
    void filterImageChanged();

private:
    enum class Show { renderingOnly, renderingAsImage };

    static std::shared_ptr<const ImageEditorService> makeService();
    void setImage(std::optional<QImage> image);
    void setPreset(ImageEditorService::XMPPreset preset);
    QCoro::Task<> render(ImageEditorService::XMPPreset preset, QFuture<QImage> photo, Show show);
    void setFilterImage(std::optional<QImage> rendering);

    const QString m_presetFolder;
    std::optional<QImage> m_image;
    std::optional<ImageEditorService::XMPPreset> m_preset;
    // The picked photo downscaled on a worker; not valid before a pick.
    QFuture<QImage> m_orgImage;
    std::optional<QImage> m_filterImage;
    // Shared with the worker, which may finish after the model is gone.
    const std::shared_ptr<const ImageEditorService> m_service = makeService();
    // Counts the changes that ask for a rendering; a rendering for an older one is dropped.
    quint64 m_latestChange = 0;
};
