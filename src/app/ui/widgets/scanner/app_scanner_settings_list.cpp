/*
 * Turns a list of settings into rows of icon, texts and switch, and opens a given widget in the
 * kit's modal. The list's constructor creates all rows once; a switch reports its new value
 * through the setting's callback, and nothing is written back to the settings. Label fonts and
 * colours are set by a scope watcher, while the icon box, divider and switch look up the theme
 * each time they paint. The modal helper does not depend on the list and takes any widget as its
 * content.
 */
#include "ui/widgets/scanner/app_scanner_settings_list.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zarvo {

namespace {

constexpr double kIconBox = 32;
constexpr double kIcon = 17;

// The 32 × 32 rounded box holding a setting's icon; decorative.
class IconBox : public QWidget {
public:
    explicit IconBox(StrokeIcon icon) : m_icon(std::move(icon)) { setFixedSize(int(kIconBox), int(kIconBox)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        painter.fillPath(AppRadius::all(AppRadius::sm).path(QRectF(rect())),
                         withAlpha(scheme.surfaceContainerHighestOr(), 0.5));
        // Centres the icon: (32 - 17) / 2 leaves 7.5 px on each side.
        const double inset = (kIconBox - kIcon) / 2;
        paintStrokeIcon(painter, m_icon, QRectF(inset, inset, kIcon, kIcon), scheme.onSurfaceVariantOr());
    }

private:
    StrokeIcon m_icon;
};

// The hairline between two rows. Only its height is fixed, so the column stretches it to the full
// width between the margins.
class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The unnamed painter lives until the end of the statement, so it has finished before the
        // paint event returns.
        QPainter(this).fillRect(rect(), withAlpha(colorScheme(this).outlineVariant, 0.6));
    }
};

} // namespace

ScannerSwitch::ScannerSwitch(QWidget* parent) : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

// Replaces the check box's own painting without calling the base, so the checked, disabled and
// focused looks all have to be drawn here.
void ScannerSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    // The 1 px inset leaves room for the outline, of which 0.75 px lies outside the path. At 44 ×
    // 26 the track is 42 × 24.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    QColor fill = on ? scheme.primary : scheme.surfaceContainerHighestOr();
    if (!isEnabled()) {
        fill = withAlpha(fill, 0.38);
    }
    painter.setPen(on ? Qt::NoPen : QPen(scheme.outline, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The thumb is larger when on: a 24 px track gives 18 px on and 14 px off.
    const double thumb = on ? track.height() - 6 : track.height() - 10;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // True when the thumb belongs at the right: on in left-to-right layouts, off in right-to-left
    // ones.
    const bool atEnd = on != rtl;
    // Centres the thumb in a square as wide as the track is high, at the chosen end. With the
    // track from 1 to 43, an 18 px thumb starts at 22 and ends at 40, 3 px from the edge; a 14 px
    // thumb at the left starts at 6.
    const double x = atEnd ? track.right() - (track.height() + thumb) / 2 : track.left() + (track.height() - thumb) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? scheme.onPrimary : scheme.outline);
    painter.drawEllipse(QRectF(x, track.center().y() - thumb / 2, thumb, thumb));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(scheme.primary, AppBorder::focus));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 0), height() / 2.0, height() / 2.0);
    }
}

AppScannerSettingsList::AppScannerSettingsList(QList<AppScannerSetting> settings, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);
    // Title and description of each row, gathered for the watcher below, which styles them
    // whenever it runs.
    QList<std::pair<QLabel*, QLabel*>> texts;
    for (int i = 0; i < settings.size(); ++i) {
        const AppScannerSetting& setting = settings[i];
        // The divider goes before each row except the first, so three settings have two dividers
        // and an empty list has none.
        if (i > 0) {
            column->addWidget(new Divider);
            ++m_dividers;
        }
        // The row's widgets are created without a parent. They get one when addLayout() attaches
        // the finished row to the column, which already belongs to this widget.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 12, 0, 12);
        row->setSpacing(0);
        row->addWidget(new IconBox(setting.icon), 0, Qt::AlignTop);
        row->addSpacing(12);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        auto* title = new QLabel(setting.title);
        auto* description = new QLabel(setting.description);
        for (QLabel* label : {title, description}) {
            // Without this QLabel guesses the format, and a text that looks like markup would be
            // rendered as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            words->addWidget(label);
        }
        texts << std::make_pair(title, description);
        row->addLayout(words, 1);
        row->addSpacing(8);
        auto* toggle = new ScannerSwitch;
        // Set before the signal is connected; otherwise a setting that starts on would call
        // onChanged while the list is being built.
        toggle->setChecked(setting.value);
        // The switch has no text of its own, so screen readers get the row's words from here.
        toggle->setAccessibleName(setting.title);
        toggle->setAccessibleDescription(setting.description);
        if (setting.onChanged) {
            // The lambda keeps its own copy of the callback because the settings list ends with
            // the constructor.
            connect(toggle, &QCheckBox::toggled, this, [onChanged = setting.onChanged](bool value) { onChanged(value); });
        } else {
            // Inert: it shows the value and ignores presses.
            toggle->setAttribute(Qt::WA_TransparentForMouseEvents);
            toggle->setFocusPolicy(Qt::NoFocus);
            toggle->setEnabled(false);
        }
        m_switches << toggle;
        row->addWidget(toggle, 0, Qt::AlignTop);
        column->addLayout(row);
    }
    // The label pairs are captured by value, since the local list is gone by the time a later
    // change calls this.
    watchScopes(this, [this, texts](int) {
        const TextTheme theme = textTheme(this);
        const ColorScheme scheme = colorScheme(this);
        for (const auto& [title, description] : texts) {
            title->setFont(theme.titleSmall().font());
            // Starts from the label's current palette so that only the text colour changes and the
            // other roles stay.
            QPalette titlePalette = title->palette();
            titlePalette.setColor(QPalette::WindowText, scheme.onSurface);
            title->setPalette(titlePalette);
            description->setFont(theme.bodySmall().font());
            QPalette descriptionPalette = description->palette();
            descriptionPalette.setColor(QPalette::WindowText, scheme.onSurfaceVariantOr());
            description->setPalette(descriptionPalette);
        }
    });
}

void showAppScannerSettings(QWidget* context, const QString& title, QWidget* child, std::function<void()> onClosed)
{
    // The kit's adaptive modal on the window's own modal host: a bottom sheet
    // on compact windows, a side sheet on wide ones, counted by the host.
    AdaptiveModalOptions options;
    options.title = title;
    options.maxWidth = 480;
    options.semanticLabel = title;
    ModalRoute* route = AppModal::openAdaptive(context, child, std::move(options));
    // Without a route there is no closed signal to wait for, and onClosed is not called. Calling
    // an empty std::function would throw, so that case is left unconnected too.
    if (route && onClosed) {
        // The route is also the context object, so the connection ends with it. Whatever onClosed
        // captured must stay valid until the modal closes.
        QObject::connect(route, &ModalRoute::closed, route, [onClosed = std::move(onClosed)] { onClosed(); });
    }
}

} // namespace zarvo
