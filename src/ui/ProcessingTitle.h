#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The line under the processing icon. A title given at creation is shown as it is and never
// changes; without one a random activity message is shown and replaced every `interval` ms.
// The timer belongs to this object, so it stops when the view that holds it goes away.
class ProcessingTitle : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant givenTitle READ givenTitle WRITE setGivenTitle NOTIFY givenTitleChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(QVariant title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool rotating READ rotating NOTIFY rotatingChanged)

public:
    explicit ProcessingTitle(QObject* parent = nullptr);

    QVariant givenTitle() const { return m_givenTitle; }
    void setGivenTitle(const QVariant& title);
    int interval() const { return m_timer.interval(); }
    void setInterval(int milliseconds);
    QVariant title() const;
    bool rotating() const { return m_timer.isActive(); }

    void classBegin() override { }
    void componentComplete() override;

signals:
    void givenTitleChanged();
    void intervalChanged();
    void titleChanged();
    void rotatingChanged();

private:
    void pickMessage();
    static bool isAbsent(const QVariant& value);

    QVariant m_givenTitle;
    QString m_message;
    QTimer m_timer;
    bool m_complete = false;
};
