#pragma once

#include "AICreateRouter.h"
#include "ThumbnailListModel.h"
#include "generation/GenerationViewModel.h"
#include "platform/ImagePickerController.h"
#include "platform/PhotoPickerController.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The "Create" page: photos gathered from the photo picker and the clipboard, a free-text
// prompt, and one creation request from all of them. "Generate" is enabled exactly while
// there is at least one photo and the prompt is not empty.
class AICreateViewModel : public GenerationViewModel,
                          public PhotoPickerControllerDelegate,
                          public ImagePickerControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(PhotoPickerControllerDelegate ImagePickerControllerDelegate)
    QML_ELEMENT
    QML_UNCREATABLE("Made by start-up")
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(int imageCount READ imageCount NOTIFY imagesChanged)
    Q_PROPERTY(ThumbnailListModel* thumbnails READ thumbnails CONSTANT)

public:
    explicit AICreateViewModel(GenerationSession* session, QObject* parent = nullptr);
    ~AICreateViewModel() override;

    const QList<QImage>& images() const { return m_thumbnails->images(); }
    int imageCount() const { return static_cast<int>(images().size()); }
    // The first five photos: the ones the page shows.
    ThumbnailListModel* thumbnails() const { return m_thumbnails; }
    QString prompt() const { return m_prompt; }
    void setPrompt(const QString& prompt);

    bool updateButtonState();

    // Opens the photo picker.
    Q_INVOKABLE void selectImage();
    Q_INVOKABLE void pasteImage();
    Q_INVOKABLE void removeImage(int index);
    Q_INVOKABLE void submitPromptEdit();

    void pickerDidFinishPicking(PhotoPickerController* picker, const QList<PhotoPickerResult>& results) override;
    // The single-photo picker's answer: nothing shows that picker for this page today, but a
    // photo it hands over is added like any other, downscaled for upload.
    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController* picker, const PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

    std::unique_ptr<AICreateRouter> router;

    static constexpr int shownThumbnails = 5;
    static constexpr int promptLimit = 1000;

signals:
    void promptChanged();
    void imagesChanged();

protected:
    void startGeneration(GenerationSession& session) override;

private:
    void appendImage(const QImage& image);

    ThumbnailListModel* m_thumbnails;
    QString m_prompt;
};
