#pragma once

// The standing sign that the back-end is out of reach: a small warning pill,
// "Offline", floating at the top centre of the widget it is given, over
// whatever page that widget shows. It follows the process's connectivity
// state and is hidden while the program is online; it takes no input, so
// the page under it goes on working.

#include <QPointer>
#include <QWidget>

namespace zarvo {

class AppPill;
class ConnectivityState;

class OfflineIndicator : public QWidget {
    Q_OBJECT
public:
    // From the top edge of the widget it floats over.
    static constexpr int kTopGap = 6;

    // Floats over `over` (its parent) from now on.
    OfflineIndicator(ConnectivityState& state, QWidget* over);

    // The pill's text in the current language.
    [[nodiscard]] QString text() const;
    [[nodiscard]] AppPill* pill() const { return m_pill; }

    // The texts, also what a screen reader hears.
    [[nodiscard]] static QString label(bool arabic);
    [[nodiscard]] static QString description(bool arabic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(bool online);
    void reword();
    void place();

    QPointer<ConnectivityState> m_state;
    QPointer<AppPill> m_pill;
};

} // namespace zarvo
