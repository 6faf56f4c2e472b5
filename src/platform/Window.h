#pragma once

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>

class PlatformViewController;
class QQuickItem;
class QQuickWindow;
class QVariantAnimation;

// The application's window around one QQuickWindow (the main interface). It shows what the
// main interface provides until a root view controller is installed, then the root's view.
class Window : public QObject
{
    Q_OBJECT
public:
    enum class Slide { forward, backward };

    explicit Window(QQuickWindow* window, QObject* parent = nullptr);
    ~Window() override;

    QQuickWindow* quickWindow() const;
    // The surface that holds the root's view and every layer above it.
    QQuickItem* contentItem() const;

    PlatformViewController* rootViewController() const;
    // Installs the root at once; the window owns it and releases the one it replaces.
    void setRootViewController(PlatformViewController* controller);
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // Installs the new root and slides it in over a picture of the old content: forward, the
    // picture moves left by a third while the new view comes in from the right; backward, the
    // picture leaves to the right while the new view comes from a third to the left. Without a
    // picture (nothing on screen) there is no animation.
    void replaceRoot(PlatformViewController* controller, Slide slide, double durationSeconds);

    // The picture of the previous content while a replacement slides; absent otherwise.
    QQuickItem* snapshotView() const;

    QMarginsF safeAreaInsets() const;

    // True once the user closed the window, or its native window was destroyed under it; it is
    // not shown again after that.
    bool isClosed() const { return m_closed; }

    static constexpr double shadowOpacity = 0.1;
    static constexpr double shadowRadius = 20;

signals:
    // The user closed the window, or it was destroyed (the application ends with it).
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markClosed();
    QImage takeSnapshot() const;
    QQuickItem* addSnapshot(const QImage& image);
    void slide(QQuickItem* snapshot, QQuickItem* view, Slide direction, double durationSeconds);

    QQuickWindow* m_window;
    QPointer<PlatformViewController> m_root;
    QList<QPointer<QQuickItem>> m_launchContent;
    QPointer<QQuickItem> m_snapshot;
    bool m_closed = false;
};
