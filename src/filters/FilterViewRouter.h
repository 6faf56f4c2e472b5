#pragma once

#include "ImagePickerDelegate.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Router of the filter screen: knows the controller hosting the screen (weakly) and shows
// the image picker over it through the picking function it is given.
class FilterViewRouter
{
public:
    using ImagePicking = std::function<void(QObject* root, ImagePickerDelegate& delegate)>;

    explicit FilterViewRouter(QObject* root, ImagePicking pickImage = {});

    QObject* root() const { return m_root.data(); }
    // Nothing happens once the hosting controller is gone or without a picking function.
    void pickImage(ImagePickerDelegate& delegate) const;

private:
    QPointer<QObject> m_root;
    ImagePicking m_pickImage;
};
