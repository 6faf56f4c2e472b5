#include "platform/FileDialogs.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

namespace
{

constexpr int sideMargin = 8;
constexpr int topMargin = 48;

// Qt's own dialog, while it is open; it lives as a child of the window it is shown in.
QObject* openQuickFileDialog(const QQuickWindow& window)
{
    for (QObject* child : window.children()) {
        if (child->inherits("QQuickFileDialogImpl") && child->property("visible").toBool())
            return child;
    }
    return nullptr;
}

void setLayoutProperty(QObject* item, const QString& name, const QVariant& value)
{
    // Attached properties resolve through the imports of the file that declared the item.
    QQmlProperty(item, QStringLiteral("Layout.") + name, qmlContext(item)).write(value);
}

// The footer puts the filter and both buttons on one row, leaving the filter a few pixels.
void moveButtonsBelowTheFilter(QQuickItem* footer)
{
    if (!footer)
        return;
    for (QQuickItem* item : footer->findChildren<QQuickItem*>()) {
        if (!item->inherits("QQuickDialogButtonBox"))
            continue;
        setLayoutProperty(item, QStringLiteral("row"), 2);
        setLayoutProperty(item, QStringLiteral("column"), 0);
        setLayoutProperty(item, QStringLiteral("columnSpan"), 3);
        setLayoutProperty(item, QStringLiteral("alignment"), QVariant::fromValue(int(Qt::AlignRight)));
    }
}

// Qt's dialog takes a typed name only once its field loses the focus, so until then Save stays
// disabled or saves what was selected before. This makes the field's text the selected file
// as it changes, and again when the folder changes.
class TypedNameSelection : public QObject
{
    Q_OBJECT
public:
    TypedNameSelection(QObject* dialog, QQuickItem* field)
        : QObject(dialog)
        , m_dialog(dialog)
        , m_field(field)
    {
        connect(field, SIGNAL(textChanged()), this, SLOT(select()));
        connect(dialog, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(select()));
    }

    void startWith(const QString& name)
    {
        // Written this way the text drops its binding to the selection, which would rewrite a
        // typed "folder/name" to its last part while the user types.
        QQmlProperty(m_field, QStringLiteral("text")).write(name);
        select();
    }

private slots:
    void select()
    {
        const QString name = m_field->property("text").toString();
        const QString folder = localFilePath(m_dialog->property("currentFolder").toUrl());
        // An empty selection disables Save.
        m_dialog->setProperty(
            "selectedFile", name.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir(folder).absoluteFilePath(name)));
    }

private:
    QObject* m_dialog;
    QQuickItem* m_field;
};

// A save dialog starts with `name` in its field, which Save takes as soon as it holds a name;
// Return there accepts, as it does in every desktop file dialog.
void selectTypedName(QObject* dialog, QQuickItem* footer, const QString& name)
{
    auto* field = footer ? footer->findChild<QQuickItem*>(QStringLiteral("fileNameTextField")) : nullptr;
    if (!field || !field->isVisible())
        return;
    QObject::connect(field, SIGNAL(accepted()), dialog, SLOT(accept()), Qt::UniqueConnection);
    auto* selection = dialog->findChild<TypedNameSelection*>();
    if (!selection)
        selection = new TypedNameSelection(dialog, field);
    selection->startWith(name);
}

void fitToWindow(QQuickItem* view, const QString& fileName)
{
    QQuickWindow* window = view->window();
    QObject* dialog = window ? openQuickFileDialog(*window) : nullptr;
    if (!dialog)
        return;
    // Shown, the dialog belongs to the window and would outlive the view that opened it.
    QObject::connect(view, &QObject::destroyed, dialog, &QObject::deleteLater, Qt::UniqueConnection);
    dialog->setProperty("margins", sideMargin);
    dialog->setProperty("width", window->width() - 2 * sideMargin);
    dialog->setProperty("height", window->height() - 2 * topMargin);
    auto* footer = dialog->property("footer").value<QQuickItem*>();
    moveButtonsBelowTheFilter(footer);
    selectTypedName(dialog, footer, fileName);
}

} // namespace

QUrl photoLibraryFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QDir(pictures).exists() ? pictures : QDir::homePath());
}

QString localFilePath(const QUrl& file)
{
    // Qt's own dialog names a file it composes from a typed name by its bare path.
    if (file.scheme().isEmpty() && QDir::isAbsolutePath(file.path()))
        return file.path();
    return file.toLocalFile();
}

void openFileDialog(QQuickItem* view, const char* method, const QString& fileName)
{
    if (!view)
        return;
    QMetaObject::invokeMethod(view, method);
    fitToWindow(view, fileName);
}

#include "FileDialogs.moc"
