#pragma once

#include "generation/GenerationPipeline.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class RootViewModel;

// What the pages that upload photos for one generation share: the upload consent and its
// alert, the loading flags (the page's and the main frame's), the "Generate" button state and
// the run (a medium haptic; the result opens, then goes into the history; a failure is a
// toast).
class GenerationViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isButtonEnabled READ isButtonEnabled NOTIFY isButtonEnabledChanged)
    Q_PROPERTY(bool isUserConfirmUploading READ isUserConfirmUploading NOTIFY isUserConfirmUploadingChanged)
    Q_PROPERTY(bool isConfiramtionPresented READ isConfiramtionPresented WRITE setConfiramtionPresented NOTIFY
            isConfiramtionPresentedChanged)

public:
    // `rootViewModel` is the main frame's, whose processing screen follows the loading flag.
    explicit GenerationViewModel(RootViewModel* rootViewModel, QObject* parent = nullptr);
    ~GenerationViewModel() override;

    bool isLoading() const { return m_isLoading; }
    bool isButtonEnabled() const { return m_isButtonEnabled; }
    bool isUserConfirmUploading() const { return m_isUserConfirmUploading; }
    bool isConfiramtionPresented() const { return m_isConfiramtionPresented; }
    void setConfiramtionPresented(bool presented);

    // Sets the main frame's flag, then the page's own.
    void setLoading(bool loading);
    void requestConsent();
    // The consent alert's "Allow": remembers the consent for good and generates again.
    Q_INVOKABLE void confirmUpload();

    static constexpr double errorPopupDuration = 3;

signals:
    void isLoadingChanged();
    void isButtonEnabledChanged();
    void isUserConfirmUploadingChanged();
    void isConfiramtionPresentedChanged();

protected:
    void setButtonEnabled(bool enabled);
    // The "Generate" action: without the needed consent it only asks for it; otherwise the
    // page's request runs, with the loading flags set from its start to its end. A start
    // while a generation runs is ignored.
    QCoro::Task<> submitGeneration();
    // The page's request; empty when there is nothing to send.
    virtual GenerationRequest generationRequest() const = 0;
    // Where the result's preview opens.
    virtual PlatformViewController* previewFrom() const = 0;

private:
    QPointer<RootViewModel> m_rootViewModel;
    bool m_isLoading = false;
    bool m_isButtonEnabled = false;
    bool m_isUserConfirmUploading = false;
    bool m_isConfiramtionPresented = false;
};
