#include "ui/widgets/app_flash.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <map>

namespace zarvo {

namespace {

constexpr double kMaxWidth = 460;
constexpr double kSideInset = 16;
constexpr double kTopInset = 8;
constexpr double kFlashGap = 8;
constexpr double kFlashRadius = 12;
constexpr std::chrono::milliseconds kEntrance{300};

struct Item {
    int serial = 0;
    AppFlash::Args args;
};

class FlashStack;

// Process-wide: the flashes shown now, the entry that shows them and the next serial.
struct Presenter {
    QList<Item> items;
    QPointer<FlashStack> entry;
    bool hadEntry = false;
    int nextSerial = 1;
    int dismissals = 0;
};

Presenter& presenter()
{
    static Presenter p;
    return p;
}

// The entry: the flash cards in a column at the top of the overlay, centred
// on a narrow window, at the top-end corner from 920 up. It keeps itself
// above every other child of the overlay.
// The cards' shadows, just under the stack. The stack takes the pointer
// only over its cards (its mask), so the soft edges around them, drawn
// here, let every click through to what lies below.
class FlashShadows : public QWidget {
public:
    FlashShadows(QWidget* overlay, FlashStack* stack) : QWidget(overlay), m_stack(stack)
    {
        setObjectName(QStringLiteral("AppFlashShadows"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    FlashStack* m_stack;
};

class FlashStack : public QWidget {
public:
    explicit FlashStack(QWidget* overlay) : QWidget(overlay)
    {
        setObjectName(QStringLiteral("AppFlashStack"));
        setFocusPolicy(Qt::NoFocus);
        m_shadows = new FlashShadows(overlay, this);
        overlay->installEventFilter(this);
        for (QObject* child : overlay->children()) {
            if (watches(child)) {
                child->installEventFilter(this);
            }
        }
        show();
        raiseOverAll();
    }
    ~FlashStack() override { delete m_shadows.data(); }

    void sync(const QList<Item>& items)
    {
        // Cards whose flash is no longer listed vanish at once (a replacing
        // flash skips their exit); their timers die with them.
        for (auto it = m_cards.begin(); it != m_cards.end();) {
            const bool listed = std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.serial == it->first; });
            if (!listed) {
                // Gone from the screen at once; deleted once the event that
                // removed it (perhaps a press on its own close cross) is over.
                if (AppFlashCard* card = it->second.data()) {
                    card->hide();
                    card->setParent(nullptr);
                    card->deleteLater();
                }
                it = m_cards.erase(it);
            } else {
                ++it;
            }
        }
        m_order.clear();
        for (const Item& item : items) {
            m_order << item.serial;
            if (!m_cards.count(item.serial)) {
                auto* card = new AppFlashCard(item.serial, item.args, this);
                m_cards[item.serial] = card;
                card->show();
            }
        }
        place();
        raiseOverAll();
    }

    [[nodiscard]] QList<AppFlashCard*> cards() const
    {
        QList<AppFlashCard*> out;
        for (int serial : m_order) {
            auto it = m_cards.find(serial);
            if (it != m_cards.end() && it->second) {
                out << it->second;
            }
        }
        return out;
    }

    void place()
    {
        QWidget* overlay = parentWidget();
        if (!overlay) {
            return;
        }
        const bool rtl = isAr(overlay);
        setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const double windowWidth = overlay->width();
        const double cardWidth = std::max(0.0, std::min(kMaxWidth, windowWidth - 2 * kSideInset));
        const double boxWidth = cardWidth + 2 * kSideInset;
        double x = 0;
        if (windowWidth < AppBreakpoints::medium) {
            x = (windowWidth - boxWidth) / 2;
        } else {
            // Top-end corner: right in left-to-right, left in Arabic.
            x = rtl ? 0 : windowWidth - boxWidth;
        }
        double y = kTopInset;
        QRegion taps;
        for (AppFlashCard* card : cards()) {
            const int h = card->heightForWidth(int(cardWidth));
            card->setGeometry(int(kSideInset), int(y), int(cardWidth), h);
            taps += card->geometry();
            y += h + kFlashGap * card->shown();
        }
        setGeometry(int(x), 0, int(boxWidth), int(std::ceil(y + kTopInset)));
        // The pointer is the cards' alone; around them it reaches the page.
        // (A region with nothing in it would lift the mask: one point off
        // the box stands for none.)
        setMask(taps.isEmpty() ? QRegion(-1, -1, 1, 1) : taps);
        if (m_shadows) {
            m_shadows->setGeometry(geometry());
            m_shadows->update();
        }
        update();
    }

    // Over every other widget of the overlay, the shadows just below.
    void raiseOverAll()
    {
        raise();
        if (m_shadows) {
            m_shadows->stackUnder(this);
        }
    }

private:
    // Every other widget of the overlay, but never another stack: a stack
    // that has just been let go (deleted on the next turn) and the new one
    // made for a flash in the same turn would raise each other for ever.
    bool watches(QObject* child) const
    {
        return child != this && child != m_shadows && child->isWidgetType() && !dynamic_cast<FlashStack*>(child)
            && !dynamic_cast<FlashShadows*>(child);
    }

    bool m_raising = false;
    QPointer<FlashShadows> m_shadows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize || event->type() == QEvent::LocaleChange
                || event->type() == QEvent::LayoutDirectionChange) {
                place();
            } else if (event->type() == QEvent::ChildAdded) {
                auto* child = static_cast<QChildEvent*>(event)->child();
                if (watches(child)) {
                    child->installEventFilter(this);
                    raiseOverAll();
                }
            }
        } else if ((event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show) && !m_raising) {
            // A dialog layer raised over the flashes: go back on top. (Our
            // own raise tells the layers nothing, but a layer that answers
            // a raise with its own must not start a loop.)
            m_raising = true;
            raiseOverAll();
            m_raising = false;
        }
        return false;
    }

private:
    std::map<int, QPointer<AppFlashCard>> m_cards;
    QList<int> m_order;
};

void FlashShadows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (AppFlashCard* card : m_stack->cards()) {
        const double opacity = card->shown();
        if (opacity <= 0 || card->height() <= 0) {
            continue;
        }
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(0.12 * opacity);
        paintBoxShadow(p, QRectF(card->geometry()), kFlashRadius, shadow, QPointF(0, 4), 16);
    }
}

} // namespace

QWidget* AppFlash::rootOverlayOf(QWidget* context) { return context ? context->window() : nullptr; }

void AppFlash::show(QWidget* context, Args args) { showOn(rootOverlayOf(context), std::move(args)); }

void AppFlash::show(QWidget* context, AppFlashStatus status, const QString& title)
{
    Args args;
    args.status = status;
    args.title = title;
    show(context, std::move(args));
}

void AppFlash::showOn(QWidget* overlay, Args args)
{
    Presenter& state = presenter();
    if (!overlay) {
        delete args.action;
        return;
    }
    // The overlay that held the entry went away (its window was rebuilt):
    // start a fresh stack where this flash is shown.
    if (!state.entry && state.hadEntry) {
        state.items.clear();
        state.hadEntry = false;
    }
    if (!args.stack) {
        state.items.clear();
    }
    state.items.append(Item{state.nextSerial++, std::move(args)});
    if (!state.entry) {
        state.entry = new FlashStack(overlay);
        state.hadEntry = true;
    }
    state.entry->sync(state.items);
}

void AppFlash::onDismissed(int serial)
{
    Presenter& state = presenter();
    ++state.dismissals;
    const auto removed = std::remove_if(state.items.begin(), state.items.end(),
                                        [serial](const Item& i) { return i.serial == serial; });
    if (removed == state.items.end()) {
        return;
    }
    state.items.erase(removed, state.items.end());
    if (!state.entry) {
        return;
    }
    if (state.items.isEmpty()) {
        state.entry->hide();
        state.entry->deleteLater();
        state.entry = nullptr;
        state.hadEntry = false;
    } else {
        state.entry->sync(state.items);
    }
}

int AppFlash::dismissalsReported() { return presenter().dismissals; }

QWidget* AppFlash::entry() { return presenter().entry.data(); }

QList<int> AppFlash::serials()
{
    QList<int> out;
    for (const Item& item : presenter().items) {
        out << item.serial;
    }
    return out;
}

QList<AppFlashCard*> AppFlash::cards()
{
    auto* stack = presenter().entry.data();
    return stack ? stack->cards() : QList<AppFlashCard*>{};
}

AppFlashCard::AppFlashCard(int serial, const AppFlash::Args& args, QWidget* parent)
    : QWidget(parent)
    , m_serial(serial)
    , m_duration(args.duration)
    , m_message(nullptr)
    , m_controller(new KitAnimation(this, AppMotion::fromContext(parent, kEntrance), AppMotion::standard()))
{
    setFocusPolicy(Qt::NoFocus);
    m_message = new AppFlashMessage(AppFlashMessage::Args{.status = args.status,
                                                          .title = args.title,
                                                          .message = args.message,
                                                          .icon = args.icon,
                                                          .action = args.action,
                                                          .layout = args.layout,
                                                          .onClose = [this] { dismiss(); },
                                                          .accentStripe = true},
                                    this);
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    m_controller->onTick([this] {
        if (auto* effect = static_cast<QGraphicsOpacityEffect*>(graphicsEffect())) {
            effect->setOpacity(shown());
            // At rest the card draws directly, without the effect's offscreen pass.
            effect->setEnabled(shown() < 1);
        }
        layoutMessage();
        if (auto* stack = static_cast<FlashStack*>(parentWidget())) {
            stack->place();
        }
    });
    start();
}

AppFlashCard::~AppFlashCard()
{
    if (m_timer) {
        m_timer->cancel();
    }
}

double AppFlashCard::shown() const { return std::clamp(m_controller->value(), 0.0, 1.0); }

void AppFlashCard::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    m_controller->setDuration(AppMotion::fromContext(this, kEntrance));
    m_controller->forward();
    QPointer<AppFlashCard> self(this);
    // Closing timers keep their length under reduced motion.
    m_timer = clock().schedule(m_duration, false, this, [self] {
        if (self) {
            self->dismiss();
        }
    });
}

void AppFlashCard::dismiss()
{
    if (m_dismissing) {
        return;
    }
    m_dismissing = true;
    if (m_timer) {
        m_timer->cancel();
    }
    const int serial = m_serial;
    m_controller->setDuration(AppMotion::fromContext(this, kEntrance));
    m_controller->onFinished([serial] { AppFlash::onDismissed(serial); });
    m_controller->reverse();
}

int AppFlashCard::heightForWidth(int width) const
{
    return int(std::round(m_message->heightForWidth(width) * shown()));
}

QSize AppFlashCard::sizeHint() const { return {int(kMaxWidth), heightForWidth(int(kMaxWidth))}; }

void AppFlashCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutMessage();
}

void AppFlashCard::layoutMessage()
{
    const int full = m_message->heightForWidth(width());
    // Grows from its top while it slides down from a quarter of its height above.
    const int slide = int(std::round(-(1 - shown()) * full / 4.0));
    m_message->setGeometry(0, slide, width(), full);
}

} // namespace zarvo
