#pragma once

#include "ui/widgets/app_decorations.h"

#include <QImage>
#include <QList>
#include <QTransform>
#include <QWidget>
#include <memory>
#include <optional>

class QPainter;
class QPainterPath;

namespace zarvo {

class TimerHandle;

// The panel beside the sign-in card: the brand gradient, the orbit pattern,
// the product mark as a watermark near the trailing edge, three dashboard
// cards that rise in one after the other and fade out together over a
// 6.5-second loop, and the tagline at the bottom. The loop runs on the
// process clock only while the banner is shown.
class LoginBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoopMs = 6500;

    struct CardPose {
        double opacity = 0;
        double shift = 0; // downwards, in stage units
        double scale = 1;
    };
    // Where card `index` (0..2) stands at loop position `t` (0..1).
    [[nodiscard]] static CardPose poseAt(int index, double t);

    explicit LoginBanner(QWidget* parent = nullptr);
    ~LoginBanner() override;

    [[nodiscard]] bool isAnimating() const { return m_timer != nullptr; }
    // The loop position the banner stands at (the cards it draws).
    [[nodiscard]] double loopPosition() const { return m_t; }
    // The part of the banner the cards move in: all of it above the tagline.
    [[nodiscard]] QRect stageRect() const;
    // Where card `index` (0..2) lies in the banner at loop position `t`
    // (drawn or not).
    [[nodiscard]] QRect cardRect(int index, double t) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr double kPanelRadius = 28;
    [[nodiscard]] QPainterPath panelPath() const;
    // The gradient panel and the watermark, which never move.
    void paintPanel(QPainter& painter, bool rtl, const QList<QColor>& stops) const;
    // Stage units to the banner's: the stage scaled into stageRect(), centred;
    // none when there is no room for it.
    [[nodiscard]] std::optional<QTransform> stageTransform() const;
    void tick();
    void retext();
    QWidget* m_orbit = nullptr;
    QWidget* m_bottom = nullptr;
    std::shared_ptr<TimerHandle> m_timer;
    qint64 m_startMicros = 0;
    double m_t = 0;
    StillPicture m_panel;
    // Card `index`'s tile and chart at full size, for the stage at `stageScale`.
    const QImage& cardPicture(int index, double stageScale);
    QImage m_cardPictures[3];
    double m_cardScale = 0;
    qreal m_cardRatio = 0;
};

} // namespace zarvo
