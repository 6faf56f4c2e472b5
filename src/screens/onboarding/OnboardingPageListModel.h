/*
 * Declares the onboarding list model, a read-only list over a vector of pages handed to it at
 * construction.
 */
#pragma once

#include "models/StyleOptions.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The onboarding pages in the order they are shown.
class OnboardingPageListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the onboarding view model")

public:
    // Roles start above Qt::UserRole so they do not collide with Qt's built-in roles.
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, ImageRole };

    explicit OnboardingPageListModel(std::vector<OnboardingPage> pages, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // Set once in the constructor; no method changes it.
    std::vector<OnboardingPage> m_pages;
};
