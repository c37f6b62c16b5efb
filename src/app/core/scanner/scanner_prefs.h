#pragma once

#include "core/cache/preferences_dao.h"

#include <QString>
#include <memory>
#include <optional>

namespace zarvo {

// A scanning feature's three switches in the device's preferences, under
// "<prefix>.haptics", "<prefix>.sound" and "<prefix>.continuous". They carry
// no default: a switch never set reads as absent, and each feature decides
// what absent means.
class ScannerPrefs {
public:
    ScannerPrefs(std::shared_ptr<PreferencesDao> dao, QString prefix);

    [[nodiscard]] const QString& prefix() const { return m_prefix; }

    // Each entry is made on first use and kept.
    [[nodiscard]] TypedEntry<bool>& continuous();
    [[nodiscard]] TypedEntry<bool>& sound();
    [[nodiscard]] TypedEntry<bool>& haptics();

private:
    TypedEntry<bool>& entry(std::optional<TypedEntry<bool>>& slot, const char* suffix);

    std::shared_ptr<PreferencesDao> m_dao;
    QString m_prefix;
    std::optional<TypedEntry<bool>> m_continuous;
    std::optional<TypedEntry<bool>> m_sound;
    std::optional<TypedEntry<bool>> m_haptics;
};

} // namespace zarvo
