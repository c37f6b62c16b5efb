#pragma once

#include <QObject>

namespace zarvo {

// Whether a till session is open on this device, for the screens that move
// the device to another location: they warn while one is, and change nothing
// else. The composition root fills it over the till's own record.
class OpenTillSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False until the first reading arrives.
    [[nodiscard]] virtual bool isOpen() const = 0;

Q_SIGNALS:
    void openChanged(bool open);
};

} // namespace zarvo
