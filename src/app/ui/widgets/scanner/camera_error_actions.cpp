/*
 * Offers the ways out of a camera error: open the settings when permission was denied, try again,
 * or switch to the scanner. New inputs or a scope change discard the buttons and build them anew.
 * layoutFor() computes one rectangle per button, in button order, and the resize, rebuild and
 * height code all use it, so the reported height agrees with the placement.
 */
#include "ui/widgets/scanner/camera_error_actions.h"

#include "core/helpers/async.h"
#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/scanner/scanner_layout.h"

namespace zarvo {

namespace {
constexpr int kActionsGap = 8;
}

CameraErrorActions::CameraErrorActions(Inputs inputs, QWidget* parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    rebuild();
    // A full rebuild, because the retry label is chosen by language when its button is made.
    watchScopes(this, [this](int) { rebuild(); });
}

void CameraErrorActions::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void CameraErrorActions::rebuild()
{
    // Later: the press that led here may still be on a button's stack.
    for (auto* button : std::as_const(m_buttons)) {
        button->hide();
        button->deleteLater();
    }
    // Emptied at once, so the layout code does not count buttons that are waiting to be deleted.
    m_buttons.clear();
    const bool denied = m_inputs.error.code == CameraErrorCode::permissionDenied;
    auto button = [this](const QString& label, bool primary, std::function<void()> onTap) {
        AppActionButton::Args args{.label = label, .onTap = std::move(onTap), .primary = primary};
        // Expanded buttons take a complete style. In the wrap only the secondary ones are
        // recoloured; the primary one keeps its defaults.
        if (m_inputs.expand) {
            args.style = primary ? AppButtonStyles::primaryOf() : AppButtonStyles::secondaryOf();
        } else if (!primary) {
            // The outlined pills stand on the dark camera picture.
            args.foregroundColor = QColor(Qt::white);
            args.borderColor = withAlpha(Qt::white, 0.45);
        }
        m_buttons << new AppActionButton(std::move(args), this);
    };
    if (denied) {
        // The callback is looked up at the press, so the button appears even without one and then
        // does nothing.
        button(m_inputs.labels.openSettings, true, [this] {
            if (m_inputs.onOpenSettings) {
                m_inputs.onOpenSettings();
            }
        });
    }
    const QString retry = isAr(this) ? QStringLiteral("إعادة المحاولة") : QStringLiteral("Re-try");
    // Retry is primary unless the settings button already is, so there is one primary button in
    // either case.
    button(retry, !denied, [this] {
        if (m_inputs.camera) {
            fireAndForget(m_inputs.camera->restart());
        }
    });
    // The label is optional and is dereferenced below, so it must be present along with the flag
    // and the callback.
    if (m_inputs.canUseScanner && m_inputs.onUseScanner && m_inputs.labels.useScanner) {
        button(*m_inputs.labels.useScanner, false, m_inputs.onUseScanner);
    }
    for (auto* button : m_buttons) {
        button->show();
    }
    updateGeometry();
    const auto rects = layoutFor(width());
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(rects[i]);
    }
}

bool CameraErrorActions::inOneRow() const
{
    return ScannerLayout::errorActionsInOneRow(width(), int(m_buttons.size()));
}

QList<QRect> CameraErrorActions::layoutFor(int width) const
{
    QList<QRect> out;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int n = int(m_buttons.size());
    if (m_inputs.expand) {
        const int h = n > 0 ? m_buttons.front()->sizeHint().height() : 0;
        if (ScannerLayout::errorActionsInOneRow(width, n)) {
            // Divided as a double and rounded per button, so the error does not add up: at width
            // 320 three buttons are 101 wide and start at 0, 109 and 219, ending exactly at 320.
            // The lower bound of 1 avoids dividing by zero without buttons.
            const double each = (width - kActionsGap * (n - 1)) / double(std::max(1, n));
            for (int i = 0; i < n; ++i) {
                out << rtlRect(QRect(int(std::lround(i * (each + kActionsGap))), 0, int(std::lround(each)), h), width, rtl);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                out << QRect(0, i * (h + kActionsGap), width, h);
            }
        }
        return out;
    }
    // Pills in a wrap, 8 apart both ways, each line aligned as asked.
    const int h = n > 0 ? m_buttons.front()->sizeHint().height() : 0;
    int y = 0;
    int i = 0;
    while (i < n) {
        int lineWidth = 0;
        int j = i;
        while (j < n) {
            const int w = std::min(width, m_buttons[j]->sizeHint().width());
            const int next = lineWidth + (j > i ? kActionsGap : 0) + w;
            // The first button of a line is accepted whatever its width, so the outer loop moves
            // on each time. With width 200 and buttons of 90, 100 and 80, the first two take 198
            // and the third would reach 286, so it starts a new line.
            if (j > i && next > width) {
                break;
            }
            lineWidth = next;
            ++j;
        }
        int x = m_inputs.alignment.testFlag(Qt::AlignHCenter) ? (width - lineWidth) / 2 : 0;
        for (int k = i; k < j; ++k) {
            const int w = std::min(width, m_buttons[k]->sizeHint().width());
            out << rtlRect(QRect(x, y, w, h), width, rtl);
            x += w + kActionsGap;
        }
        y += h + kActionsGap;
        i = j;
    }
    return out;
}

int CameraErrorActions::heightForWidth(int width) const
{
    int bottom = 0;
    for (const QRect& r : layoutFor(width)) {
        // QRect::bottom() is the last row inside the rectangle, hence the 1: a button 44 high at y
        // 52 has bottom 95 and needs 96.
        bottom = std::max(bottom, r.bottom() + 1);
    }
    return bottom;
}

QSize CameraErrorActions::sizeHint() const
{
    int natural = 0;
    for (auto* button : m_buttons) {
        natural += button->sizeHint().width() + kActionsGap;
    }
    // Takes off the gap added after the last button: 90 and 100 sum to 206, which becomes 198.
    // Without buttons the result would be -8, so it is held at 0.
    natural = std::max(0, natural - kActionsGap);
    return {natural, heightForWidth(natural)};
}

void CameraErrorActions::resizeEvent(QResizeEvent*)
{
    const auto rects = layoutFor(width());
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(rects[i]);
    }
}

} // namespace zarvo
