#pragma once

#include <QString>
#include <QUrl>

class QQuickItem;

// Told when a chosen file is not a picture the application can read.
inline const QString chosenFileNotImageText = QStringLiteral("The chosen file is not an image the app can read.");
// Told when some of the chosen files are not pictures and the others are kept.
inline const QString chosenFilesLeftOutText = QStringLiteral("Chosen files that are not images were left out.");

// The folder the photo library opens in: the user's pictures, or the home folder without one.
QUrl photoLibraryFolder();

// The local path of a file a dialog chose; empty for anything but a local file.
QString localFilePath(const QUrl& file);

// Calls the view's QML function `method`, which opens a file dialog, and fits the dialog to the
// window. Where the desktop offers no native dialog, Qt draws its own inside the window, laid
// out for a large one: in the phone-sized window it takes nearly the whole window, with its
// buttons on a row of their own so that the filter and the file columns stay readable. A save
// dialog starts with `fileName` in its name field, saves to whatever name the field holds, and
// Return there accepts.
void openFileDialog(QQuickItem* view, const char* method, const QString& fileName = {});
