/*
 * Reads theme, locale, density and window size for a widget by asking its scopes again on each
 * call, so a caller gets the values in force at that moment. Most helpers are a single lookup that
 * hands back one part of the theme. The exception with state is keepInk: it leaves a small child
 * object on the widget, which remembers where the colour comes from and writes it into the palette
 * again when the scopes report a change.
 */
#include "ui/extensions/context_extension.h"

#include "core/constant/app_localizations.h"
#include "ui/extensions/locale_script.h"
#include "ui/layout/wcag_contrast.h"

#include <QApplication>
#include <QPointer>

namespace zarvo {

const AppLocalizations& loc(const QWidget* context) { return Scopes::localizationsOf(context); }

QString locale(const QWidget* context) { return LocaleScript::languageCode(Scopes::localeOf(context)); }

bool isAr(const QWidget* context) { return LocaleScript::isArabicScript(Scopes::localeOf(context)); }

QString bilingualText(const QWidget* context, const char* english, const char* arabic)
{
    return isAr(context) ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

QString textIn(const QWidget* context, const BilingualText& text) { return text.of(locale(context)); }

ThemePtr theme(const QWidget* context) { return Scopes::themeOf(context); }

TextTheme textTheme(const QWidget* context) { return Scopes::themeOf(context)->textTheme; }

TextTheme primaryTextTheme(const QWidget* context) { return Scopes::themeOf(context)->primaryTextTheme; }

ColorScheme colorScheme(const QWidget* context) { return Scopes::themeOf(context)->colorScheme; }

bool isDark(const QWidget* context) { return Scopes::themeOf(context)->colorScheme.isDark(); }

QColor readableInk(const QWidget* context, const QColor& ink)
{
    // A little over 4.5:1, so the ink still reads on a ground a tint off it.
    return WcagContrast::readableOn(ink, colorScheme(context).surfaceContainerHighestOr(), 4.8);
}

namespace {

// The ink a widget keeps in one palette role, a child of the widget: a
// widget's text changes ink (a value set, a state) without a second watch.
class KeptInk : public QObject {
public:
    KeptInk(QWidget* widget, QPalette::ColorRole role) : QObject(widget), role(role) {}
    void apply(QWidget* widget) const
    {
        const QColor color = ink(widget);
        // Setting a palette sends the widget a change event and a repaint, so a scope notice that
        // leaves this ink as it was stops here.
        if (widget->palette().color(role) == color) {
            return;
        }
        // Works on a copy of the widget's palette so its other roles survive. setColor without a
        // colour group writes the active, inactive and disabled groups alike, so a disabled widget
        // shows the same ink.
        QPalette palette = widget->palette();
        palette.setColor(role, color);
        widget->setPalette(palette);
    }
    const QPalette::ColorRole role;
    std::function<QColor(const QWidget*)> ink;
};

} // namespace

void keepInk(QWidget* widget, std::function<QColor(const QWidget*)> ink, QPalette::ColorRole role)
{
    for (QObject* child : widget->children()) {
        // KeptInk has no Q_OBJECT macro, so qobject_cast could not tell it from another QObject;
        // dynamic_cast can.
        if (auto* kept = dynamic_cast<KeptInk*>(child); kept && kept->role == role) {
            kept->ink = std::move(ink);
            kept->apply(widget);
            // The watch registered by the first call already points at this same object and will
            // read the new function from it. Going on would add a second object and a second watch
            // for one role.
            return;
        }
    }
    auto* kept = new KeptInk(widget, role);
    // The function must be set before apply runs, because calling an empty std::function throws.
    kept->ink = std::move(ink);
    kept->apply(widget);
    // The KeptInk is a child of the widget and dies with it, so the null check on the QPointer
    // also keeps the callback from using a widget that is gone.
    watchScopes(widget, [widget, kept = QPointer<KeptInk>(kept)](int) {
        if (kept) {
            kept->apply(widget);
        }
    });
}

QColor pageBackgroundFor(bool dark) { return dark ? QColor::fromRgba(0xFF13151B) : QColor::fromRgba(0xFFF7FAFC); }

QColor pageBackground(const QWidget* context) { return pageBackgroundFor(isDark(context)); }

AppColors colors(const QWidget* context) { return Scopes::themeOf(context)->colors; }

AppSurfaces surfaces(const QWidget* context) { return AppSurfaces(context); }

AppDensity density(const QWidget* context) { return Scopes::densityOf(context); }

ChipColors colorsForTone(const QWidget* context, OrderChipTone tone) { return colorsForTone(colors(context), tone); }

const SchemeColors& zarvoScheme(const QWidget* context) { return isDark(context) ? schemeDark() : schemeLight(); }

double deviceSizeHeight(const QWidget* context) { return mediaSize(context).height(); }
double deviceSizeWidth(const QWidget* context) { return mediaSize(context).width(); }
// A fixed share of the window: 1000 wide gives 400 here, and 800 high gives 200 from
// dynamicHeight.
double dynamicWidth(const QWidget* context) { return 0.4 * deviceSizeWidth(context); }
double dynamicHeight(const QWidget* context) { return 0.25 * deviceSizeHeight(context); }

void closeKeyboard()
{
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
}

QString scopeTypeName(const QMetaObject& type)
{
    QString name = QString::fromLatin1(type.className());
    // className() includes the namespace. In "zarvo::SettingsScope" the last colon is at index 6,
    // so the name is taken from index 7; a class outside any namespace has no colon and keeps its
    // full name.
    const qsizetype colon = name.lastIndexOf(u':');
    return colon >= 0 ? name.mid(colon + 1) : name;
}

} // namespace zarvo
