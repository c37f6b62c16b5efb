#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

namespace zarvo {

class PictureSource;

// Item pictures for painted lists: a picture is asked for only when a row
// that shows it is painted, fetched through the picture source (the item
// picture cache) and decoded at the size it is shown, both off the UI
// thread. `arrived` names the item, so a list repaints that row only.
class ItemThumbnails : public QObject {
    Q_OBJECT
public:
    // `side`: the shown size in device pixels. A null source: no pictures,
    // the rows keep their placeholders.
    ItemThumbnails(std::shared_ptr<PictureSource> source, int side, QObject* parent = nullptr);
    ~ItemThumbnails() override;

    // The decoded picture of the item at `url`, or null while it is fetched
    // (the first call asks for it) or when it cannot be had.
    [[nodiscard]] const QImage* picture(qint64 itemId, const QString& url);
    void setSide(int side);
    [[nodiscard]] int requests() const { return m_requests; }

Q_SIGNALS:
    void arrived(qint64 itemId);

private:
    void fetch(qint64 itemId, QString url);

    std::shared_ptr<PictureSource> m_source;
    int m_side;
    QCache<qint64, QImage> m_images;
    // Per item the address asked for, so a new address asks again.
    QHash<qint64, QString> m_asked;
    QSet<qint64> m_failed;
    QSet<qint64> m_pending;
    int m_requests = 0;
    quint64 m_generation = 0;
};

} // namespace zarvo
