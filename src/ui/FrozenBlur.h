#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class QQuickItemGrabResult;

// A light blur of what lies under it (`backdrop`) with `tint` laid over it, taken once: the
// backdrop is grabbed at a quarter of its size when the item is first shown, blurred off the UI
// thread over `base` (what shows where the backdrop is transparent) and drawn from then on as
// one opaque picture. Later changes of the backdrop or of the colours are not followed.
class FrozenBlur : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    Q_PROPERTY(QColor base READ base WRITE setBase NOTIFY baseChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit FrozenBlur(QQuickItem* parent = nullptr);
    ~FrozenBlur() override;

    QQuickItem* backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem* backdrop);
    QColor base() const { return m_base; }
    void setBase(const QColor& base);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    // Whether the blurred picture is drawn; it covers the item's whole area.
    bool ready() const { return !m_picture.isNull(); }

signals:
    void backdropChanged();
    void baseChanged();
    void tintChanged();
    void readyChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    void takeOnce();
    static QCoro::Task<> blur(QPointer<FrozenBlur> self, QImage grabbed, QRect area);

    QPointer<QQuickItem> m_backdrop;
    // The grab until it reports back.
    QSharedPointer<QQuickItemGrabResult> m_grab;
    QColor m_base = Qt::transparent;
    QColor m_tint = Qt::transparent;
    bool m_taken = false;
    QImage m_picture;
    bool m_textureChanged = false;
};
