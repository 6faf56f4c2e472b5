#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The user's photo library.
class PhotoAlbum
{
public:
    // The error's description, or absent on success.
    using Completion = std::function<void(std::optional<QString> error)>;

    virtual ~PhotoAlbum() = default;

    // Saves the image; completion runs exactly once, on the main thread.
    virtual void writeImage(const QImage& image, Completion completion) = 0;

    static std::shared_ptr<PhotoAlbum> shared();
    static void setShared(std::shared_ptr<PhotoAlbum> album);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<PhotoAlbum>()> makeDefault);
};

// The photo library on the desktop: JPEG files in the user's Pictures folder, subfolder
// "Quendra", written off the main thread.
class PicturesFolderPhotoAlbum final : public PhotoAlbum
{
public:
    explicit PicturesFolderPhotoAlbum(QString folder = defaultFolder());

    static QString defaultFolder();
    const QString& folder() const { return m_folder; }

    void writeImage(const QImage& image, Completion completion) override;

private:
    QString m_folder;
};
