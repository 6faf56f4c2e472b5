#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One option the user picks from: `key` identifies it, `image` names an asset or a picture's
// address, `hex` a swatch colour.
struct Choice {
    QString key;
    QString name;
    QString image;
    QString hex;
};

// The options of a picking grid with whether each is chosen. With `dimsOthers` the options
// not chosen are dimmed once one is chosen. A tap (writing true or false to `selected`)
// only asks: the owner decides and reports the chosen keys back.
class ChoiceListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a view model")

public:
    enum Role { KeyRole = Qt::UserRole + 1, NameRole, ImageRole, HexRole, SelectedRole, DimmedRole };

    ChoiceListModel(QList<Choice> choices, bool dimsOthers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSelectedKeys(const QSet<QString>& keys);

signals:
    void tapped(const QString& key, bool selected);

private:
    bool isDimmed(const Choice& choice) const;

    QList<Choice> m_choices;
    QSet<QString> m_selected;
    bool m_dimsOthers;
};
