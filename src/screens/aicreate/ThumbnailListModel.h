#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The photos of a page with the first few of them as rows: a photo beyond the shown ones
// moves up into a row when one before it is removed.
class ThumbnailListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the create page's view model")

public:
    enum Role { ImageRole = Qt::UserRole + 1 };

    explicit ThumbnailListModel(int shownLimit, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<QImage>& images() const { return m_images; }
    void append(const QImage& image);
    void removeAt(int index);

private:
    void showHiddenImages();

    QList<QImage> m_images;
    int m_shownLimit;
    int m_shown = 0;
};
