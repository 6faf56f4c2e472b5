#pragma once

#include "ImagePickerRouter.h"
#include "models/EncodedImage.h"
#include "models/GeneratorPayload.h"
#include "models/StyleOptions.h"
#include "platform/ImagePickerController.h"
#include "services/AnalyticsService.h"
#include "ui/ChoiceListModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

class GenerationSession;

// The last step of a style flow: one photo, optionally another style of the same section, the
// upload consent, and the style generation through the session. The result goes into the
// history and on to the preview.
class ImagePickerViewModel : public QObject, public ImagePickerControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(ImagePickerControllerDelegate)
    QML_ELEMENT
    QML_UNCREATABLE("Made by pushImagePicker")
    // A null image while no photo is chosen, or while the photo is kept as its file (photoFile).
    Q_PROPERTY(QImage image READ imageOrNull NOTIFY imageChanged)
    // The bytes of the file the chosen photo came from; null when it came from none.
    Q_PROPERTY(EncodedImage photoFile READ photoFile NOTIFY imageChanged)
    Q_PROPERTY(bool keepsPhotoFile READ keepsPhotoFile NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(bool allowsStyleChange READ allowsStyleChange CONSTANT)
    // Each style of the payload's section keyed by its id, with its title and image.
    Q_PROPERTY(ChoiceListModel* sectionStyles READ sectionStyles CONSTANT)
    // The cell equal to `style`, -1 when none is.
    Q_PROPERTY(int selectedStyleIndex READ selectedStyleIndex NOTIFY styleChanged)
    // The cell of the payload's style when the screen opened, -1 when none has its id.
    Q_PROPERTY(int initialStyleIndex READ initialStyleIndex CONSTANT)

public:
    ImagePickerViewModel(std::shared_ptr<GeneratorPayload> payload, GenerationSession* session,
        ImagePickerServices services, QObject* parent = nullptr);
    ~ImagePickerViewModel() override;

    // The decoded photo the next generation sends, absent once a photo from a file was sent:
    // that one is decoded from its file again for the next.
    const std::optional<QImage>& image() const { return m_image; }
    QImage imageOrNull() const { return keepsPhotoFile() ? QImage() : m_image.value_or(QImage()); }
    const EncodedImage& photoFile() const { return m_photoFile; }
    bool keepsPhotoFile() const { return !m_photoFile.isNull(); }
    bool hasImage() const { return m_image.has_value() || keepsPhotoFile(); }
    const Style& style() const { return m_style; }
    const std::shared_ptr<GeneratorPayload>& payload() const { return m_payload; }
    bool allowsStyleChange() const;
    ChoiceListModel* sectionStyles() const { return m_sectionStyles; }
    int selectedStyleIndex() const;
    int initialStyleIndex() const;

    ImagePickerRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<ImagePickerRouter> router);

    void selectStyle(const Style& style);
    Q_INVOKABLE void selectStyleAt(int index);
    Q_INVOKABLE void generate();
    Q_INVOKABLE void takePhoto();
    Q_INVOKABLE void chooseFromGallery();
    Q_INVOKABLE void removeImage();
    Q_INVOKABLE void back();

    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController* picker, const PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

signals:
    void imageChanged();
    void styleChanged();

private:
    void setPhoto(std::optional<QImage> image, EncodedImage file);
    void presentPicker(ImagePickerController::SourceType source);
    QCoro::Task<> usePickedPhoto(QImage photo, EncodedImage file);
    QCoro::Task<> generateWithPhoto();

    std::optional<QImage> m_image;
    EncodedImage m_photoFile;
    Style m_style;
    std::shared_ptr<GeneratorPayload> m_payload;
    ChoiceListModel* m_sectionStyles;
    std::unique_ptr<ImagePickerRouter> m_router;
    QPointer<GenerationSession> m_session;
    ImagePickerServices m_services;
};
