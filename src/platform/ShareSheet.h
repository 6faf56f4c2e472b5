#pragma once

#include "platform/PlatformViewController.h"

#include <QImage>
#include <QUrl>
#include <QVariant>

#include <functional>

// The share sheet for one image or link: copy it to the clipboard, save it to a file, open it
// with the desktop's default program, or cancel. It dismisses itself after any choice.
class ShareSheetController : public PlatformViewController
{
    Q_OBJECT
    Q_PROPERTY(bool sharesImage READ sharesImage CONSTANT)
    Q_PROPERTY(QString nameToReplace READ nameToReplace NOTIFY nameToReplaceChanged)
public:
    enum class Activity { none, copy, saveToFile, openWithDefault };
    // Told what was chosen, whether it went through, and the file saved to when saving.
    using CompletionHandler = std::function<void(Activity activity, bool completed, const QString& savedFile)>;

    // Items are QImage or QUrl values; the first one is shared.
    explicit ShareSheetController(QVariantList activityItems, QObject* parent = nullptr);

    bool sharesImage() const;
    // The name of the existing file a save would replace while the user is asked; else empty.
    QString nameToReplace() const;
    void setCompletionHandler(CompletionHandler handler);

    Q_INVOKABLE void copy();
    // Asks where to save the image, starting with a new name; saveTo follows when the user
    // chooses a file.
    Q_INVOKABLE void chooseFileToSave();
    // Writes the image to the file, after asking when the name is taken.
    Q_INVOKABLE void saveTo(const QUrl& file);
    Q_INVOKABLE void replaceExistingFile();
    // Keeps the existing file and asks again, starting with the name that was taken.
    Q_INVOKABLE void keepExistingFile();
    Q_INVOKABLE void openWithDefault();
    Q_INVOKABLE void cancel();

signals:
    void nameToReplaceChanged();

protected:
    QQuickItem* loadView() override;

private:
    void askForFile(const QString& startName);
    void setFileToReplace(const QString& path);
    void writeTo(const QString& path);
    void finish(Activity activity, bool completed, const QString& savedFile = {});

    QVariant m_item;
    CompletionHandler m_completion;
    QString m_fileToReplace;
    bool m_finished = false;
};
