/*
 * Loads a Lottie file or text, picks the part of it to play and paints the frame for the
 * controller's position. Loading checks the JSON, renames tinted layers, parses, applies colours,
 * resolves the segment and starts the controller, in that order. From then on each tick only asks
 * for a repaint, and painting maps the controller's value through the segment to a frame number,
 * which is rasterised or taken from the cache. The cache is valid for one set of colours, so
 * recolouring empties it.
 */
#include "ui/widgets/app_lottie.h"

#include "core/helpers/json_reader.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include <rlottie.h>

namespace zarvo {

namespace {

// Enough for a resting or hover animation; a loop redraws its frames anyway.
constexpr int kCacheFrames = 8;

// Order matters: a name holding several of these takes the first one listed.
const char* const kTintClasses[] = {".primary", ".secondary", ".tertiary", ".quaternary"};

// The name a tinted layer or shape is given before parsing: rlottie's key
// paths split on dots, so "disc.primary" could never be addressed.
QString tintToken(const QString& tintClass) { return QStringLiteral("zarvoTint_") + tintClass.mid(1); }

// Renames in the text itself: a parse and re-serialisation would sort the
// keys, and rlottie reads a shape's "ty" before its other keys.
QByteArray renameTinted(const QByteArray& json)
{
    // Captures the name without its quotes. Names containing a backslash escape do not match and
    // stay as they are.
    static const QRegularExpression name(QStringLiteral(R"re("nm"\s*:\s*"([^"\\]*)")re"));
    QString text = QString::fromUtf8(json);
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    auto it = name.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString lower = match.captured(1).toLower();
        for (const char* tintClass : kTintClasses) {
            if (lower.contains(QLatin1String(tintClass))) {
                // Copies the text between the last replacement and this name, then swaps the whole
                // name, not just the class: "Disc.Primary" becomes "zarvoTint_primary". Names
                // without a class leave `from` alone and are copied with the next stretch.
                out += QStringView(text).mid(from, match.capturedStart(1) - from);
                out += tintToken(QLatin1String(tintClass));
                from = match.capturedEnd(1);
                break;
            }
        }
    }
    // The tail after the last replacement, or the entire text when nothing matched.
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

rlottie::Color toLottie(const QColor& c) { return rlottie::Color(float(c.redF()), float(c.greenF()), float(c.blueF())); }

} // namespace

std::chrono::milliseconds lottiePaceDuration(LottiePace pace)
{
    switch (pace) {
    case LottiePace::fast:
        return std::chrono::milliseconds(800);
    case LottiePace::normal:
        return std::chrono::milliseconds(1400);
    case LottiePace::slow:
        return std::chrono::milliseconds(2200);
    }
    // Reached only by a value outside the enum, which is treated as normal.
    return std::chrono::milliseconds(1400);
}

// The cheap size and nesting checks come first, so oversized or deeply nested text never reaches
// the JSON parser. A valid document whose top level is an array is refused too.
bool isAcceptableLottie(const QByteArray& json)
{
    if (json.isEmpty() || json.size() > LottieLimits::maxBytes
        || !json_reader::withinDepth(std::string_view(json.constData(), size_t(json.size())), LottieLimits::maxDepth)) {
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    return error.error == QJsonParseError::NoError && doc.isObject();
}

AppLottie::AppLottie(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_controller(new KitAnimation(this, lottiePaceDuration(m_args.pace)))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    if (m_args.size > 0) {
        setFixedSize(sizeHint());
    }
    m_controller->onTick([this] { update(); });
    // Themed colours are looked up from this widget's scope, so they are resolved again when the
    // scope changes; the running animation is not restarted.
    watchScopes(this, [this](int) {
        applyDelegates();
        update();
    });
    // Comes last because it starts the controller and may call onResolved, which therefore runs
    // before the constructor returns.
    load();
}

// Defined here, where rlottie::Animation is a complete type; the unique_ptr could not delete it
// from the header's forward declaration.
AppLottie::~AppLottie() = default;

QSize AppLottie::sizeHint() const
{
    const int side = int(std::ceil(m_args.size > 0 ? m_args.size : 80));
    return {side, side};
}

void AppLottie::load()
{
    QByteArray json = m_args.data;
    QString key = QStringLiteral("data:%1").arg(qHash(json));
    if (json.isEmpty() && !m_args.asset.isEmpty()) {
        QFile file(kitAssetPath(m_args.asset));
        if (file.open(QIODevice::ReadOnly) && file.size() <= LottieLimits::maxBytes) {
            // Reads up to one byte past the limit, so a file that grew after the size check is
            // still refused by isAcceptableLottie instead of being cut short.
            json = file.read(LottieLimits::maxBytes + 1);
        }
        key = m_args.asset;
    }
    m_animation.reset();
    if (isAcceptableLottie(json)) {
        json = renameTinted(json);
        // No shared cache: each player owns its composition, so delegates stay its own.
        m_animation = rlottie::Animation::loadFromData(json.toStdString(), key.toStdString(), "", false);
    }
    m_cache.clear();
    m_cacheOrder.clear();
    // An animation without frames counts as not loaded, which lets the other methods test
    // m_animation alone. onResolved is not called in that case.
    if (!m_animation || m_animation->totalFrame() == 0) {
        m_animation.reset();
        return;
    }
    applyDelegates();
    resolveSegment();
    run();
    if (m_args.onResolved) {
        const double fileSeconds = m_animation->duration();
        m_args.onResolved(LottieResolved{fileSeconds, lottiePaceDuration(m_args.pace), m_marker,
                                         fileSeconds * (m_end - m_start)});
    }
}

void AppLottie::resolveSegment()
{
    const rlottie::MarkerList& markers = m_animation->markers();
    const double total = double(m_animation->totalFrame());
    // Wishes are in order of preference: a later one is tried only if no marker fits the earlier
    // one.
    const QStringList wishes = m_args.play == LottiePlay::loop
        ? QStringList{QStringLiteral("loop-cycle"), QStringLiteral("hover"), QStringLiteral("in-reveal")}
        : QStringList{QStringLiteral("in-reveal"), QStringLiteral("hover")};
    m_marker.reset();
    m_start = 0;
    m_end = 1;
    for (const QString& wish : wishes) {
        const rlottie::MarkerList::value_type* found = nullptr;
        for (const auto& marker : markers) {
            const QString name = QString::fromStdString(std::get<0>(marker));
            // "hover" may appear anywhere in the name in any case; the others must match exactly,
            // with or without the "default:" prefix.
            const bool match = wish == u"hover" ? name.toLower().contains(wish)
                                                : name == wish || name == QStringLiteral("default:") + wish;
            if (match) {
                found = &marker;
                break;
            }
        }
        if (found) {
            m_marker = QString::fromStdString(std::get<0>(*found));
            // Markers are frames; the segment is kept as fractions of the whole.
            const double start = std::clamp(std::get<1>(*found) / total, 0.0, 1.0);
            const double end = std::clamp(std::get<2>(*found) / total, 0.0, 1.0);
            // An empty or reversed marker keeps the whole file as the segment, though its name is
            // still reported and the search still ends.
            if (start < end) {
                m_start = start;
                m_end = end;
            }
            return;
        }
    }
}

std::chrono::milliseconds AppLottie::wholeDuration() const
{
    // The floor of 0.01 keeps the division finite. A segment of 0.25 to 0.75 at normal pace gives
    // 1400 / 0.5 = 2800 ms, of which run() plays half, 1400 ms again.
    const double span = std::clamp(m_end - m_start, 0.01, 1.0);
    return std::chrono::milliseconds(qint64(std::llround(double(lottiePaceDuration(m_args.pace).count()) / span)));
}

LottiePlay AppLottie::effectivePlay() const
{
    return AppMotion::animationsDisabled() ? LottiePlay::still : m_args.play;
}

void AppLottie::run()
{
    if (!m_animation) {
        return;
    }
    // The controller runs over the segment only: whole duration × segment length.
    const auto segment = std::chrono::milliseconds(
        qint64(std::llround(double(wholeDuration().count()) * (m_end - m_start))));
    // Set before the controller starts, so the pass begins with the new length.
    m_controller->setDuration(segment);
    switch (effectivePlay()) {
    case LottiePlay::once:
        m_controller->reset(0);
        m_controller->forward();
        break;
    case LottiePlay::loop:
        if (m_end > m_start) {
            m_controller->reset(0);
            m_controller->repeat();
        } else {
            m_controller->reset(1);
        }
        break;
    case LottiePlay::hover:
    case LottiePlay::still:
        // Position 1 is the segment's end, the resting frame; hover stays there until enterEvent
        // replays it.
        m_controller->reset(1);
        break;
    }
}

void AppLottie::setPlay(LottiePlay play)
{
    if (m_args.play == play) {
        return;
    }
    m_args.play = play;
    run();
}

void AppLottie::setPace(LottiePace pace)
{
    if (m_args.pace == pace) {
        return;
    }
    m_args.pace = pace;
    // Restarts the pass from the beginning, since run() resets the controller.
    run();
}

void AppLottie::setThemeColors(const QColor& primary, const QColor& secondary)
{
    if (m_args.primary == primary && m_args.secondary == secondary) {
        return;
    }
    m_args.primary = primary;
    m_args.secondary = secondary;
    applyDelegates();
    update();
}

bool AppLottie::isAnimating() const { return m_controller->isRunning(); }

// The controller runs 0 to 1 over the segment: halfway through 0.25 to 0.75 is 0.5 of the file,
// and the end is 0.75.
double AppLottie::progress() const { return m_start + m_controller->rawValue() * (m_end - m_start); }

int AppLottie::totalFrames() const { return m_animation ? int(m_animation->totalFrame()) : 0; }

int AppLottie::currentFrame() const
{
    if (!m_animation) {
        return 0;
    }
    // Frames run 0 … totalFrame − 1; a segment ending with the file rests on its last.
    const int total = int(m_animation->totalFrame());
    // With 60 frames, position 1 rounds to 60 and is clamped to 59.
    return std::clamp(int(std::lround(progress() * total)), 0, std::max(0, total - 1));
}

void AppLottie::applyDelegates()
{
    if (!m_animation) {
        return;
    }
    // Explicit delegates win outright; theme colours are worked out only when there are none and
    // the player is themed. With neither, the file keeps its own colours.
    LottieDelegates d = m_args.delegates;
    if (d.isEmpty() && m_args.themed) {
        const ColorScheme scheme = colorScheme(this);
        d = colorLottieDelegates(m_args.primary.isValid() ? m_args.primary : scheme.primary,
                                 m_args.secondary.isValid() ? m_args.secondary : scheme.secondary,
                                 m_args.tertiary.isValid() ? std::optional<QColor>(m_args.tertiary) : std::nullopt);
    }
    // Tagged layers and shapes were renamed at load (see renameTinted);
    // each delegate's class is addressed through that name at any depth.
    for (const LottieColorDelegate& delegate : d) {
        QString part;
        for (const QString& piece : delegate.keyPath) {
            if (piece.startsWith(u'.')) {
                // The last piece starting with a dot decides; a key path without one is skipped
                // below. Lower case matches the tokens made by renameTinted.
                part = piece.toLower();
            }
        }
        if (part.isEmpty()) {
            continue;
        }
        const std::string path = "**." + tintToken(part).toStdString() + ".**";
        const rlottie::Color color = toLottie(delegate.color);
        if (delegate.property == LottieColorDelegate::Property::fillColor) {
            m_animation->setValue<rlottie::Property::FillColor>(path, color);
        } else {
            m_animation->setValue<rlottie::Property::StrokeColor>(path, color);
        }
    }
    // Cached frames still show the old colours, so they must go whenever a delegate may have
    // changed.
    m_cache.clear();
    m_cacheOrder.clear();
}

qint64 AppLottie::cacheBytes() const
{
    qint64 bytes = 0;
    for (const auto& [key, image] : m_cache) {
        bytes += image.sizeInBytes();
    }
    return bytes;
}

QImage AppLottie::frameImage(int frame, const QSize& pixels)
{
    // Pixel size is part of the key, so a resize or a move to a screen with another pixel ratio
    // renders anew.
    const auto key = std::make_pair(frame, pixels.width() * 100000 + pixels.height());
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        return it->second;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The surface writes straight into the image's memory, so the image must outlive the render,
    // and the stride comes from bytesPerLine().
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), size_t(pixels.width()),
                             size_t(pixels.height()), size_t(image.bytesPerLine()));
    m_animation->renderSync(size_t(frame), surface, true);
    ++m_renders;
    m_cache[key] = image;
    m_cacheOrder.append(key);
    // Evicts in order of rendering; a cache hit does not move a frame back in the queue. A key is
    // appended only on a miss, so the list and the map stay in step.
    while (m_cacheOrder.size() > kCacheFrames) {
        m_cache.erase(m_cacheOrder.takeFirst());
    }
    return image;
}

void AppLottie::paintEvent(QPaintEvent*)
{
    if (!m_animation || width() <= 0 || height() <= 0) {
        return; // an empty box
    }
    QPainter p(this);
    // The device actually painted on: a widget rendered into an image paints
    // through a redirection whose target has its own pixel ratio.
    const QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const qreal dpr = target ? target->devicePixelRatioF() : devicePixelRatioF();
    const int side = std::min(width(), height());
    // Rasterises in device pixels: a side of 30 at ratio 1.5 gives 45 by 45, so the drawing is not
    // scaled up.
    const QSize pixels(int(std::lround(side * dpr)), int(std::lround(side * dpr)));
    QImage image = frameImage(currentFrame(), pixels);
    m_lastFrame = image;
    // QImage copies on write, so the ratio is set on this copy alone; the cached image and
    // m_lastFrame keep theirs.
    image.setDevicePixelRatio(dpr);
    // Centres the square: in a 100 by 60 widget the 60-wide frame starts at x 20, y 0.
    p.drawImage(QPointF((width() - side) / 2.0, (height() - side) / 2.0), image);
}

void AppLottie::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // effectivePlay() is asked at each entry, so with animations disabled the end frame stays put.
    // Entering again mid-pass starts over.
    if (m_animation && effectivePlay() == LottiePlay::hover) {
        m_controller->reset(0);
        m_controller->forward();
    }
}

} // namespace zarvo
