/*
 * Turns printer references and location bindings into JSON objects and back, and makes printer
 * names fit to show. A LocationPrinter nests a PrinterRef and leaves the `printer` object to
 * PrinterRef's own fromMap and toMap, so a reference that does not decode drops the whole binding.
 */
#include "features/printing/domain/printer_config.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/outside_text.h"

namespace zarvo {

QString PrinterConfig::toString() const
{
    return QStringLiteral("PrinterConfig(name: ") + name + QStringLiteral(", url: ") + url
        + QStringLiteral(", connectionType: ") + connectionType + QStringLiteral(", enabled: ")
        + (enabled ? QStringLiteral("true") : QStringLiteral("false")) + u')';
}

std::optional<PrinterRef> PrinterRef::fromMap(const Json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    std::optional<QString> url = json_reader::textOf(value, "url");
    std::optional<QString> name = json_reader::textOf(value, "name");
    // Only a missing text is refused here; an empty url or name passes, unlike an empty location
    // code below.
    if (!url || !name) {
        return std::nullopt;
    }
    return PrinterRef{*url, *name,
                      json_reader::textOf(value, "connection_type").value_or(QLatin1String(connection_types::kSystem))};
}

Json PrinterRef::toMap() const
{
    return Json{{"url", url.toStdString()}, {"name", name.toStdString()}, {"connection_type", connectionType.toStdString()}};
}

std::optional<LocationPrinter> LocationPrinter::fromMap(const Json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::optional<QString> code = json_reader::textOf(value, "location_code");
    if (!code || code->isEmpty()) {
        return std::nullopt;
    }
    const auto printer = value.find("printer");
    // The iterator is compared with end() first, since a missing `printer` key leaves nothing to
    // dereference.
    std::optional<PrinterRef> ref = printer == value.end() ? std::nullopt : PrinterRef::fromMap(*printer);
    if (!ref) {
        return std::nullopt;
    }
    return LocationPrinter{*code, json_reader::textOf(value, "location_name"), std::move(*ref)};
}

Json LocationPrinter::toMap() const
{
    Json out = Json::object();
    out["location_code"] = locationCode.toStdString();
    if (locationName) {
        out["location_name"] = locationName->toStdString();
    }
    out["printer"] = printer.toMap();
    return out;
}

QString plainPrinterName(const QString& text)
{
    QString plain = neutraliseBidiControls(text);
    for (QChar& c : plain) {
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            c = u' ';
        }
    }
    // Runs of whitespace shrink to one space before the length is measured, so padding does not
    // use up the limit.
    plain = plain.simplified();
    if (plain.size() > kMaxPrinterNameLength) {
        plain.truncate(kMaxPrinterNameLength);
        // Never half a surrogate pair at the cut.
        if (plain.back().isHighSurrogate()) {
            // The low half was the 81st unit, so 79 units remain.
            plain.chop(1);
        }
        // The cut can fall just after a space, which would stay at the end.
        plain = plain.trimmed();
    }
    return plain;
}

} // namespace zarvo
