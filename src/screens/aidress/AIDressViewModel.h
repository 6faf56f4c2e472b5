#pragma once

#include "AIDressRouter.h"
#include "generation/GenerationViewModel.h"
#include "platform/ImagePickerController.h"

#include <QImage>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The "Outfit" page: a photo of the person (left slot) and one of the garment (right slot),
// each from the photo library or the clipboard, and one try-on request with the person's
// photo first. "Generate" is enabled exactly while both slots hold a photo.
class AIDressViewModel : public GenerationViewModel, public ImagePickerControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(ImagePickerControllerDelegate)
    QML_ELEMENT
    QML_UNCREATABLE("Made by start-up")
    Q_PROPERTY(QImage personalImage READ personalPicture NOTIFY personalImageChanged)
    Q_PROPERTY(bool hasPersonalImage READ hasPersonalImage NOTIFY personalImageChanged)
    Q_PROPERTY(QImage clothesImage READ clothesPicture NOTIFY clothesImageChanged)
    Q_PROPERTY(bool hasClothesImage READ hasClothesImage NOTIFY clothesImageChanged)

public:
    explicit AIDressViewModel(GenerationSession* session, QObject* parent = nullptr);
    ~AIDressViewModel() override;

    const std::optional<QImage>& personalImage() const { return m_personalImage; }
    const std::optional<QImage>& clothesImage() const { return m_clothesImage; }
    QImage personalPicture() const { return m_personalImage.value_or(QImage()); }
    QImage clothesPicture() const { return m_clothesImage.value_or(QImage()); }
    bool hasPersonalImage() const { return m_personalImage.has_value(); }
    bool hasClothesImage() const { return m_clothesImage.has_value(); }

    bool updateButtonState();

    // A slot's button: the photo library fills the person's slot or the garment's.
    Q_INVOKABLE void selectImage(bool personal);
    // A slot's paste button: the clipboard's image, unchanged, when it holds one.
    Q_INVOKABLE void pasteImage(bool personal);
    Q_INVOKABLE void submitTryOn();

    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController* picker, const PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

    bool isPersonalImageSelection = false;
    std::unique_ptr<AIDressRouter> router;

signals:
    void personalImageChanged();
    void clothesImageChanged();

protected:
    void startGeneration(GenerationSession& session) override;

private:
    void setImage(bool personal, const QImage& image);

    std::optional<QImage> m_personalImage;
    std::optional<QImage> m_clothesImage;
};
