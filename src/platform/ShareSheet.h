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
public:
    enum class Activity { none, copy, saveToFile, openWithDefault };
    // Told what was chosen, and whether it went through.
    using CompletionHandler = std::function<void(Activity activity, bool completed)>;

    // Items are QImage or QUrl values; the first one is shared.
    explicit ShareSheetController(QVariantList activityItems, QObject* parent = nullptr);

    bool sharesImage() const;
    void setCompletionHandler(CompletionHandler handler);

    Q_INVOKABLE void copy();
    // Asks where to save the image; saveTo follows when the user chooses a file.
    Q_INVOKABLE void chooseFileToSave();
    Q_INVOKABLE void saveTo(const QUrl& file);
    Q_INVOKABLE void openWithDefault();
    Q_INVOKABLE void cancel();

protected:
    QQuickItem* loadView() override;

private:
    void finish(Activity activity, bool completed);

    QVariant m_item;
    CompletionHandler m_completion;
    bool m_finished = false;
};
