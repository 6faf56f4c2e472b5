#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class NavigationController;
class QQuickItem;

// An archived interface description. The application builds its controllers in code, so
// controllers that accept one refuse it.
struct Coder {
};

// The platform's view controller: owns one view (a Qt Quick item, loaded on first use),
// receives appearance callbacks, embeds child controllers and presents others as full-screen
// modal layers.
class PlatformViewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
public:
    explicit PlatformViewController(QObject* parent = nullptr);
    ~PlatformViewController() override;

    QQuickItem* view();
    bool isViewLoaded() const;
    void loadViewIfNeeded();

    QString title() const;
    void setTitle(const QString& title);

    // The nearest navigation controller among this controller's parents.
    NavigationController* navigationController() const;
    PlatformViewController* parentViewController() const;
    QList<PlatformViewController*> childViewControllers() const;
    void addChildViewController(PlatformViewController* child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(PlatformViewController* parent);
    virtual void didMoveToParentViewController(PlatformViewController* parent);

    PlatformViewController* presentedViewController() const;
    PlatformViewController* presentingViewController() const;
    // Shows the controller full-screen above everything, sliding up when animated. A controller
    // that already presents one passes the request on to the one it presents.
    void present(PlatformViewController* controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller presents, or this controller when it is presented.
    void dismiss(bool animated, std::function<void()> completion = {});

    // Appearance callbacks, also passed on to child controllers.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isVisible() const;

    static constexpr double presentationDuration = 0.35;

signals:
    void titleChanged();
    void appeared();
    void disappeared();

protected:
    // Builds the view; the default is an empty item.
    virtual QQuickItem* loadView();
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    // The children that appear and disappear with this controller; by default all of them.
    virtual QList<PlatformViewController*> appearanceChildren() const;

private:
    void setParentViewController(PlatformViewController* parent);
    void finishPresentation(PlatformViewController* controller, bool animated, const std::function<void()>& completion);
    void dismissPresented(bool animated, std::function<void()> completion);

    QQuickItem* m_view = nullptr;
    QString m_title;
    QPointer<PlatformViewController> m_parent;
    QList<QPointer<PlatformViewController>> m_children;
    QPointer<PlatformViewController> m_presented;
    QPointer<PlatformViewController> m_presenting;
    bool m_visible = false;
    bool m_appearing = false;
    bool m_animatedTransition = false;
    bool m_inTransition = false;
};
