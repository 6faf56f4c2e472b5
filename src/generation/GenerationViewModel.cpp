#include "generation/GenerationViewModel.h"

#include "generation/GenerationPipeline.h"
#include "generation/UploadConsent.h"
#include "platform/DetachedTask.h"
#include "ui/RootViewModel.h"

GenerationViewModel::GenerationViewModel(RootViewModel* rootViewModel, QObject* parent)
    : QObject(parent)
    , m_rootViewModel(rootViewModel)
    , m_isUserConfirmUploading(UploadConsent::isStored())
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
    UploadConsent::store();
    runDetached(submitGeneration());
}

void GenerationViewModel::setButtonEnabled(bool enabled)
{
    if (enabled == m_isButtonEnabled)
        return;
    m_isButtonEnabled = enabled;
    emit isButtonEnabledChanged();
}

QCoro::Task<> GenerationViewModel::submitGeneration()
{
    if (!UploadConsent::isUploadAllowed(m_isUserConfirmUploading)) {
        requestConsent();
        co_return;
    }
    auto request = generationRequest();
    if (!request)
        co_return;
    QPointer<GenerationViewModel> self(this);
    QCoro::Task<GenerationOutcome> running = generateResult({
        .request = std::move(request),
        .history = HistoryRecord::afterPreview,
        .previewFrom = previewFrom(),
        .previewOriginal = std::nullopt,
        .previewMadeBy = std::optional<Style>(),
        .failureToastSeconds = errorPopupDuration,
        .haptic = true,
        .setLoading =
            [self](bool loading) {
                if (self)
                    self->setLoading(loading);
            },
    });
    co_await running;
}
