/*
 * Shows tools, style sections or slides as flat QML rows. Each section row carries its own child
 * CatalogueListModel of styles, and every show call replaces all rows with one model reset.
 */
#include "CatalogueListModel.h"

int CatalogueListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CatalogueListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CatalogueRow& row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case ImageRole:
        return row.image;
    case DescriptionRole:
        return row.description;
    case SectionTitleRole:
        return row.sectionTitle;
    case StylesRole:
        // The nested model is handed out as a raw object pointer, which is null once that model
        // has been deleted.
        return QVariant::fromValue(row.styles.data());
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogueListModel::roleNames() const
{
    // QML reads the id under the name "key", not "id".
    return { { IdRole, "key" }, { TitleRole, "title" }, { ImageRole, "image" }, { DescriptionRole, "description" },
        { SectionTitleRole, "sectionTitle" }, { StylesRole, "styles" } };
}

void CatalogueListModel::showTools(const std::vector<AITool>& tools)
{
    QList<CatalogueRow> rows;
    for (const AITool& tool : tools)
        rows.append(
            { .id = tool.id, .title = tool.title, .image = {}, .description = {}, .sectionTitle = {}, .styles = {} });
    replaceRows(std::move(rows));
}

void CatalogueListModel::showSections(const std::vector<StyleSection>& sections)
{
    QList<CatalogueRow> rows;
    for (const StyleSection& section : sections) {
        // Each section's style list is a child of this model, so it ends with this model at the
        // latest.
        auto* styles = new CatalogueListModel(this);
        QList<CatalogueRow> styleRows;
        for (const Style& style : section.styles) {
            styleRows.append({ .id = style.id,
                .title = style.title,
                .image = style.image,
                .description = {},
                .sectionTitle = {},
                .styles = {} });
        }
        styles->replaceRows(std::move(styleRows));
        rows.append({ .id = section.id,
            .title = section.title,
            .image = {},
            .description = section.description,
            .sectionTitle = {},
            .styles = styles });
    }
    replaceRows(std::move(rows));
}

void CatalogueListModel::showSlides(const std::vector<SliderContent>& slides)
{
    QList<CatalogueRow> rows;
    for (const SliderContent& slide : slides) {
        // Slides carry no id, and a slide without a section title gets an empty string.
        rows.append({ .id = {},
            .title = slide.style_title,
            .image = slide.image,
            .description = {},
            .sectionTitle = slide.section_title.value_or(QString()),
            .styles = {} });
    }
    replaceRows(std::move(rows));
}

void CatalogueListModel::replaceRows(QList<CatalogueRow> rows)
{
    const int before = rowCount();
    beginResetModel();
    // The old sections' style lists go once no delegate refers to them any more.
    for (const CatalogueRow& row : std::as_const(m_rows)) {
        // Only section rows hold a style list; tool and slide rows hold none.
        if (row.styles)
            row.styles->deleteLater();
    }
    m_rows = std::move(rows);
    endResetModel();
    // countChanged follows only a change in size: five rows replaced by five others emit only the
    // reset signals.
    if (rowCount() != before)
        emit countChanged();
}
