#pragma once

#include "PlaygroundRouter.h"
#include "models/StyleOptions.h"

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <vector>

// The model of a page that switches between the creation and the try-on pages. Nothing in the
// application makes one; the root view model keeps a place for it.
class PlaygroundViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int tab READ tabRawValue NOTIFY tabChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isButtonEnabled READ isButtonEnabled WRITE setIsButtonEnabled NOTIFY isButtonEnabledChanged)

public:
    explicit PlaygroundViewModel(QObject* parent = nullptr);
    // Ends every subscription in the bag before the other fields go.
    ~PlaygroundViewModel() override;

    PlaygroundTab tab() const { return m_tab; }
    int tabRawValue() const { return rawValue(m_tab); }
    void setTab(PlaygroundTab tab);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    bool isButtonEnabled() const { return m_isButtonEnabled; }
    void setIsButtonEnabled(bool enabled);

    // The two pages it switches between, which are other screens.
    std::shared_ptr<QObject> aiCreateViewModel;
    std::shared_ptr<QObject> aiDressViewModel;
    std::unique_ptr<PlaygroundRouter> router;
    std::vector<QMetaObject::Connection> bag;

signals:
    void tabChanged();
    void isLoadingChanged();
    void isButtonEnabledChanged();

private:
    PlaygroundTab m_tab = PlaygroundTab::aiCreate;
    bool m_isLoading = false;
    bool m_isButtonEnabled = false;
};
