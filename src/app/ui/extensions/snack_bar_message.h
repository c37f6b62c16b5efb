#pragma once

// A short themed message at the bottom of a page: an icon in the first tenth
// of the row and the message in the rest, shrunk to fit one line rather than
// clipped. It stays four seconds and has no action.

#include "ui/layout/scopes.h"

#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <chrono>
#include <memory>

class QLabel;

namespace zarvo {

class TimerHandle;
class SnackBar;

struct SnackBarSpec {
    QIcon icon;
    QString message;
    bool isError = false;
    QColor content;    // onError, or onPrimary
    QColor background; // error at 80 %, or inverse surface
    TextStyle style;   // titleSmall in the content colour
    std::chrono::milliseconds duration{4000};
};

// The colours and text of a message bar in the theme of `context`.
[[nodiscard]] SnackBarSpec snackBarSpecFor(const QWidget* context, const QIcon& icon, const QString& message,
                                           bool isError);

// The page-level host that shows message bars for the widgets below it. The
// modal layer places one over each page; without one the bar sits at the
// bottom of the widget's window.
class MessageHost : public InheritedScope {
    Q_OBJECT
public:
    static MessageHost* install(QWidget* host);
    // Shows the bar, or queues it behind the one on screen.
    virtual void show(const SnackBarSpec& bar);
    // Drops the queued bars and takes the visible one away.
    virtual void clear();
    [[nodiscard]] SnackBar* current() const { return m_current; }
    [[nodiscard]] qsizetype queued() const { return m_queue.size(); }

protected:
    explicit MessageHost(QWidget* host) : InheritedScope(host) {}

private:
    void showNext();
    QPointer<SnackBar> m_current;
    QList<SnackBarSpec> m_queue;
};

// The bar itself.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    SnackBar(const SnackBarSpec& bar, QWidget* parent);
    ~SnackBar() override;
    [[nodiscard]] const SnackBarSpec& bar() const { return m_spec; }
    [[nodiscard]] QLabel* messageLabel() const { return m_message; }
    // Places the bar floating at the bottom of its parent, inset by 16.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitMessage();
    SnackBarSpec m_spec;
    QLabel* m_icon;
    QLabel* m_message;
    std::shared_ptr<TimerHandle> m_timer;
};

// Shows a message bar through the nearest message host above `context` (the
// window's own when there is none).
void showSnackBarMessage(QWidget* context, const QIcon& icon, const QString& message, bool isError = false);
// Removes every message bar of that host.
void clearSnackBarStack(QWidget* context);

} // namespace zarvo
