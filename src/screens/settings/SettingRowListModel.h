#pragma once

#include "SettingItem.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The rows of one settings card, each with its title and whether it shows (a hidden row
// folds away rather than leaving the list).
class SettingRowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings view model")

public:
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, ShownRole };

    explicit SettingRowListModel(std::vector<SettingItem> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setShown(SettingItem item, bool shown);

private:
    std::vector<SettingItem> m_rows;
    std::vector<bool> m_shown;
};
