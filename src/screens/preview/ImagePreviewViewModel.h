#pragma once

#include "ImagePreviewRouter.h"
#include "models/Catalogue.h"
#include "platform/ShareSheet.h"
#include "services/AnalyticsService.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

// The finished result: blending the source photo into the result of the tool that allows it,
// the watermark choice, share and save. The composite of a blended result is drawn on a pool
// thread; share and save wait for it and are refused while it is being drawn.
class ImagePreviewViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the result routing")
    Q_PROPERTY(QImage image READ image CONSTANT)
    // A null image when there is no source photo.
    Q_PROPERTY(QImage originalImage READ originalImageOrNull CONSTANT)
    Q_PROPERTY(bool watermark READ watermark WRITE setWatermark NOTIFY watermarkChanged)
    Q_PROPERTY(bool blending READ blending WRITE setBlending NOTIFY blendingChanged)
    Q_PROPERTY(bool allowBlending READ allowBlending CONSTANT)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(ContentMode contentMode READ contentMode NOTIFY contentModeChanged)
    // 0 while the result fills its area, 1 once it fits; springs between the two.
    Q_PROPERTY(double fitProgress READ fitProgress NOTIFY fitProgressChanged)
    Q_PROPERTY(bool showsWatermarkBox READ showsWatermarkBox CONSTANT)
    Q_PROPERTY(bool isRendering READ isRendering NOTIFY isRenderingChanged)

public:
    enum class ContentMode { fit, fill };
    Q_ENUM(ContentMode)

    ImagePreviewViewModel(QImage image, std::optional<QImage> original, std::optional<Style> style,
        ImagePreviewServices services, QObject* parent = nullptr);
    ImagePreviewViewModel(QImage image, std::optional<QImage> original, AITool tool, ImagePreviewServices services,
        QObject* parent = nullptr);
    ~ImagePreviewViewModel() override;

    static constexpr int afterOpenDelayMs = 300;

    const QImage& image() const { return m_image; }
    const std::optional<QImage>& originalimage() const { return m_originalimage; }
    QImage originalImageOrNull() const { return m_originalimage.value_or(QImage()); }
    const std::optional<Style>& style() const { return m_style; }
    const std::optional<AITool>& tool() const { return m_tool; }
    bool watermark() const { return m_watermark; }
    void setWatermark(bool watermark);
    bool blending() const { return m_blending; }
    void setBlending(bool blending);
    bool allowBlending() const { return m_allowBlending; }
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    ContentMode contentMode() const { return m_contentMode; }
    double fitProgress() const { return m_fitProgress; }
    bool showsWatermarkBox() const { return m_showsWatermarkBox; }
    bool isRendering() const { return m_isRendering; }

    ImagePreviewRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<ImagePreviewRouter> router);

    void expandIfNeeded();
    Q_INVOKABLE void shareResult();
    Q_INVOKABLE void saveResult();
    Q_INVOKABLE void back();
    Q_INVOKABLE void done();
    // The photo album's answer: a toast either way. Needs no view model, so a save that ends
    // after the preview has closed is still reported.
    static void onSaveFinished(Haptics& haptics, ToastPresenter& toasts, std::optional<QString> error);
    // The share sheet's answer: a save to a file is told in a toast with the file's name.
    static void onShareFinished(
        ToastPresenter& toasts, ShareSheetController::Activity activity, bool completed, const QString& savedFile);
    void logPreviewAction(AnalyticsEvent event) const;

signals:
    void watermarkChanged();
    void blendingChanged();
    void opacityChanged();
    void contentModeChanged();
    void fitProgressChanged();
    void isRenderingChanged();

private:
    enum class Delivery { share, save };

    ImagePreviewViewModel(QImage image, std::optional<QImage> original, ImagePreviewServices services, QObject* parent);
    void opened();
    void afterOpen();
    void setContentMode(ContentMode mode);
    void setFitProgress(double progress);
    void setRendering(bool rendering);
    void deliver(AnalyticsEvent event, Delivery delivery);
    QCoro::Task<> deliverOutput(Delivery delivery);

    ImagePreviewServices m_services;
    QImage m_image;
    std::optional<QImage> m_originalimage;
    std::optional<Style> m_style;
    std::optional<AITool> m_tool;
    bool m_watermark = false;
    bool m_blending = false;
    bool m_allowBlending = false;
    double m_opacity = 0;
    ContentMode m_contentMode = ContentMode::fill;
    double m_fitProgress = 0;
    bool m_showsWatermarkBox = false;
    bool m_isRendering = false;
    std::unique_ptr<ImagePreviewRouter> m_router;
    QPointer<QVariantAnimation> m_fitAnimation;
};
