#pragma once

#include "models/Catalogue.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

class CatalogueListModel;

// One entry of a home list: a tool (id, title), a style (id, title, image), a section
// (id, title, description and its styles) or a slide (title, image, section title).
struct CatalogueRow {
    QString id;
    QString title;
    QString image;
    QString description;
    QString sectionTitle;
    QPointer<CatalogueListModel> styles;
};

// A list of catalogue entries as the home page shows them; replaced whole when the
// catalogue is fetched again.
class CatalogueListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, ImageRole, DescriptionRole, SectionTitleRole, StylesRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

    void showTools(const std::vector<AITool>& tools);
    void showSections(const std::vector<StyleSection>& sections);
    void showSlides(const std::vector<SliderContent>& slides);

signals:
    void countChanged();

private:
    void replaceRows(QList<CatalogueRow> rows);

    QList<CatalogueRow> m_rows;
};
