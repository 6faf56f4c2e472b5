#pragma once

#include "filters/ImageEditorService.h"
#include "platform/ImagePickerController.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

// Model of the filter screen: a preset from the application's resources applied to a picked
// photo. Rendering runs synchronously on the caller's thread.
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
    const std::optional<QImage>& orgImage() const { return m_orgImage; }
    const std::optional<QImage>& filterImage() const { return m_filterImage; }
    const ImageEditorService& service() const { return m_service; }

    // A missing or unreadable file is logged and leaves the model as it was.
    void loadPreset(int number);

    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController* picker, const PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

signals:
    void imageChanged();
    void presetChanged();

private:
    void setImage(std::optional<QImage> image);
    void setPreset(ImageEditorService::XMPPreset preset);

    const QString m_presetFolder;
    std::optional<QImage> m_image;
    std::optional<ImageEditorService::XMPPreset> m_preset;
    std::optional<QImage> m_orgImage;
    std::optional<QImage> m_filterImage;
    const ImageEditorService m_service;
};
