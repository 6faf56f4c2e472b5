#pragma once

#include "HistoryItems.h"
#include "HistoryPictures.h"
#include "HistoryRouter.h"
#include "services/DataBase.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The history grid: every kept result, newest first, read when the screen opens; a result
// saved while it is open joins at the top. A history another program holds locked is read
// again off the UI thread until it is free, and the screen says so meanwhile. Deleting
// removes the record, then the cell and the file; saving writes the result to the photo album
// and tells how that went.
class HistoryViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history router")
    Q_PROPERTY(HistoryItems* items READ items CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)
    Q_PROPERTY(bool isHistoryLocked READ isHistoryLocked NOTIFY isHistoryLockedChanged)
    Q_PROPERTY(HistoryPictures* pictures READ pictures CONSTANT)

public:
    static inline const QString savedText = QStringLiteral("Image saved to Photos");
    static inline const QString saveFailedText = QStringLiteral("Failed to save image. Try to generate a new one.");
    static inline const QString deleteFailedText = QStringLiteral("The image could not be deleted. Try again later.");

    // Reads the whole history; a database that cannot be opened ends the process, a locked one
    // is read again until it is free.
    explicit HistoryViewModel(HistoryServices services, QObject* parent = nullptr);
    ~HistoryViewModel() override;

    HistoryItems* items() const { return m_items; }
    bool isEmpty() const { return m_items->rowCount() == 0; }
    // The history could not be read for another program's lock yet.
    bool isHistoryLocked() const { return m_historyLocked; }
    HistoryPictures* pictures() const { return m_pictures; }

    HistoryRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<HistoryRouter> router);

    // Removes the record, then its cell and file when it is listed; when the record cannot be
    // removed a toast says so and everything stays.
    void deleteItem(const HistoryObject& object);
    Q_INVOKABLE void deleteItem(const QString& id);
    // Reads and decodes the result off the UI thread and writes it to the photo album; the
    // toast tells the outcome once the album has answered.
    QCoro::Task<> saveToPhotos(HistoryObject object);
    Q_INVOKABLE void saveToPhotos(const QString& id);

    // The back action.
    Q_INVOKABLE void close();
    // The placeholder's "Generate": back to where the history was opened from.
    Q_INVOKABLE void generateTapped();

signals:
    void isEmptyChanged();
    void isHistoryLockedChanged();

private:
    QCoro::Task<> readOnceUnlocked();

    HistoryServices m_services;
    HistoryItems* m_items;
    HistoryPictures* m_pictures;
    std::unique_ptr<HistoryRouter> m_router;
    bool m_historyLocked = false;
};
