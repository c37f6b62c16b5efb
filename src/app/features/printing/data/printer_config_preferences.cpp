/*
 * Keeps the printer settings in the preferences store: the default printer as four separate
 * entries, and bindings, aliases, papers and roll widths each as one JSON object saved as text.
 * Reads answer at once, with a default or nothing when an entry is absent. Writes are coroutines
 * that throw PrinterSettingsNotSaved when the store reports failure. Changing one printer or
 * location reads the whole map, edits it and writes it back.
 */
#include "features/printing/data/printer_config_preferences.h"

#include "core/error/bilingual_text.h"

namespace zarvo {

namespace {
QString key(const char* name) { return QString::fromLatin1(name); }
} // namespace

PrinterConfigPreferences::PrinterConfigPreferences(std::shared_ptr<PreferencesStore> store)
    : PreferencesDao(std::move(store))
{
}

// ---- the store ----

Json PrinterConfigPreferences::readMap(const char* name) const
{
    const std::optional<QString> text = stringEntry(key(name)).read();
    if (!text || text->isEmpty()) {
        return Json::object();
    }
    const QByteArray utf8 = text->toUtf8();
    // The last argument turns exceptions off, so bad text comes back as a discarded value. Valid
    // JSON of another kind, such as [1,2], is refused below too, because the callers look entries
    // up by string key.
    Json parsed = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    // Malformed text reads as an empty map; the next write replaces it.
    if (parsed.is_discarded() || !parsed.is_object()) {
        return Json::object();
    }
    return parsed;
}

template <class T>
QCoro::Task<void> PrinterConfigPreferences::write(const char* name, T value)
{
    TypedEntry<T> entry(store(), key(name));
    // The store answers with false on failure; throwing here spares the callers a check after each
    // write and ends a series of writes at the first failure.
    if (!co_await entry.set(std::move(value))) {
        throw PrinterSettingsNotSaved(key(name));
    }
}

QCoro::Task<void> PrinterConfigPreferences::writeMap(const char* name, const Json& map)
{
    co_await write<QString>(name, QString::fromStdString(map.dump()));
}

QCoro::Task<void> PrinterConfigPreferences::erase(const char* name)
{
    if (!co_await stringEntry(key(name)).remove()) {
        throw PrinterSettingsNotSaved(key(name));
    }
}

// ---- the default printer ----

std::optional<PrinterConfig> PrinterConfigPreferences::load() const
{
    const std::optional<QString> name = stringEntry(key(printer_keys::kName)).read();
    const std::optional<QString> url = stringEntry(key(printer_keys::kUrl)).read();
    // Name and url are both needed for a default printer. The other two entries may be absent and
    // then read as USB and enabled.
    if (!name || !url) {
        return std::nullopt;
    }
    return PrinterConfig{
        *name, *url,
        stringEntry(key(printer_keys::kConnectionType)).read().value_or(QLatin1String(connection_types::kUsb)),
        boolEntry(key(printer_keys::kEnabled)).read().value_or(true)};
}

QCoro::Task<void> PrinterConfigPreferences::save(PrinterConfig config)
{
    // The entries are written one after another, each awaited before the next; a failure leaves
    // the later ones untouched.
    co_await write<QString>(printer_keys::kName, config.name);
    co_await write<QString>(printer_keys::kUrl, config.url);
    co_await write<QString>(printer_keys::kConnectionType, config.connectionType);
    co_await write<bool>(printer_keys::kEnabled, config.enabled);
}

QCoro::Task<void> PrinterConfigPreferences::clear()
{
    // The name goes first, and load reports no printer as soon as it is gone, so a run that fails
    // further on already reads as having no default printer.
    for (const char* name : {printer_keys::kName, printer_keys::kUrl, printer_keys::kConnectionType,
                             printer_keys::kEnabled}) {
        co_await erase(name);
    }
}

// ---- location printers ----

std::map<QString, LocationPrinter> PrinterConfigPreferences::locationPrinters() const
{
    std::map<QString, LocationPrinter> out;
    const Json map = readMap(printer_keys::kLocations);
    for (auto it = map.begin(); it != map.end(); ++it) {
        // An entry that fromMap cannot read is left out, and the others still load.
        if (std::optional<LocationPrinter> printer = LocationPrinter::fromMap(it.value())) {
            out.emplace(QString::fromStdString(it.key()), std::move(*printer));
        }
    }
    return out;
}

QCoro::Task<void> PrinterConfigPreferences::bindLocation(QString locationCode, std::optional<QString> locationName,
                                                         PrinterRef printer)
{
    Json map = readMap(printer_keys::kLocations);
    // The code is both the key and part of the value. An earlier binding of the same location is
    // replaced whole, its name included.
    map[locationCode.toStdString()] = LocationPrinter{locationCode, std::move(locationName), std::move(printer)}.toMap();
    co_await writeMap(printer_keys::kLocations, map);
}

QCoro::Task<void> PrinterConfigPreferences::unbindLocation(QString locationCode)
{
    Json map = readMap(printer_keys::kLocations);
    // A code that is not bound removes nothing; the map is written all the same.
    map.erase(locationCode.toStdString());
    co_await writeMap(printer_keys::kLocations, map);
}

// ---- aliases ----

std::map<QString, QString> PrinterConfigPreferences::aliases() const
{
    std::map<QString, QString> out;
    const Json map = readMap(printer_keys::kAliases);
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.value().is_string()) {
            continue;
        }
        // Passed through plainPrinterName on reading as well as in setAlias, so stored text gets
        // the same treatment however it was written. An alias left empty counts as none.
        const QString alias = plainPrinterName(QString::fromStdString(it.value().get<std::string>()));
        if (!alias.isEmpty()) {
            out.emplace(QString::fromStdString(it.key()), alias);
        }
    }
    return out;
}

QCoro::Task<void> PrinterConfigPreferences::setAlias(QString url, QString text)
{
    // Rebuilt from the valid entries: a damaged entry goes with the next write.
    Json map = Json::object();
    for (const auto& [printer, alias] : aliases()) {
        map[printer.toStdString()] = alias.toStdString();
    }
    const QString alias = plainPrinterName(text);
    // A text that plainPrinterName leaves empty removes the alias instead of storing a blank one.
    if (alias.isEmpty()) {
        map.erase(url.toStdString());
    } else {
        map[url.toStdString()] = alias.toStdString();
    }
    co_await writeMap(printer_keys::kAliases, map);
}

// ---- papers ----

PaperSet PrinterConfigPreferences::papersFor(const QString& url) const
{
    PaperSet out;
    const Json map = readMap(printer_keys::kPapers);
    const auto it = map.find(url.toStdString());
    // A printer with no entry, or with one that is not a list, has the empty set.
    if (it == map.end() || !it->is_array()) {
        return out;
    }
    for (const Json& element : *it) {
        out.add(PaperFormats::fromWire(element.is_null() ? QString() : jsonAsText(element)));
    }
    return out;
}

QCoro::Task<void> PrinterConfigPreferences::setPapers(QString url, PaperSet papers)
{
    Json map = readMap(printer_keys::kPapers);
    // An empty set is stored as no entry at all, which papersFor reads back as the empty set.
    if (papers.empty()) {
        map.erase(url.toStdString());
    } else {
        Json list = Json::array();
        for (PaperFormat format : papers) {
            list.push_back(PaperFormats::wire(format).toStdString());
        }
        map[url.toStdString()] = std::move(list);
    }
    co_await writeMap(printer_keys::kPapers, map);
}

PaperSet PrinterConfigPreferences::supportedPapers() const
{
    PaperSet out;
    for (const QString& text : iterableStringEntry(key(printer_keys::kSupportedPapers)).read().value_or(QStringList())) {
        out.add(PaperFormats::fromWire(text));
    }
    return out;
}

QCoro::Task<void> PrinterConfigPreferences::rememberSupportedPapers(QStringList options)
{
    // An empty list does not overwrite the papers remembered earlier.
    if (options.isEmpty()) {
        co_return;
    }
    co_await write<QStringList>(printer_keys::kSupportedPapers, std::move(options));
}

// ---- roll widths ----

RollWidth PrinterConfigPreferences::rollWidth(const std::optional<QString>& url) const
{
    if (!url) {
        return RollWidth::mm80;
    }
    const Json map = readMap(printer_keys::kRollWidths);
    const auto it = map.find(url->toStdString());
    // No entry and a null entry both mean 80 mm, as does a missing url above; other values are
    // left to fromWire.
    if (it == map.end() || it->is_null()) {
        return RollWidth::mm80;
    }
    return RollWidths::fromWire(jsonAsText(*it));
}

QCoro::Task<void> PrinterConfigPreferences::setRollWidth(QString url, RollWidth width)
{
    Json map = readMap(printer_keys::kRollWidths);
    // The default 80 mm is written out like any other width, so choosing it leaves an entry too.
    map[url.toStdString()] = RollWidths::wire(width).toStdString();
    co_await writeMap(printer_keys::kRollWidths, map);
}

// ---- the ready-slip switch ----

std::optional<bool> PrinterConfigPreferences::readySlipSwitch() const
{
    // Never set is kept apart from off: no value_or here, unlike the enabled flag in load, so the
    // caller decides what an absent switch means.
    return boolEntry(key(printer_keys::kReadySlip)).read();
}

QCoro::Task<void> PrinterConfigPreferences::setReadySlipSwitch(bool on)
{
    co_await write<bool>(printer_keys::kReadySlip, on);
}

} // namespace zarvo
