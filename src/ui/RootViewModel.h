#pragma once

#include "ChoiceListModel.h"
#include "Tab.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The main frame's state: the selected page and the page view models. The child view models are plain references:
// assigning one changes nothing on screen. They are held as objects: the frame knows its pages by role, not by their
// screens' types.
class RootViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application delegate")
    Q_PROPERTY(QString page READ pageRawValue WRITE setPageRawValue NOTIFY pageChanged)
    // The page's place in the tab bar's order; -1 for a page the bar does not offer.
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    Q_PROPERTY(ChoiceListModel* tabBarItems READ tabBarItems CONSTANT)

public:
    explicit RootViewModel(Tab page, QObject* parent = nullptr);
    ~RootViewModel() override;

    Tab page() const { return m_page; }
    void setPage(Tab page);
    QString pageRawValue() const { return rawValue(m_page); }
    void setPageRawValue(const QString& value);
    int pageIndex() const;

    // Each tab-bar item keyed by its raw value, with its title and icon, in the bar's order.
    ChoiceListModel* tabBarItems() const { return m_tabBarItems; }

    // The home slider's "redress" entry: shows the try-on page.
    Q_INVOKABLE void showDress();

    std::shared_ptr<QObject> homeViewModel;
    std::shared_ptr<QObject> aiToolsViewModel;
    std::shared_ptr<QObject> aiCreateViewModel;
    std::shared_ptr<QObject> aiDressViewModel;
    std::shared_ptr<QObject> playgroundViewModel;
    std::shared_ptr<QObject> settingsViewModel;

signals:
    void pageChanged();

private:
    Tab m_page;
    ChoiceListModel* m_tabBarItems;
};
