/*
 * Setters for the playground's tab, loading and button state, each emitting its signal only on a
 * real change, and a destructor that cuts the stored connections.
 */
#include "PlaygroundViewModel.h"

PlaygroundViewModel::PlaygroundViewModel(QObject* parent)
    : QObject(parent)
{
}

PlaygroundViewModel::~PlaygroundViewModel()
{
    for (const QMetaObject::Connection& subscription : bag)
        QObject::disconnect(subscription);
    bag.clear();
}

// Returning early on an equal value keeps QML bindings from re-evaluating, and keeps the signal
// from echoing back through a two-way binding.
void PlaygroundViewModel::setTab(PlaygroundTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit tabChanged();
}

void PlaygroundViewModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void PlaygroundViewModel::setIsButtonEnabled(bool enabled)
{
    if (enabled == m_isButtonEnabled)
        return;
    m_isButtonEnabled = enabled;
    emit isButtonEnabledChanged();
}
