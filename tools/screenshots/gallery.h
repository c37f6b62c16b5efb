#pragma once

// The pages the screenshot tool can render. Each issue that adds widgets adds
// its page here.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <coroutine>
#include <functional>

namespace zarvo::gallery {

struct Variant;

struct Page {
    QString name;  // on the command line and in file names
    QString title;
    std::function<QWidget*()> build;
    // For pages whose widgets take the locale and brightness themselves.
    std::function<QWidget*(const Variant&)> buildForVariant = {};
};

[[nodiscard]] const QList<Page>& pages();

// One rendering of a page.
struct Variant {
    QLocale locale;
    bool dark = false;
    int width = 1400;
    [[nodiscard]] QString suffix() const; // en-light-wide …
};

// For a page's build: the application's language is the variant's (widgets
// read their texts as they are made) and motion is off; the language goes
// back when it ends.
class VariantLanguage {
public:
    explicit VariantLanguage(const Variant& variant);
    ~VariantLanguage();
    VariantLanguage(const VariantLanguage&) = delete;
    VariantLanguage& operator=(const VariantLanguage&) = delete;

private:
    QLocale m_previous;
};

[[nodiscard]] QList<Variant> standardVariants(int compactWidth = 480, int wideWidth = 1400);

// Renders `page` under `variant` and writes `<dir>/<page>-<suffix>.png`.
// Returns the file written, or an empty string on failure.
QString renderToFile(const Page& page, const Variant& variant, const QString& dir);
// Lays `page` out for `variant`, as a window of its width would, and hands
// the laid-out host to `inspect`: one layout serves every check of a page.
void inspectLaidOut(const Page& page, const Variant& variant, const std::function<void(const QWidget& host)>& inspect);
// The width a laid-out page takes: more than its variant's width when
// something in it cannot shrink to fit.
[[nodiscard]] int laidOutWidth(const QWidget& host);
// The scroll bars of a laid-out page that can show and do not take the
// kit's look, each named by the widgets it sits in.
[[nodiscard]] QStringList foreignScrollBars(const QWidget& host);
// The controls of a laid-out page that take the focus and have no name a
// screen reader can say, each named by the widgets it sits in.
[[nodiscard]] QStringList unnamedControls(const QWidget& host);
// The enabled text labels of a laid-out page whose drawn ink stands below
// 4.5:1 against the ground drawn under it (3:1 for large text), each named
// by the widgets it sits in, its text and the ratio measured.
[[nodiscard]] QStringList lowContrastLabels(const QWidget& host);

// The texts of a laid-out page that an Arabic reader would find left in
// English: every shown text and accessible name with Latin letters and no
// Arabic letter, once the allowed Latin (codes, numbers, units, addresses,
// brand names: tests/e2e/driver/latin_allowed.txt, the rule the end-to-end
// driver holds a page to) is taken out; a widget that shows code in a
// fixed-pitch face (code_face.h) is not read. Each is named by the widgets it
// sits in and its text.
[[nodiscard]] QStringList latinOnlyTexts(const QWidget& host);
// Whether `text` would be such a text on an Arabic page.
[[nodiscard]] bool isLatinOnlyProse(const QString& text);

// What a "loading", "printing" or "charging" sample waits on: an answer that
// does not come while its page is drawn. Once the page is drawn and gone the
// gallery ends every such wait, so the work parked on it unwinds and frees
// itself instead of staying suspended until the tool exits. Code after the
// await must not touch the stand-in that awaited: its page is gone.
struct UntilPageGone {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> parked) const;
    void await_resume() const noexcept {}
};

QWidget* buildTokensPage();
QWidget* buildStartupPage(const Variant& variant);
QWidget* buildFeedbackPage(const Variant& variant);
QWidget* buildCardsPage(const Variant& variant);
QWidget* buildChipsPage(const Variant& variant);
QWidget* buildValuesPage(const Variant& variant);
QWidget* buildDecorationsPage(const Variant& variant);
QList<Page> scannerPages();
QList<Page> tablePages();
QList<Page> chromePages();
QList<Page> kitInputPages();
QList<Page> kitControlPages();
QList<Page> signinPages();
QList<Page> settingsPages();
QList<Page> printingPages();
QList<Page> checkoutPages();
QList<Page> ordersPages();
QList<Page> deliveryPages();
QList<Page> tillSessionPages();
QList<Page> cataloguePages();
QList<Page> returnsPages();
QList<Page> attendancePages();
QList<Page> scannerDeskPages();
QList<Page> tillPages();
QList<Page> ordersEditorsPages();
QList<Page> tillStatusPages();
QList<Page> locationPages();
QList<Page> ticketsPages();
QList<Page> tasksPages();
QList<Page> notificationsPages();
QList<Page> inventoryPages();
QList<Page> landingScreenPages();
QList<Page> landingPersonalPages();
QList<Page> landingPalettePages();
QList<Page> landingMorePages();
QList<Page> landingAttentionPages();
QList<Page> designSystemPages();
QWidget* buildScaffoldPage(const Variant& variant);
QWidget* buildModalsPage(const Variant& variant);
QWidget* buildKeyboardPage(const Variant& variant);
QWidget* buildFiltersPage(const Variant& variant);
QWidget* buildPagedListPage(const Variant& variant);
QWidget* buildMotionPage(const Variant& variant);

} // namespace zarvo::gallery
