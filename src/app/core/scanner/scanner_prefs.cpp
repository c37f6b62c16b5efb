/*
 * Makes each switch's preference entry on first request and keeps it inside the object, so a
 * returned reference is good only while the object lives.
 */
#include "core/scanner/scanner_prefs.h"

namespace zarvo {

ScannerPrefs::ScannerPrefs(std::shared_ptr<PreferencesDao> dao, QString prefix)
    : m_dao(std::move(dao)), m_prefix(std::move(prefix))
{
}

TypedEntry<bool>& ScannerPrefs::entry(std::optional<TypedEntry<bool>>& slot, const char* suffix)
{
    if (!slot) {
        // Prefix "emp_scanner" with suffix "sound" gives the key "emp_scanner.sound".
        slot.emplace(m_dao->boolEntry(m_prefix + QLatin1Char('.') + QLatin1String(suffix)));
    }
    return *slot;
}

TypedEntry<bool>& ScannerPrefs::continuous() { return entry(m_continuous, "continuous"); }
TypedEntry<bool>& ScannerPrefs::sound() { return entry(m_sound, "sound"); }
TypedEntry<bool>& ScannerPrefs::haptics() { return entry(m_haptics, "haptics"); }

} // namespace zarvo
