/*
 * Registers the font files found in the application's resources and turns a family and weight into
 * a QFont that names the registered faces. One process-wide registry holds the load result, the
 * face table and a cache of finished family lists. The lookups call load() first, so the first one
 * made under a GUI application does the registration and later ones read the table. font()
 * resolves each family through faceFor(), which picks the weight with nearestWeight().
 */
#include "ui/layout/app_fonts.h"

#include "core/logging/logger.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace zarvo {

namespace {

struct Registry {
    // Tells "not tried yet" from "tried and failed": ok is false in both cases.
    bool attempted = false;
    bool ok = false;
    // family → weight → registered family name
    QHash<QString, std::map<int, QString>> faces;
    // What font() asks for, by family, fallback and weight: every label asks
    // again each time it restyles.
    QHash<QString, QStringList> families;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Nearest available weight by the CSS font-matching rules.
int nearestWeight(const std::map<int, QString>& available, int desired)
{
    if (available.count(desired)) {
        return desired;
    }
    // The map iterates in ascending order, so weights is sorted; both searches below rely on that
    // to find the closest weight first.
    std::vector<int> weights;
    for (const auto& [w, name] : available) {
        weights.push_back(w);
    }
    auto firstAbove = [&](int from, int limit) -> std::optional<int> {
        for (int w : weights) {
            if (w > from && w <= limit) {
                return w;
            }
        }
        return std::nullopt;
    };
    auto lastBelow = [&](int from) -> std::optional<int> {
        for (auto it = weights.rbegin(); it != weights.rend(); ++it) {
            if (*it < from) {
                return *it;
            }
        }
        return std::nullopt;
    };
    // From 400 to 500 the search goes up to 500, then down, then above 500: a wish for 400 gets
    // 500 from {300, 500, 700}, but 300 from {300, 700}.
    if (desired >= 400 && desired <= 500) {
        if (auto w = firstAbove(desired, 500)) {
            return *w;
        }
        if (auto w = lastBelow(desired)) {
            return *w;
        }
        if (auto w = firstAbove(500, 1000)) {
            return *w;
        }
    } else if (desired < 400) {
        // Light weights look lighter first: 300 gets 200 from {200, 400}.
        if (auto w = lastBelow(desired)) {
            return *w;
        }
        if (auto w = firstAbove(desired, 1000)) {
            return *w;
        }
    } else {
        // Heavy weights look heavier first: 600 gets 700 from {500, 700}.
        if (auto w = firstAbove(desired, 1000)) {
            return *w;
        }
        if (auto w = lastBelow(desired)) {
            return *w;
        }
    }
    // The map must not be empty here; faceFor() checks that before calling.
    return weights.front();
}

} // namespace

bool AppFonts::load()
{
    Registry& r = registry();
    if (r.attempted) {
        return r.ok;
    }
    // The font database needs a GUI application. Returning before attempted is set lets a later
    // call try again.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return false;
    }
    // Set before the loop, so a failed file is not retried on every lookup.
    r.attempted = true;
    r.ok = true;
    // Files are named <Family>-<weight>.woff2 (or .ttf).
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]+)-(\\d{3})\\.(?:woff2?|ttf)\\z"));
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = pattern.match(file);
        if (!m.hasMatch()) {
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            // One bad file makes the result false, but the remaining files are still registered
            // and usable.
            r.ok = false;
            logger().warning(QStringLiteral("Bundled font not loaded: ") + file);
            continue;
        }
        // "Poppins-500.woff2" is stored under "Poppins" and 500. If a family and weight come in
        // two formats, the file later in name order replaces the earlier entry.
        r.faces[m.captured(1)][m.captured(2).toInt()] = families.first();
    }
    // With no matching file the loop reports no failure, so the empty table is checked separately.
    if (r.faces.isEmpty()) {
        r.ok = false;
    }
    return r.ok;
}

// Does not start loading: the answer is false until load() has run with success.
bool AppFonts::isLoaded() { return registry().ok; }

QString AppFonts::faceFor(const QString& family, int weight)
{
    load();
    const Registry& r = registry();
    const auto it = r.faces.constFind(family);
    if (it == r.faces.constEnd() || it->empty()) {
        return family;
    }
    return it->at(nearestWeight(*it, weight));
}

QList<int> AppFonts::weightsOf(const QString& family)
{
    load();
    QList<int> out;
    const auto it = registry().faces.constFind(family);
    if (it != registry().faces.constEnd()) {
        for (const auto& [w, name] : *it) {
            out << w;
        }
    }
    return out;
}

QFont AppFonts::font(const QString& family, const QStringList& fallback, int weight)
{
    load();
    Registry& r = registry();
    // The newlines keep the names apart, as in "Poppins\nAlmarai\n500"; the order of the fallbacks
    // is part of the key.
    QString key = family;
    for (const QString& f : fallback) {
        key += u'\n' + f;
    }
    key += u'\n' + QString::number(weight);
    QStringList families = r.families.value(key);
    // A stored list has at least one entry, so an empty one means the key is not cached.
    if (families.isEmpty()) {
        families << faceFor(family, weight);
        for (const QString& f : fallback) {
            families << faceFor(f, weight);
        }
        // Neither text face has the emoji our texts use ("Welcome Back 👋"):
        // the bundled emoji face comes last, whatever the machine has.
        if (r.faces.contains(QStringLiteral("NotoColorEmoji"))) {
            families << faceFor(QStringLiteral("NotoColorEmoji"), 400);
        }
        // Until the faces are registered (there is no application yet) the
        // answer is the families' own names, and is not kept.
        if (r.attempted) {
            r.families.insert(key, families);
        }
    }
    QFont font;
    font.setFamilies(families);
    // Only the weight given to QFont is clamped; the faces above were chosen with the weight as
    // asked.
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return font;
}

QFont AppFonts::scaled(QFont font, double factor)
{
    // pixelSize() is -1 for a font sized in points. Pixel sizes are whole numbers, so 14 times
    // 1.25 gives 18, and the minimum of 1 keeps a small factor from producing an invalid size.
    if (font.pixelSize() > 0) {
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
    } else if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    }
    return font;
}

} // namespace zarvo
