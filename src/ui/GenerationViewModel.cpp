/*
 * Drives one generation request. submitGeneration ignores a call while loading, raises the
 * confirmation flag when consent is needed, and otherwise runs the generation with loading on.
 * confirmUpload stores the consent and submits again. finishGeneration shows and saves the image,
 * or shows an error popup.
 */
#include "GenerationViewModel.h"

#include "RootViewModel.h"
#include "models/AppError.h"
#include "services/ImageSaveService.h"
#include "services/PopupPresenter.h"
#include "services/RemoteService.h"
#include "services/Storage.h"

// Consent persists across launches; an unset stored value counts as not given.
GenerationViewModel::GenerationViewModel(RootViewModel* rootViewModel, QObject* parent)
    : QObject(parent)
    , m_rootViewModel(rootViewModel)
    , m_isUserConfirmUploading(Storage::shared().storedValue<bool>(StorageKey::isUserConfirmUploading).value_or(false))
{
}

GenerationViewModel::~GenerationViewModel() = default;

void GenerationViewModel::setConfiramtionPresented(bool presented)
{
    if (presented == m_isConfiramtionPresented)
        return;
    m_isConfiramtionPresented = presented;
    emit isConfiramtionPresentedChanged();
}

void GenerationViewModel::setLoading(bool loading)
{
    // The root is told on every call, even when this object's own flag is unchanged.
    if (m_rootViewModel)
        m_rootViewModel->setIsLoading(loading);
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void GenerationViewModel::requestConsent()
{
    setConfiramtionPresented(true);
}

void GenerationViewModel::confirmUpload()
{
    if (!m_isUserConfirmUploading) {
        m_isUserConfirmUploading = true;
        emit isUserConfirmUploadingChanged();
    }
    // Once the flag is true, needsConsent returns false, so the submission below goes ahead.
    Storage::shared().storeValue(true, StorageKey::isUserConfirmUploading);
    submitGeneration();
}

void GenerationViewModel::setButtonEnabled(bool enabled)
{
    if (enabled == m_isButtonEnabled)
        return;
    m_isButtonEnabled = enabled;
    emit isButtonEnabledChanged();
}

bool GenerationViewModel::needsConsent() const
{
    const auto config = RemoteService::shared().remoteAppConfig();
    // A remote config with numberOfImages exactly 5 skips consent; with no config, consent is
    // needed until it is given.
    const bool ratingBuild = config && config->numberOfImages == 5;
    return !ratingBuild && !m_isUserConfirmUploading;
}

QCoro::Task<> GenerationViewModel::submitGeneration()
{
    if (m_isLoading)
        co_return;
    if (needsConsent()) {
        requestConsent();
        co_return;
    }
    // The object may be gone when the generation ends, so only the guarded pointer is used after
    // the await.
    QPointer<GenerationViewModel> self(this);
    setLoading(true);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QCoro::Task<> running = runGeneration();
    co_await running;
    if (self)
        self->setLoading(false);
}

QCoro::Task<> GenerationViewModel::finishGeneration(QCoro::Task<QImage> generation)
{
    QPointer<GenerationViewModel> self(this);
    try {
        QImage image = co_await std::move(generation);
        if (self)
            self->showResult(image);
        // Saving to history happens even if the view model was destroyed in the meantime.
        ImageSaveService::saveToHistory(image);
    } catch (const std::exception& error) {
        showError(error);
    }
}

void GenerationViewModel::showError(const std::exception& error)
{
    PopupPresenter::show(localizedDescription(error), std::nullopt, errorPopupDuration);
}
