#pragma once

#include "ImagePickerRouter.h"
#include "models/GeneratorPayload.h"
#include "models/StyleOptions.h"
#include "platform/ImagePickerController.h"
#include "services/AnalyticsService.h"
#include "ui/ChoiceListModel.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

// The last step of a style flow: one photo, optionally another style of the same section, the
// upload consent, and the style generation behind the processing overlay. The result goes
// into the history and on to the preview.
class ImagePickerViewModel : public QObject, public ImagePickerControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(ImagePickerControllerDelegate)
    QML_ELEMENT
    QML_UNCREATABLE("Made by pushImagePicker")
    // A null image while no photo is chosen.
    Q_PROPERTY(QImage image READ imageOrNull NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY isGeneratingChanged)
    Q_PROPERTY(QString activityTitle READ activityTitleMessage NOTIFY activityTitleChanged)
    Q_PROPERTY(bool isConfiramtionPresented READ isConfiramtionPresented WRITE setConfiramtionPresented NOTIFY
            isConfiramtionPresentedChanged)
    Q_PROPERTY(bool allowsStyleChange READ allowsStyleChange CONSTANT)
    // Each style of the payload's section keyed by its id, with its title and image.
    Q_PROPERTY(ChoiceListModel* sectionStyles READ sectionStyles CONSTANT)
    // The cell equal to `style`, -1 when none is.
    Q_PROPERTY(int selectedStyleIndex READ selectedStyleIndex NOTIFY styleChanged)
    // The cell of the payload's style when the screen opened, -1 when none has its id.
    Q_PROPERTY(int initialStyleIndex READ initialStyleIndex CONSTANT)

public:
    explicit ImagePickerViewModel(std::shared_ptr<GeneratorPayload> payload, QObject* parent = nullptr);
    ~ImagePickerViewModel() override;

    static constexpr int activityTitleIntervalMs = 10000;
    static const QString generationCountKey;

    const std::optional<QImage>& image() const { return m_image; }
    QImage imageOrNull() const { return m_image.value_or(QImage()); }
    bool hasImage() const { return m_image.has_value(); }
    bool isGenerating() const { return m_isGenerating; }
    AcitvityText activityTitle() const { return m_activityTitle; }
    QString activityTitleMessage() const { return message(m_activityTitle); }
    const Style& style() const { return m_style; }
    bool isUserConfirmUploading() const { return m_isUserConfirmUploading; }
    bool isConfiramtionPresented() const { return m_isConfiramtionPresented; }
    void setConfiramtionPresented(bool presented);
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
    Q_INVOKABLE void confirmUpload();
    Q_INVOKABLE void takePhoto();
    Q_INVOKABLE void chooseFromGallery();
    Q_INVOKABLE void removeImage();
    Q_INVOKABLE void back();

    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController* picker, const PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

signals:
    void imageChanged();
    void isGeneratingChanged();
    void activityTitleChanged();
    void isConfiramtionPresentedChanged();
    void styleChanged();

private:
    void setImage(std::optional<QImage> image);
    void setActivityTitle(AcitvityText title);
    void setGenerating(bool generating);
    void presentPicker(ImagePickerController::SourceType source);
    QCoro::Task<> usePickedPhoto(QImage photo);
    QCoro::Task<> runGeneration(QImage photo);

    std::optional<QImage> m_image;
    bool m_isGenerating = false;
    AcitvityText m_activityTitle = AcitvityText::text1;
    Style m_style;
    bool m_isUserConfirmUploading = false;
    bool m_isConfiramtionPresented = false;
    std::shared_ptr<GeneratorPayload> m_payload;
    ChoiceListModel* m_sectionStyles;
    std::unique_ptr<ImagePickerRouter> m_router;
    QTimer m_activityTimer;
};
