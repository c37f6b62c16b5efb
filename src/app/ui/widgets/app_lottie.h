#pragma once

// The one animation player. It plays a file's named segment (marker
// "in-reveal" for a reveal, "loop-cycle" for a loop, one containing "hover"
// for hover replays) rather than the whole file, rests on the segment's END
// frame (the first frame of our motifs is blank), tints layers named
// ".primary", ".secondary", ".tertiary" and ".quaternary" from the theme,
// takes a fixed time per pass whatever the file's own length, shows the end
// frame when the platform asks for reduced motion and an empty box when the
// file cannot be read. Frames are rendered at the painter's pixel ratio and
// kept in a small cache.

#include "ui/widgets/icon_helper.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace rlottie {
class Animation;
}

namespace zarvo {

class KitAnimation;

enum class LottiePlay { once, loop, hover, still };
enum class LottiePace { fast, normal, slow };

[[nodiscard]] std::chrono::milliseconds lottiePaceDuration(LottiePace pace);

// The timing of the segment a player resolved.
struct LottieResolved {
    double fileDurationSeconds = 0;
    std::chrono::milliseconds paceDuration{0};
    std::optional<QString> marker;
    double segmentSeconds = 0;
};

// What an animation file may be before it reaches the parser.
struct LottieLimits {
    static constexpr qint64 maxBytes = 1024 * 1024;
    static constexpr int maxDepth = 64;
};
// Whether `json` is a JSON object within the limits (size, nesting).
[[nodiscard]] bool isAcceptableLottie(const QByteArray& json);

class AppLottie : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // An asset ("assets/icons/motif/check_circle.json") or resource path.
        QString asset;
        // The square box; 0 leaves the size to the caller.
        double size = 0;
        LottiePlay play = LottiePlay::once;
        LottiePace pace = LottiePace::normal;
        bool themed = true;
        QColor primary{};
        QColor secondary{};
        QColor tertiary{};
        // Explicit recolouring; replaces the themed one.
        LottieDelegates delegates{};
        std::function<void(const LottieResolved&)> onResolved{};
        // The file's text, for animations fetched by the caller; replaces `asset`.
        QByteArray data{};
    };

    explicit AppLottie(Args args, QWidget* parent = nullptr);
    ~AppLottie() override;

    void setPlay(LottiePlay play);
    void setPace(LottiePace pace);
    // The themed colours (invalid: the theme's primary and secondary).
    void setThemeColors(const QColor& primary, const QColor& secondary = {});

    [[nodiscard]] bool isLoaded() const { return bool(m_animation); }
    [[nodiscard]] LottiePlay effectivePlay() const;
    // The segment as fractions of the whole animation, and the position in it.
    [[nodiscard]] double segmentStart() const { return m_start; }
    [[nodiscard]] double segmentEnd() const { return m_end; }
    [[nodiscard]] double progress() const;
    // The frame drawn at the current position.
    [[nodiscard]] int currentFrame() const;
    [[nodiscard]] int totalFrames() const;
    [[nodiscard]] std::optional<QString> marker() const { return m_marker; }
    // The controller's length for the whole animation (pace ÷ segment length).
    [[nodiscard]] std::chrono::milliseconds wholeDuration() const;
    [[nodiscard]] bool isAnimating() const;
    // How many frames were rasterised, and the last raster (pixels).
    [[nodiscard]] int renderCount() const { return m_renders; }
    [[nodiscard]] QImage lastFrame() const { return m_lastFrame; }
    [[nodiscard]] qint64 cacheBytes() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void load();
    void resolveSegment();
    void run();
    void applyDelegates();
    QImage frameImage(int frame, const QSize& pixels);

    Args m_args;
    std::unique_ptr<rlottie::Animation> m_animation;
    KitAnimation* m_controller;
    double m_start = 0;
    double m_end = 1;
    std::optional<QString> m_marker;
    int m_renders = 0;
    QImage m_lastFrame;
    // Rendered frames by (frame, width): bounded, oldest out first.
    std::map<std::pair<int, int>, QImage> m_cache;
    QList<std::pair<int, int>> m_cacheOrder;
};

} // namespace zarvo
