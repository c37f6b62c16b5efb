/*
 * Loads an icon from a web address and shows it, or a broken-image glyph when a check or the
 * loading fails. The constructor starts fetch(), which checks the address, awaits a local file
 * from the icon source and hands its bytes to showBytes(). That checks the bytes by kind, builds a
 * child widget and passes it to setContent(). Both showBytes() and fail() set the content and the
 * state before they emit settled(), so a listener can read either.
 */
#include "ui/widgets/remote_icon.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/picture_source.h"

#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QUrl>
#include <QXmlStreamReader>
#include <cmath>

namespace zarvo {

namespace {

// An SVG document: the root element is <svg>, no document type declaration
// (so no entities of any kind), within the size limit.
bool isAcceptableSvg(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > RemoteIcon::kMaxBytes) {
        return false;
    }
    QXmlStreamReader xml(bytes);
    // The loop passes over the declaration and comments and decides at the first element. A
    // malformed document ends the loop through atEnd() and is refused below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::DTD) {
            return false;
        }
        if (xml.isStartElement()) {
            return xml.name() == u"svg";
        }
    }
    return false;
}

class SvgBytesWidget : public QWidget {
public:
    SvgBytesWidget(const QByteArray& bytes, QColor tint, QWidget* parent)
        : QWidget(parent), m_renderer(bytes), m_tint(std::move(tint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] bool isValid() const { return m_renderer.isValid(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const qreal dpr = p.device()->devicePixelRatioF();
        QImage layer(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            // The tint is applied on a separate image because SourceIn recolours what is already
            // on its target; used directly on the widget it would also act on the background.
            QPainter lp(&layer);
            m_renderer.render(&lp, QRectF(rect()));
            if (m_tint.isValid()) {
                lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
                lp.fillRect(rect(), m_tint);
            }
        }
        p.drawImage(QPointF(0, 0), layer);
    }

private:
    QSvgRenderer m_renderer;
    QColor m_tint;
};

} // namespace

RemoteIcon::RemoteIcon(QString url, Kind kind, double size, IconOptions options, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_kind(kind), m_size(size), m_options(std::move(options))
{
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    fetch();
}

void RemoteIcon::fetch()
{
    const QUrl url(m_url);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        // A refusal here happens inside the constructor, before a caller can connect to settled(),
        // so creators must read state() as well.
        fail();
        return;
    }
    std::shared_ptr<PictureSource> source = pictureSources().icons;
    if (!source) {
        fail();
        return;
    }
    // The values go in as parameters, which the coroutine frame copies; lambda captures would die
    // with the temporary lambda at the first suspension.
    fireAndForget([](RemoteIcon* icon, std::shared_ptr<PictureSource> source, QUrl url) -> QCoro::Task<void> {
        QByteArray bytes;
        bool ok = false;
        try {
            const auto file = co_await guardedQuietly(icon, source->pictureFile(url, url.toString()));
            if (!file) {
                co_return; // the icon went
            }
            QFile in(*file);
            if (in.open(QIODevice::ReadOnly) && in.size() <= RemoteIcon::kMaxBytes) {
                bytes = in.readAll();
                ok = true;
            }
        } catch (const std::exception&) {
            ok = false;
        }
        if (ok) {
            icon->showBytes(bytes);
        } else {
            icon->fail();
        }
    }(this, std::move(source), url));
}

void RemoteIcon::showBytes(const QByteArray& bytes)
{
    if (m_kind == Kind::lottie) {
        if (!isAcceptableLottie(bytes)) {
            fail();
            return;
        }
        auto* player = new AppLottie(AppLottie::Args{.play = m_options.repeat ? LottiePlay::loop : LottiePlay::once,
                                                     .delegates = m_options.delegates,
                                                     .data = bytes},
                                     this);
        // A player that did not load is deleted before fail(), so it does not stay behind as a
        // second child.
        if (!player->isLoaded()) {
            delete player;
            fail();
            return;
        }
        setContent(player);
    } else {
        if (!isAcceptableSvg(bytes)) {
            fail();
            return;
        }
        auto* svg = new SvgBytesWidget(bytes, m_options.color, this);
        if (!svg->isValid()) {
            delete svg;
            fail();
            return;
        }
        setContent(svg);
    }
    m_state = State::shown;
    Q_EMIT settled();
}

void RemoteIcon::fail()
{
    setContent(new StrokeIconWidget(AppGlyphs::brokenImage(), m_size, m_options.color,
                                    m_options.strokeWidth.value_or(1.5), this));
    m_state = State::failed;
    Q_EMIT settled();
}

void RemoteIcon::setContent(QWidget* content)
{
    delete m_content;
    m_content = content;
    m_content->setGeometry(rect());
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_content->show();
}

} // namespace zarvo
