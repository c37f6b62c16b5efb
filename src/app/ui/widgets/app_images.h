#pragma once

// The tenant's logo and item thumbnails, read through a picture source
// (installed ones unless a widget is given its own) and decoded off the UI
// thread. An item's picture belongs to its id, whatever the address, so the
// sync engine can evict it; a picture whose address changed is fetched again
// instead of staying stale for the cache's thirty days.

#include "ui/widgets/picture_source.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QPainter;
class QRectF;

namespace zarvo {

// The product's own mark (a rounded square and a Z): shown while a logo
// loads and turned by the branded busy indicator.
void paintProductMark(QPainter& painter, const QRectF& box, double radius, const QColor& color);

// The application's launcher logo in `box`, its corners rounded by
// `radius`: the bundled launcher picture, decoded at the box's size on the
// painter's device, or, where the build bundles none, the product mark in
// `onGround` on a `ground` square.
void paintLauncherLogo(QPainter& painter, const QRectF& box, double radius, const QColor& ground, const QColor& onGround);
// The resource of the launcher picture.
inline constexpr auto kLauncherLogoResource = ":/logo/launcher_logo.png";

// What a picture widget shows now.
enum class PictureState { empty, loading, shown, failed };

class CachedPicture : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] PictureState state() const { return m_state; }
    [[nodiscard]] const QImage& image() const { return m_image; }

Q_SIGNALS:
    void settled();

protected:
    // A null source leaves every picture failed.
    CachedPicture(std::shared_ptr<PictureSource> source, QWidget* parent);
    // Fetches `url` for `owner` and decodes it at most `decodeWidth` wide.
    void load(const QString& url, const QString& owner, int decodeWidth);
    void paintPicture(QPainter& painter, const QRectF& box, double radius) const;
    std::shared_ptr<PictureSource> m_source;
    PictureState m_state = PictureState::empty;
    QImage m_image;
    quint64 m_generation = 0;
};

class ImageThumb : public CachedPicture {
    Q_OBJECT
public:
    struct Args {
        QString imageUrl;
        // The item's id: what the picture belongs to, never a list position.
        QString index;
        double width = 48;
        double height = 48;
        std::optional<double> radius{};
        std::optional<int> memCacheWidth{};
        // None: the installed item pictures.
        std::shared_ptr<PictureSource> source{};
    };
    explicit ImageThumb(Args args, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
};

class TenantLogo : public CachedPicture {
    Q_OBJECT
public:
    struct Args {
        QString logoUrl;
        double size = 40;
        double radius = 8;
        // Taken over; shown when the logo cannot be had.
        QWidget* fallback = nullptr;
        // None: the installed tenant logos.
        std::shared_ptr<PictureSource> source{};
    };
    explicit TenantLogo(Args args, QWidget* parent = nullptr);
    [[nodiscard]] bool showsFallback() const;
    [[nodiscard]] bool showsProductMark() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
};

} // namespace zarvo
