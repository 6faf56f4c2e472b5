#pragma once

#include <QImage>

#include <optional>

// What the system image picker hands its delegate when the user picks a photo.
struct PickedMediaInfo {
    std::optional<QImage> editedImage;
    std::optional<QImage> originalImage;
};

// The picker as its delegate sees it.
class ImagePickerPresentation
{
public:
    virtual ~ImagePickerPresentation() = default;
    virtual void dismiss(bool animated) = 0;
};

class ImagePickerDelegate
{
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMedia(
        ImagePickerPresentation& picker, const PickedMediaInfo& info)
        = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerPresentation& picker) = 0;
};
