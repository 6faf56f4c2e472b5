#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A titled group of a list: a section of a picking grid, a card of rows. `key` names the
// section where the view tells sections apart; `items` is the section's own list model.
struct Section {
    QString key;
    QString title;
    QAbstractListModel* items = nullptr;
};

// The sections of a page, in order; fixed once made.
class SectionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a view model")

public:
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, ItemsRole };

    // Takes ownership of the sections' item lists.
    explicit SectionListModel(QList<Section> sections, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Section> m_sections;
};
