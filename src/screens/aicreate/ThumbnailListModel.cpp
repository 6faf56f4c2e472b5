/*
 * Keeps every appended photo but exposes only the first m_shownLimit of them as rows, with m_shown
 * counting the rows the view has been told about. Appending, or removing a shown row, ends in
 * showHiddenImages, which announces rows for hidden photos that now fit. Removing a hidden photo
 * changes no row, so it sends no signal.
 */
#include "ThumbnailListModel.h"

#include <algorithm>

ThumbnailListModel::ThumbnailListModel(int shownLimit, QObject* parent)
    : QAbstractListModel(parent)
    , m_shownLimit(shownLimit)
{
}

int ThumbnailListModel::rowCount(const QModelIndex& parent) const
{
    // Only the shown rows count, not every photo; the list is flat, so a valid parent has no
    // children.
    return parent.isValid() ? 0 : m_shown;
}

QVariant ThumbnailListModel::data(const QModelIndex& index, int role) const
{
    if (role != ImageRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_images.at(index.row());
}

QHash<int, QByteArray> ThumbnailListModel::roleNames() const
{
    return { { ImageRole, "image" } };
}

void ThumbnailListModel::append(const QImage& image)
{
    m_images.append(image);
    showHiddenImages();
}

void ThumbnailListModel::removeAt(int index)
{
    if (index < 0 || index >= m_images.size())
        return;
    // A hidden photo has no row, so it leaves silently.
    if (index >= m_shown) {
        m_images.removeAt(index);
        return;
    }
    beginRemoveRows({}, index, index);
    m_images.removeAt(index);
    --m_shown;
    endRemoveRows();
    // Example: with a limit of 3 and five photos, removing row 1 takes m_shown from 3 to 2, and
    // the photo that was fourth is then inserted as row 2.
    showHiddenImages();
}

// Photos beyond the shown rows take the free places at the end.
void ThumbnailListModel::showHiddenImages()
{
    const int wanted = std::min(static_cast<int>(m_images.size()), m_shownLimit);
    if (wanted <= m_shown)
        return;
    // The new rows run from m_shown to wanted - 1; m_shown changes between begin and end so
    // rowCount already matches when endInsertRows reports.
    beginInsertRows({}, m_shown, wanted - 1);
    m_shown = wanted;
    endInsertRows();
}
