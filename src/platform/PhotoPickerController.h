#pragma once

#include "platform/PlatformViewController.h"

#include <QList>
#include <QUrl>

class PhotoPickerController;

// One chosen photo; its image is read with loadImageFile.
struct PhotoPickerResult {
    QUrl file;
};

class PhotoPickerControllerDelegate
{
public:
    virtual ~PhotoPickerControllerDelegate() = default;
    // Empty when the user cancelled.
    virtual void pickerDidFinishPicking(PhotoPickerController* picker, const QList<PhotoPickerResult>& results) = 0;
};
Q_DECLARE_INTERFACE(PhotoPickerControllerDelegate, "Quendra.PhotoPickerControllerDelegate")

// The multi-photo picker: a file dialog for several photos, up to a selection limit, with
// images only when the filter asks for it. The delegate is held weakly.
class PhotoPickerController : public PlatformViewController
{
    Q_OBJECT
public:
    struct Configuration {
        int selectionLimit = 1; // 0 means no limit
        bool imagesOnly = true;
    };

    explicit PhotoPickerController(Configuration configuration, QObject* parent = nullptr);

    Configuration configuration() const;
    QObject* delegate() const;
    void setDelegate(QObject* delegate);

    // Called by the picker's view.
    Q_INVOKABLE void pickFiles(const QList<QUrl>& files);
    Q_INVOKABLE void pickFile(const QUrl& file);
    Q_INVOKABLE void cancel();

protected:
    QQuickItem* loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void finish(const QList<PhotoPickerResult>& results);

    Configuration m_configuration;
    QPointer<QObject> m_delegate;
    bool m_finished = false;
};
