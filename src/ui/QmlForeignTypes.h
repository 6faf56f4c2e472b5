#pragma once

#include "models/EncodedImage.h"

#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Makes QImage known to the QML tooling, so properties of that type (the view models' pictures,
// ImagePicture's input) can be checked and passed on; QML code never constructs one.
struct QImageForeign {
    Q_GADGET
    QML_FOREIGN(QImage)
    QML_ANONYMOUS
};

// The same for the encoded pictures the remote image view hands to ImagePicture.
struct EncodedImageForeign {
    Q_GADGET
    QML_FOREIGN(EncodedImage)
    QML_ANONYMOUS
};
