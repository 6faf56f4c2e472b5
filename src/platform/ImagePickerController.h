#pragma once

#include "models/EncodedImage.h"
#include "platform/PlatformViewController.h"

#include <QImage>
#include <QUrl>

#include <QCoroTask>

#include <optional>

class ImagePickerController;

// What the picker hands back.
struct PickedMediaInfo {
    std::optional<QImage> editedImage;
    std::optional<QImage> originalImage;
    // The bytes of the file the photo was read from, when it came from one: a compact copy that
    // decodes to the same photo again (decodePickedFile()).
    std::optional<EncodedImage> imageFile = std::nullopt;
};

class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMedia(ImagePickerController* picker, const PickedMediaInfo& info)
        = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController* picker) = 0;
};
Q_DECLARE_INTERFACE(ImagePickerControllerDelegate, "Quendra.ImagePickerControllerDelegate")

// The system image picker, shown full-screen: the photo library is a file dialog for images;
// the camera is a live capture when the machine has a camera, else a message that there is
// none, which closes as a cancel. The delegate is held weakly.
class ImagePickerController : public PlatformViewController
{
    Q_OBJECT
public:
    enum class SourceType { photoLibrary, camera };
    // What the delegate keeps of the photo: the photo itself, or only its downscaledForUpload().
    enum class PhotoUse { asPicked, upload };

    explicit ImagePickerController(QObject* parent = nullptr);

    SourceType sourceType() const;
    void setSourceType(SourceType sourceType);
    bool allowsEditing() const;
    void setAllowsEditing(bool allowsEditing);
    QObject* delegate() const;
    void setDelegate(QObject* delegate);
    PhotoUse photoUse() const;
    void setPhotoUse(PhotoUse use);

    static bool isCameraAvailable();
    // Presents a picker for unedited photos from `source` over `presenter`, animated.
    static void present(
        SourceType source, QObject* delegate, PlatformViewController& presenter, PhotoUse use = PhotoUse::asPicked);

    // Called by the picker's views.
    Q_INVOKABLE void pickFile(const QUrl& file);
    Q_INVOKABLE void pickImage(const QImage& image);
    Q_INVOKABLE void cancel();

protected:
    QQuickItem* loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    ImagePickerControllerDelegate* target() const;
    void finish(const PickedMediaInfo& info);

    SourceType m_sourceType = SourceType::photoLibrary;
    bool m_allowsEditing = false;
    PhotoUse m_photoUse = PhotoUse::asPicked;
    bool m_finished = false;
    QPointer<QObject> m_delegate;
};

// Reads an image file (upright) off the main thread; null when it is not a readable image. For
// an upload the file is decoded straight at the size downscaledForUpload() reduces it to, where
// its format can (a camera's JPEG then never takes its full size in memory): the image keeps the
// photo's size in points with fewer pixels, so downscaledForUpload() of it has the same size.
QCoro::Task<QImage> loadImageFile(
    QString path, ImagePickerController::PhotoUse use = ImagePickerController::PhotoUse::asPicked);

// The photo in a picked file's bytes (PickedMediaInfo::imageFile), decoded off the main thread as
// loadImageFile() decodes the file for `use`: the same pixels.
QCoro::Task<QImage> decodePickedFile(EncodedImage file, ImagePickerController::PhotoUse use);
