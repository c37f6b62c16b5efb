#pragma once

#include <QObject>

namespace zarvo {

// How many non-opaque modal routes (dialogs, sheets, pop-ups) are open over
// the root page stack. The modal host writes it; everything else only reads.
class ModalRouteWatcher : public QObject {
    Q_OBJECT
public:
    static ModalRouteWatcher& instance();
    [[nodiscard]] static int open() { return instance().m_open; }

    // For the modal host: a counted modal was shown or went away.
    void modalPushed();
    void modalPopped();

Q_SIGNALS:
    void openChanged(int open);

private:
    ModalRouteWatcher() = default;
    int m_open = 0;
};

} // namespace zarvo
