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

// Return in the file name field accepts, as it does in every desktop file dialog.
void acceptOnReturn(QObject* dialog, QQuickItem* footer)
{
    auto* field = footer ? footer->findChild<QQuickItem*>(QStringLiteral("fileNameTextField")) : nullptr;
    if (field)
        QObject::connect(field, SIGNAL(accepted()), dialog, SLOT(accept()), Qt::UniqueConnection);
}

void fitToWindow(QQuickItem* view)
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
    acceptOnReturn(dialog, footer);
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

void openFileDialog(QQuickItem* view, const char* method)
{
    if (!view)
        return;
    QMetaObject::invokeMethod(view, method);
    fitToWindow(view);
}
