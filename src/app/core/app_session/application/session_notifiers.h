/*
 * Small QObject holders that pair a value with a signal, so that code can react to it without
 * polling. The two notifiers store the new value before they emit, so a slot that calls value()
 * already reads it, and setting an equal value emits nothing. The completer is one-shot: its first
 * complete() call fixes the answer.
 */
#pragma once

#include "core/lan/lan_readiness.h"

#include <QObject>

namespace zarvo {

// A watched flag: `changed` fires when the value changes.
class BoolNotifier : public QObject {
    Q_OBJECT
public:
    explicit BoolNotifier(bool initial = false, QObject* parent = nullptr) : QObject(parent), m_value(initial) {}
    [[nodiscard]] bool value() const { return m_value; }
    void set(bool value)
    {
        if (value != m_value) {
            m_value = value;
            Q_EMIT changed(value);
        }
    }

Q_SIGNALS:
    void changed(bool value);

private:
    bool m_value;
};

class LanReadinessNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] const LanReadiness& value() const { return m_value; }
    void set(const LanReadiness& value)
    {
        if (!(value == m_value)) {
            m_value = value;
            Q_EMIT changed();
        }
    }

Q_SIGNALS:
    void changed();

private:
    LanReadiness m_value;
};

// The one answer of a tenant switch; the first completion wins.
class TenantSwitchCompleter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when already completed.
    bool complete(bool value)
    {
        if (m_completed) {
            return false;
        }
        // Both members are set before the signal, so a slot that calls complete() again gets false
        // and cannot change the answer.
        m_completed = true;
        m_value = value;
        Q_EMIT completed(value);
        return true;
    }
    [[nodiscard]] bool isCompleted() const { return m_completed; }
    // Also false while nothing has completed it: isCompleted() tells the two cases apart.
    [[nodiscard]] bool value() const { return m_value; }

Q_SIGNALS:
    void completed(bool value);

private:
    bool m_completed = false;
    bool m_value = false;
};

} // namespace zarvo
