#pragma once

// The notice card: an accent stripe, a status glyph, a heading, an optional
// message and one optional action. It is the content of every flash and is
// also placed inline by screens that want the same card in their layout.

#include "core/services/flash_presenter.h"
#include "ui/layout/insets.h"
#include "ui/widgets/icon_helper.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitLabel;
class KitTapTarget;

enum class AppFlashLayout { inline_, stacked };

// The accent of a status: error → scheme error; warning, success, info → the
// semantic colours; neutral → scheme primary.
[[nodiscard]] QColor flashAccent(const QWidget* context, AppFlashStatus status);
[[nodiscard]] StrokeIcon flashGlyph(AppFlashStatus status);

class AppFlashMessage : public QWidget {
    Q_OBJECT
public:
    struct Args {
        AppFlashStatus status = AppFlashStatus::info;
        QString title;
        QString message;
        IconValue icon{};
        // Taken over by the card.
        QWidget* action = nullptr;
        AppFlashLayout layout = AppFlashLayout::inline_;
        std::function<void()> onClose{};
        std::function<void()> onSwipe{};
        std::optional<EdgeInsets> padding{};
        bool accentStripe = true;
    };

    explicit AppFlashMessage(Args args, QWidget* parent = nullptr);

    [[nodiscard]] AppFlashStatus status() const { return m_args.status; }
    [[nodiscard]] QString title() const { return m_args.title; }
    [[nodiscard]] QString message() const { return m_args.message; }
    [[nodiscard]] QWidget* action() const { return m_args.action; }
    [[nodiscard]] KitTapTarget* closeButton() const { return m_close; }
    [[nodiscard]] KitLabel* messageLabel() const { return m_message; }
    [[nodiscard]] QColor accent() const { return flashAccent(this, m_args.status); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();
    Args m_args;
    QWidget* m_icon = nullptr;
    KitLabel* m_title = nullptr;
    KitLabel* m_message = nullptr;
    KitTapTarget* m_close = nullptr;
    std::optional<double> m_dragStart;
    double m_dragOffset = 0;
};

// The services' presenter over a screen: each notice becomes a flash on the
// screen's window (AppFlash). The language is Arabic when the host is laid
// out right to left or speaks Arabic.
class AppFlashPresenter final : public FlashPresenter {
public:
    explicit AppFlashPresenter(QWidget* host) : m_host(host) {}
    static std::shared_ptr<FlashPresenter> over(QWidget* host) { return std::make_shared<AppFlashPresenter>(host); }

    [[nodiscard]] QString languageCode() const override;
    [[nodiscard]] bool isMounted() const override { return !m_host.isNull(); }
    void showFlash(const FlashNotice& notice) override;

private:
    QPointer<QWidget> m_host;
};

} // namespace zarvo
