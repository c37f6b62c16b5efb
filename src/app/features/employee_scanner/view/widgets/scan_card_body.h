#pragma once

// The server-driven body of a scan card (its blocks, then its actions), the
// badge chip, and the one way a card's link is opened.

#include "features/employee_scanner/domain/scan_entry.h"

#include <QColor>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class CodeActionUrlUseCase;
class KitLabel;

struct ScanBadgeColors {
    QColor background;
    QColor foreground;
    bool operator==(const ScanBadgeColors&) const = default;
};

// "#1E88E5", "0x1E88E5", "FF1E88E5" (alpha dropped), blanks around: one
// opaque colour; anything else none.
[[nodiscard]] std::optional<QColor> parseScanHex(const QString& text);
[[nodiscard]] std::optional<ScanBadgeColors> scanBadgeColors(const std::optional<QString>& hex, bool dark);
[[nodiscard]] ScanBadgeColors tintedBadgeColors(const QColor& color, bool dark);

// One badge as a status chip; its own colour, else the tint, else neutral.
class ScanBadgeView : public QWidget {
    Q_OBJECT
public:
    ScanBadgeView(ScanBadge badge, std::optional<QColor> tint = std::nullopt, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const;
    // The pair drawn, none for the neutral look.
    [[nodiscard]] std::optional<ScanBadgeColors> colorsShown() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScanBadge m_badge;
    std::optional<QColor> m_tint;
};

// The link a contact line opens, or none. A line's own uri must be one the
// desk opens (https with a host, tel of a number, mailto of one address);
// a viewMap line with a web address opens it only over https, a place is
// searched on `mapsHost`.
[[nodiscard]] std::optional<QUrl> scanIntentLink(const ScanIntentRow& row, const QString& mapsHost);

// Whether the desk opens `uri`: https with a host and no user information;
// tel whose number is only "+", digits, blanks and dashes; mailto of one
// address and no query. Everything else (http, javascript, file …) no.
[[nodiscard]] bool isOpenableScanLink(const QUrl& uri);

// Opens a card's link: https in the system browser (this desktop has no
// in-app view), tel and mailto in their application. A tel or mailto link
// that nothing opens is copied (a "Copied" flash); an https one that fails
// shows the error flash. Any other link is ignored.
void launchScanUri(QWidget* context, const QUrl& uri);

// The blocks in order, then the footer of actions when the card has any or
// a scan time is given (a feed card always has its footer band).
class ScanEntryBody : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<CodeActionUrlUseCase> actionUrl;
        QString mapsHost;
    };
    ScanEntryBody(ScanEntry entry, std::optional<QString> scanTime, Deps deps, QWidget* parent = nullptr);

    // The panels drawn, in order (a metric strip or a fields section).
    [[nodiscard]] QList<QWidget*> panels() const { return m_panels; }
    [[nodiscard]] QList<AppActionButton*> actionButtons() const { return m_buttons; }
    [[nodiscard]] QWidget* footer() const { return m_footer; }

private:
    void addMetric(QVBoxLayout* column, const ScanMetricBlock& block);
    void addFields(QVBoxLayout* column, const ScanFieldsBlock& block);
    void addFooter(QVBoxLayout* column);
    void press(AppActionButton* button, const ScanAction& action);

    ScanEntry m_entry;
    Deps m_deps;
    QList<QWidget*> m_panels;
    QList<AppActionButton*> m_buttons;
    QWidget* m_footer = nullptr;
};

} // namespace zarvo
