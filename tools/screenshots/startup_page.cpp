// The screens shown before the application shell: the already-open screen of
// a second copy, the initialisation-failed screen, and the home placeholder.

#include "gallery.h"
#include "gallery_widgets.h"

#include "app_setup/app.h"
#include "app_setup/initialization_failed_app.h"
#include "app_setup/second_copy_app.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

namespace zarvo::gallery {

namespace {
// The screen arrives without a parent and gets one when it joins the frame's layout, so callers
// pass a fresh object and keep no pointer to it. The fixed height overrides the screen's own size
// hint, so one tall screen can't squeeze the others.
QWidget* startupFramed(const QString& caption, QWidget* screen, int height)
{
    auto* box = new QFrame;
    box->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(box);
    auto* label = new QLabel(caption);
    galleryWords(label);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    screen->setFixedHeight(height);
    column->addWidget(screen);
    return box;
}
} // namespace

QWidget* buildStartupPage(const Variant& variant)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    // In this function the variant's locale and theme reach the second-copy screen alone; the two
    // screens after it are built without them.
    SecondCopyConfig config;
    config.locale = variant.locale;
    config.themeMode = variant.dark ? AppThemeMode::dark : AppThemeMode::light;
    column->addWidget(startupFramed(QStringLiteral("Second copy"), new SecondCopyApp(config, [](int) {}), 640));
    // The retry is a coroutine that finishes at once and changes nothing, so pressing it in a
    // gallery has no effect beyond what the screen itself does.
    column->addWidget(startupFramed(QStringLiteral("Launch failed (with retry)"),
                                    new InitializationFailedApp(QStringLiteral("Bad state: the preferences store is closed"),
                                                                []() -> QCoro::Task<void> { co_return; }),
                                    320));
    column->addWidget(startupFramed(QStringLiteral("Home"), new App(CompositionResult{}), 240));
    return page;
}

} // namespace zarvo::gallery
