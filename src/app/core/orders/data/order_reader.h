/*
 * Wraps one JSON object together with its model name and its path in the answer, so that each
 * typed read returns a value or throws an error saying where it stopped. The opt reads return an
 * optional or a pointer, and the req reads turn a missing one into a failure. Calls into the wire
 * decoders go through guarded, which adds model and path to their plain exceptions. For nested
 * data the caller builds another Reader, with a path made by at and indexed.
 */
#pragma once

// The reading rules every order shape of the back-end shares: one object of
// one model at a time, each read naming the model and the key path, so a
// failure says where the shape broke ("OrderItemModel at
// orders[3].items[0].name: missing required key").

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"
#include "core/sync/dtos/wire_decoding.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <cmath>
#include <optional>

namespace zarvo::orders_wire {

// A type of its own so that guarded can tell an error that already carries a path from a bare one.
// Code that catches WireDecodeException still catches it.
class OrderDecodeError : public wire::WireDecodeException {
public:
    using wire::WireDecodeException::WireDecodeException;
};

inline QString typeName(const Json& value)
{
    return QString::fromLatin1(value.type_name());
}

// An empty path gives the bare key, so there is no leading dot: "" and "items" make "items",
// "orders[3]" and "items" make "orders[3].items".
inline QString joined(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

// Counts from zero, as the JSON array does: the first entry of "items" is "items[0]".
inline QString indexed(const QString& path, size_t index)
{
    return path + u'[' + QString::number(index) + u']';
}

[[noreturn]] inline void fail(const char* model, const QString& path, const QString& cause)
{
    throw OrderDecodeError(QStringLiteral("%1 at %2: %3")
                               .arg(QLatin1String(model), path.isEmpty() ? QStringLiteral("(root)") : path, cause));
}

// One object of one model: every read names the model and the key path.
class Reader {
public:
    Reader(const Json& map, const char* model, QString path) : m_map(map), m_model(model), m_path(std::move(path))
    {
        // Checked once here, so the reads below can look up keys without asking again whether the
        // map is an object.
        if (!map.is_object()) {
            fail(m_model, m_path, QStringLiteral("expected an object, found %1").arg(typeName(map)));
        }
    }

    [[nodiscard]] const Json& map() const { return m_map; }
    [[nodiscard]] QString at(const char* key) const { return joined(m_path, QLatin1String(key)); }
    [[noreturn]] void failAt(const char* key, const QString& cause) const { fail(m_model, at(key), cause); }
    [[nodiscard]] bool has(const char* key) const { return wire::has(m_map, key); }
    // Absent and explicit null both come back as nullptr, so callers need one test. The pointer
    // leads into the document itself and is not a copy.
    [[nodiscard]] const Json* value(const char* key) const
    {
        const Json* found = wire::find(m_map, key);
        return found && !found->is_null() ? found : nullptr;
    }

    template <class T>
    T required(std::optional<T> found, const char* key) const
    {
        if (!found) {
            failAt(key, QStringLiteral("missing required value"));
        }
        return std::move(*found);
    }

    template <class F>
    auto guarded(const char* key, F read) const
    {
        // The narrower handler has to come first. OrderDecodeError derives from
        // WireDecodeException, so in the other order an error that already names its place would
        // be wrapped again with a second model and path.
        try {
            return read();
        } catch (const OrderDecodeError&) {
            throw;
        } catch (const wire::WireDecodeException& error) {
            failAt(key, QString::fromUtf8(error.what()));
        }
    }

    std::optional<qint64> optInt(const char* key) const
    {
        return guarded(key, [&] { return wire::decodeInt(m_map, key); });
    }
    qint64 reqInt(const char* key) const { return required(optInt(key), key); }
    std::optional<double> optReal(const char* key) const
    {
        return guarded(key, [&] { return wire::decodeReal(m_map, key); });
    }
    std::optional<QString> optText(const char* key) const
    {
        return guarded(key, [&] { return wire::decodeText(m_map, key); });
    }
    QString reqText(const char* key) const { return required(optText(key), key); }
    std::optional<bool> optFlag(const char* key) const
    {
        return guarded(key, [&] { return wire::decodeFlag(m_map, key); });
    }
    bool reqFlag(const char* key) const { return required(optFlag(key), key); }
    // Returns a copy of the object. A Reader built on it keeps only a reference, so the copy must
    // sit in a named variable for as long as that Reader is used.
    std::optional<Json> optObject(const char* key) const
    {
        const Json* found = value(key);
        if (!found) {
            return std::nullopt;
        }
        if (!found->is_object()) {
            failAt(key, QStringLiteral("expected an object, found %1").arg(typeName(*found)));
        }
        return *found;
    }
    Json reqObject(const char* key) const { return required(optObject(key), key); }
    // Like reqObject but without the copy: the result refers into the held document, which suits
    // large objects and direct passing to another decoder.
    const Json& reqObjectRef(const char* key) const
    {
        const Json* found = value(key);
        if (!found) {
            failAt(key, QStringLiteral("missing required value"));
        }
        if (!found->is_object()) {
            failAt(key, QStringLiteral("expected an object, found %1").arg(typeName(*found)));
        }
        return *found;
    }
    std::optional<BilingualText> optBilingual(const char* key) const
    {
        const Json* object = value(key);
        if (!object) {
            return std::nullopt;
        }
        if (!object->is_object()) {
            failAt(key, QStringLiteral("expected an object, found %1").arg(typeName(*object)));
        }
        // A missing or null language stays at its default, so {} yields an empty text and not
        // "none", and reqBilingual accepts it.
        BilingualText text;
        if (const Json* en = wire::find(*object, "en"); en && !en->is_null()) {
            text.en = jsonAsText(*en);
        }
        if (const Json* ar = wire::find(*object, "ar"); ar && !ar->is_null()) {
            text.ar = jsonAsText(*ar);
        }
        return text;
    }
    BilingualText reqBilingual(const char* key) const { return required(optBilingual(key), key); }
    std::optional<QDateTime> optDate(const char* key) const
    {
        const Json* found = value(key);
        if (!found) {
            return std::nullopt;
        }
        if (found->is_number()) {
            // A double holds whole numbers exactly up to 2^53, about 9.007e15, so whole
            // milliseconds inside the limit below lose nothing here.
            const double millis = found->get<double>();
            // Past ±8.64e15 ms (the widest dates a clock writes) no whole
            // number of milliseconds stands behind it: 1e300 fails, never rounds.
            if (!std::isfinite(millis) || std::fabs(millis) > 8.64e15) {
                failAt(key, QStringLiteral("not a time"));
            }
            // Fractions round to the nearest millisecond, halves away from zero: 1500.4 becomes
            // 1500 and 1500.5 becomes 1501, counted from the UTC epoch and then shown in local
            // time.
            return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(millis)), QTimeZone::utc()).toLocalTime();
        }
        if (!found->is_string()) {
            failAt(key, QStringLiteral("expected a date-time text or milliseconds, found %1").arg(typeName(*found)));
        }
        const auto parsed = wire::parseIsoDateTime(wire::qstr(*found));
        if (!parsed) {
            failAt(key, QStringLiteral("\"%1\" is not an ISO-8601 date-time").arg(wire::qstr(*found)));
        }
        return parsed;
    }
    QDateTime reqDate(const char* key) const { return required(optDate(key), key); }
    // A list (absent or null: none); anything else fails.
    const Json* optList(const char* key) const
    {
        const Json* found = value(key);
        if (found && !found->is_array()) {
            failAt(key, QStringLiteral("expected a list, found %1").arg(typeName(*found)));
        }
        return found;
    }
    const Json& reqList(const char* key) const
    {
        const Json* found = optList(key);
        // Only an absent or null list fails; an empty one is returned as it is.
        if (!found) {
            failAt(key, QStringLiteral("missing required value"));
        }
        return *found;
    }

private:
    // Neither the object nor the model name is copied. The document must outlive the Reader, and
    // the name is best a string literal.
    const Json& m_map;
    const char* m_model;
    QString m_path;
};

} // namespace zarvo::orders_wire
