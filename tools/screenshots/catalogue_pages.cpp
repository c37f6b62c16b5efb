// Gallery pages of the till's catalogue, customers and scanner screens over
// demonstration data: the catalogue pane (grid widths, the compact list,
// placeholders, the empty state, alerts, long Arabic names), the product
// note modal's body, the customers page, the customer picker, the scanner
// pane and the camera page. Each sample runs its own holders over a
// catalogue kept in memory.

#include "catalogue_samples.h"
#include "gallery.h"
#include "gallery_widgets.h"
#include "gallery_till.h"
#include "still_camera.h"

#include "core/components/database/daos/orders_dao.h"
#include "core/helpers/clock.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till/application/pos_order_entry.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"
#include "features/till_catalog/domain/pos_customer_use_case.h"
#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till_catalog/view/camera_scanner_pane.h"
#include "features/till_catalog/view/catalog_pane.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "features/till/view/checkout_texts.h"
#include "features/till_catalog/view/customer_selection_flow.h"
#include "features/till_catalog/view/customers_page.h"
#include "features/till_catalog/view/scanner_pane.h"
#include "features/till_catalog/view/product_note_modal.h"
#include "ui/widgets/picture_source.h"
#include "ui/widgets/scanner/camera_preview.h"

#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

namespace sale = PosOrdersEvents;
namespace catalog = PosCatalogEvents;

// A feed that hands over one value, as a database query's first result.
template <class T>
class StillFeed final : public LiveFeed<T> {
public:
    // The constructor takes the value by copy and moves it in, so a caller can pass either a
    // temporary list or a named one.
    explicit StillFeed(T value) : m_value(std::move(value)) {}
    void listen(QObject* context, std::function<void(const T&)> onValue, std::function<void(const LoggedError&)>) override
    {
        // Delivery is queued, so nothing arrives inside listen() itself; the value lands when the
        // context's event loop next runs. The lambda carries its own copies of the value and the
        // callback, so it doesn't need the feed to outlive the call. If the context is destroyed
        // first, Qt drops the queued call.
        QMetaObject::invokeMethod(context, [value = m_value, onValue] { onValue(value); }, Qt::QueuedConnection);
    }

private:
    T m_value;
};

// A feed that never delivers: a catalogue still being downloaded.
template <class T>
class SilentFeed final : public LiveFeed<T> {
public:
    // Both callbacks are discarded, so a listener gets neither a value nor an error and stays in
    // its waiting state for as long as it listens.
    void listen(QObject*, std::function<void(const T&)>, std::function<void(const LoggedError&)>) override {}
};

// Both names are UTF-8 text pasted unescaped into a JSON object, so they must not contain double
// quotes or backslashes. The two-argument arg() replaces both markers in one pass, which keeps a
// percent sign in the first name from being taken for a marker.
PosItemEntity demoItem(qint64 id, const char* en, const char* ar, double price, bool picture = true)
{
    PosItemEntity item;
    item.id = id;
    item.name = QStringLiteral(R"({"en":"%1","ar":"%2"})").arg(QString::fromUtf8(en), QString::fromUtf8(ar));
    item.price = price;
    item.taxPercent = 15;
    // The id is padded to five digits behind an eight-digit prefix, which gives thirteen digits:
    // item 7 becomes 6281000000007. An id above 99999 would make the code longer.
    item.barcode = QStringLiteral("62810000%1").arg(id, 5, 10, QLatin1Char('0'));
    if (picture) {
        // DemoPictures ignores the address it is handed and draws from the owner key, so it does
        // not download this picture.
        item.image = QStringLiteral("https://demo.zarvodesk.sa/media/item-%1.png").arg(id);
    }
    return item;
}

// The list is built afresh on each call, so a caller may change its copy freely. Ids run from 1 in
// list order, so position n holds id n + 1. The samples pick items by position, and moving a row
// changes what they show.
std::vector<PosItemEntity> demoItems()
{
    std::vector<PosItemEntity> items{
        demoItem(1, "Arabic coffee, 250 g", "قهوة عربية ٢٥٠ غ", 35),
        demoItem(2, "Sukkari dates, large gift box for Ramadan evenings", "تمر سكري، علبة هدايا كبيرة لأمسيات رمضان", 89.5),
        demoItem(3, "Cardamom", "هيل", 9.5),
        demoItem(4, "Saffron tea", "شاي بالزعفران", 18.25, false),
        demoItem(5, "Rose water", "ماء الورد", 12),
        demoItem(6, "Date cake", "كعكة التمر", 22),
        demoItem(7, "Mint", "نعناع", 3.5, false),
        demoItem(8, "Honey, Sidr, 500 g", "عسل سدر ٥٠٠ غ", 140),
        demoItem(9, "Pistachio maamoul", "معمول بالفستق", 45),
        demoItem(10, "Laban", "لبن", 4.75),
        demoItem(11, "Karak tea", "شاي كرك", 6),
        demoItem(12, "Frankincense", "لبان", 25),
    };
    items[1].description = QStringLiteral(R"({"en":"Hand-picked, Qassim","ar":"منتقاة يدويًا من القصيم"})");
    // Position 2 is the cardamom, which the first catalogue sample also puts in its cart, so an
    // alert and a cart quantity fall on the same item.
    items[2].alertTitle = QStringLiteral(R"({"en":"Check the expiry date","ar":"تحقق من تاريخ الانتهاء"})");
    items[7].alertTitle = QStringLiteral(R"({"en":"Ask for ID","ar":"اطلب الهوية"})");
    return items;
}

std::vector<PosCategoryEntity> demoCategories()
{
    std::vector<PosCategoryEntity> categories;
    const char* names[][2] = {{"Coffee", "قهوة"}, {"Dates", "تمور"}, {"Spices", "بهارات"}, {"Sweets", "حلويات"},
                              {"Dairy", "ألبان"}, {"Gifts", "هدايا"}};
    // The bound has to match the number of rows in names: a larger one reads past the array, a
    // smaller one drops categories. Ids start at 1, so Coffee is 1 and Gifts is 6.
    for (int i = 0; i < 6; ++i) {
        PosCategoryEntity category;
        category.id = i + 1;
        category.name = QStringLiteral(R"({"en":"%1","ar":"%2"})").arg(QString::fromUtf8(names[i][0]), QString::fromUtf8(names[i][1]));
        categories.push_back(category);
    }
    return categories;
}

// The demonstration catalogue: every list at once, or nothing at all while
// "downloading".
class DemoCatalog final : public PosCatalogRepository {
public:
    // The flag silences only the root categories and the items by category. Subcategories,
    // searches and barcode lookups answer in either mode.
    explicit DemoCatalog(bool downloading = false) : m_downloading(downloading) {}
    std::shared_ptr<PosCategoriesFeed> watchRootCategories() override
    {
        if (m_downloading) {
            return std::make_shared<SilentFeed<std::vector<PosCategoryEntity>>>();
        }
        return std::make_shared<StillFeed<std::vector<PosCategoryEntity>>>(demoCategories());
    }
    std::shared_ptr<PosCategoriesFeed> watchSubcategories(qint64) override
    {
        // An empty list is still delivered, so a listener learns that there are no subcategories
        // instead of waiting as it would on a SilentFeed.
        return std::make_shared<StillFeed<std::vector<PosCategoryEntity>>>(std::vector<PosCategoryEntity>{});
    }
    // The category is ignored: whichever one is picked, the same twelve items come back.
    std::shared_ptr<PosItemsFeed> watchItemsByCategory(std::optional<qint64>) override
    {
        if (m_downloading) {
            return std::make_shared<SilentFeed<PosItemList>>();
        }
        return std::make_shared<StillFeed<PosItemList>>(PosItemList(demoItems()));
    }
    std::shared_ptr<PosItemsFeed> searchItems(QString text) override { return matching(text); }
    std::shared_ptr<PosItemsFeed> searchItemsInCategory(QString text, qint64) override { return matching(text); }
    // The code is taken by value, so it lives in the coroutine's own frame. The comparison is
    // exact, and an unknown code ends in an empty optional, not an error.
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString code) override
    {
        for (const PosItemEntity& item : demoItems()) {
            if (item.barcode == code) {
                co_return item;
            }
        }
        co_return std::nullopt;
    }

private:
    std::shared_ptr<PosItemsFeed> matching(const QString& text)
    {
        std::vector<PosItemEntity> found;
        for (const PosItemEntity& item : demoItems()) {
            // The comparison runs over the whole stored JSON name, so one search covers both
            // languages: "mint" and "نعناع" both find item 7. Empty text is contained in every
            // name and returns all twelve items, while "zzz" matches none and yields an empty list
            // that is still delivered.
            if (item.name.contains(text, Qt::CaseInsensitive)) {
                found.push_back(item);
            }
        }
        return std::make_shared<StillFeed<PosItemList>>(PosItemList(std::move(found)));
    }
    bool m_downloading;
};

// Pictures drawn on the spot: a tinted square with the item's number.
class DemoPictures final : public PictureSource {
public:
    QCoro::Task<QString> pictureFile(QUrl, QString owner) override
    {
        // The folder is static, so all DemoPictures objects share it, and a picture drawn for one
        // sample is reused by the next. It is created on the first call and removed when the
        // program exits normally, so the returned paths are good only within this run.
        static QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(owner + QStringLiteral(".png"));
        if (!QFile::exists(file)) {
            QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
            // An owner that is not a number converts to 0 and gets hue 0. Otherwise the hue steps
            // by 47 degrees per id and wraps at 360: item 3 gets 141, item 8 gets 376 - 360 = 16.
            // Neighbouring items therefore look clearly different.
            const int id = owner.toInt();
            image.fill(QColor::fromHsv((id * 47) % 360, 70, 235));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor::fromHsv((id * 47) % 360, 150, 170));
            painter.setPen(Qt::NoPen);
            // An 80-pixel circle set 40 pixels in from the left and top is centred in the
            // 160-pixel square. It uses the background's hue with more saturation and less
            // brightness.
            painter.drawEllipse(QRectF(40, 40, 80, 80));
            // The painter has to finish before the image is saved, since it is still active on the
            // image until then.
            painter.end();
            image.save(file);
        }
        co_return file;
    }
};

// The holders are shared pointers, so copying a Till gives a second handle on the same order and
// catalogue state, not a separate till.
struct Till {
    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<PosCatalogBloc> catalog;
    TillCatalogServices services;
};

// Each call builds a separate set of holders, so carts and searches in one sample do not reach
// another. The new order is requested before the function returns, which puts it ahead of the
// AddItem events that callers send afterwards.
Till till(bool downloading = false)
{
    Till t;
    // The cleanup callback reports a draft as deleted without touching storage, in keeping with a
    // use case built over NoDatabase.
    t.orders = makeHolder<PosOrdersBloc>(std::make_shared<CreateOrderUseCase>(std::make_shared<NoDatabase>()),
                                         [](qint64) -> QCoro::Task<DraftCleanup> { co_return DraftCleanup::deleted; });
    // The catalogue holder and the services get the same lookup, so both read from one DemoCatalog
    // with the same downloading flag.
    auto lookup = std::make_shared<WatchCatalogUseCase>(std::make_shared<DemoCatalog>(downloading));
    t.catalog = makeHolder<PosCatalogBloc>(lookup);
    t.services.orders = std::make_shared<PosOrderEntry>(t.orders);
    t.services.catalog = t.catalog;
    t.services.catalogLookup = lookup;
    t.services.pictures = std::make_shared<DemoPictures>();
    // The phase feed is set only for the downloading till; otherwise bootstrapPhase keeps its
    // default. The silent catalogue and the reported phase have to go together for the sample to
    // show a first download.
    if (downloading) {
        t.services.bootstrapPhase = [] {
            return std::make_shared<StillFeed<QString>>(QStringLiteral("in_progress"));
        };
    }
    t.orders->add(sale::CreateNewOrder{});
    t.catalog->add(catalog::Started{});
    return t;
}

// The layout makes the screen a child of the box, so the box owns it. The box itself has no parent
// until catalogueGalleryPage adds it to a page.
QWidget* catalogueSample(const QString& caption, QWidget* screen, const Till& t, QSize size)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    galleryWords(label);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    screen->setFixedSize(size);
    column->addWidget(screen);
    // The builders' Till is a local that goes away while the screen lives on, so the keeper holds
    // on to both holders. Only these two are kept here; a sample that adds another holder, such as
    // customers, must keep it itself.
    auto* keeper = new Keeper(box);
    keeper->held.push_back(t.orders);
    keeper->held.push_back(t.catalog);
    return box;
}

QWidget* catalogueGalleryPage(const QList<QWidget*>& samples)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    for (QWidget* widget : samples) {
        // The alignment leaves each sample at its fixed size at the top of its cell. Leading means
        // the left edge in a left-to-right layout and the right edge in a right-to-left one.
        layout->addWidget(widget, 0, Qt::AlignTop | Qt::AlignLeading);
    }
    settle();
    // The pictures decode off the UI thread: let them land.
    for (int i = 0; i < 20; ++i) {
        // Sleeping gives the decoding threads time, and the settle() after it lets their results
        // in. Twenty rounds add at least 200 ms to each page, and a picture that takes longer than
        // the whole wait would be absent from it.
        QThread::msleep(10);
        settle();
    }
    return page;
}

QWidget* buildCatalogue(const Variant& variant)
{
    // This is a named local so that it lives until the builder returns, while the widgets are made
    // and settled. An unnamed temporary would be gone at the end of this statement.
    const VariantLanguage language(variant);
    // The 24 is the page's left and right margins of 12 each, set in catalogueGalleryPage. With a
    // variant 400 wide, room is 376, so a sample that asks for 380 is drawn at 376; the other
    // builders limit their widths the same way.
    const int room = variant.width - 24;
    QList<QWidget*> samples;
    // The optional step runs only after the pane has been placed and settled, so it acts on a
    // screen that has had its first data. The second settle() lets the effects of that step land
    // before the next sample is made.
    const auto pane = [&](const QString& caption, Till t, bool compact, int width, int height,
                          const std::function<void(Till&, CatalogPane*)>& then = {}) {
        // A compact pane gets a callback that does nothing, while a wide one gets an empty
        // std::function, which tests as false and must not be called.
        auto* made = new CatalogPane(t.services, compact, compact ? std::function<void()>([] {}) : std::function<void()>{});
        samples << catalogueSample(caption, made, t, QSize(std::min(width, room), height));
        settle();
        if (then) {
            then(t, made);
            settle();
        }
    };
    {
        Till t = till();
        // The events are sent before the pane exists; they go to the order holder, which the pane
        // then reaches through its services.
        t.orders->add(sale::AddItem{demoItems()[0], 3});
        t.orders->add(sale::AddItem{demoItems()[2], 1});
        pane(QStringLiteral("990 wide: 4 columns, two items in the cart, alerts"), t, false, 990, 560);
    }
    pane(QStringLiteral("700 wide: 2 columns"), till(), false, 700, 480);
    pane(QStringLiteral("500 wide: 1 column"), till(), false, 500, 420);
    pane(QStringLiteral("Compact list"), till(), true, 380, 560);
    pane(QStringLiteral("First download running: placeholders"), till(true), false, 990, 400);
    // The text in the search field and the search itself are set separately: setSearchText fills
    // the pane, and the Searched event goes to the catalogue holder. Both must carry the same
    // words for the picture to be consistent.
    pane(QStringLiteral("A search that finds nothing"), till(), false, 990, 360,
         [](Till& t, CatalogPane* p) { p->setSearchText(QStringLiteral("zzz")); t.catalog->add(catalog::Searched{QStringLiteral("zzz")}); });
    return catalogueGalleryPage(samples);
}

PosCustomerEntity demoCustomer(qint64 id, const char* name, const char* phone, const char* email = nullptr)
{
    PosCustomerEntity customer;
    customer.id = id;
    customer.fullName = QString::fromUtf8(name);
    customer.phoneNumber = QString::fromUtf8(phone);
    // A null email leaves the field at its default, as for customers 13 and 16, so the samples
    // cover rows with and without one.
    if (email) {
        customer.email = QString::fromUtf8(email);
    }
    return customer;
}

// The device's customers in the forms they were typed in.
std::vector<PosCustomerEntity> demoCustomers()
{
    // The numbers are kept as typed: with a plus and spaces, in local form, with a bare country
    // code, and with a 00 prefix. The picker sample types the first one exactly as written here,
    // so changing it affects which customer that sample shows as picked.
    return {
        demoCustomer(12, "Sara Al-Qahtani", "+966 50 123 4567", "sara.q@example.sa"),
        demoCustomer(13, "محمد العتيبي", "0551234567"),
        demoCustomer(14, "Omar Haddad", "966561112233", "omar@example.sa"),
        demoCustomer(15, "نورة بنت عبدالعزيز الشمري", "00966 54 999 0001", "noura.alshammari.family@example.sa"),
        demoCustomer(16, "Lina", "0112345678"),
    };
}

// A customers holder fed the demonstration rows as the stream would.
std::shared_ptr<PosCustomersBloc> demoCustomersHolder(std::vector<PosCustomerEntity> customers)
{
    auto holder = makeHolder<PosCustomersBloc>(std::make_shared<PosCustomerUseCase>(std::make_shared<NoDatabase>()));
    // The list is pushed in as an event because the use case sits on NoDatabase. An empty list
    // goes the same way, which is how the "No customers" sample is made.
    holder->add(PosCustomersEvents::Updated{std::move(customers)});
    return holder;
}

QWidget* buildCustomers(const Variant& variant)
{
    const VariantLanguage language(variant);
    const int room = variant.width - 24;
    QList<QWidget*> samples;
    const auto customersPage = [&](const QString& caption, std::vector<PosCustomerEntity> customers, int width, int height) {
        Till t = till();
        // The customers holder must be in the services before the page is constructed from them,
        // since till() does not set one.
        t.services.customers = demoCustomersHolder(std::move(customers));
        auto* made = new CustomersPage(t.services);
        // catalogueSample keeps only the order and catalogue holders, so a second keeper on the
        // same box holds the customers.
        QWidget* box = catalogueSample(caption, made, t, QSize(std::min(width, room), height));
        (new Keeper(box))->held.push_back(t.services.customers);
        samples << box;
    };
    customersPage(QStringLiteral("Wide: five customers, mixed phone forms"), demoCustomers(), 900, 520);
    customersPage(QStringLiteral("Compact"), demoCustomers(), 380, 560);
    customersPage(QStringLiteral("No customers"), {}, 700, 480);
    {
        Till t = till();
        // The submit callback finishes at once with an empty optional and stores nothing.
        auto* form = new PosCustomerForm({.submitLabel = textIn(nullptr, CatalogueTexts::continueLabel()),
                                          .onSubmit = [](QString, QString, QString, QString)
                                              -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }});
        // The height is at least 420 but grows with the form's own size hint, so a taller form is
        // not squeezed by the fixed size: a hint of 510 gives 510, a hint of 380 gives 420.
        samples << catalogueSample(QStringLiteral("Add customer form"), form, t,
                                   QSize(std::min(480, room), std::max(420, form->sizeHint().height())));
    }
    return catalogueGalleryPage(samples);
}

QWidget* buildCustomerSelect(const Variant& variant)
{
    const VariantLanguage language(variant);
    const int room = variant.width - 24;
    QList<QWidget*> samples;
    const auto select = [&](const QString& caption, const QString& typed, bool hasCustomer, int height) {
        Till t = till();
        auto* phone = new SharedText;
        // The text is set before the page is built, so the page finds the number already there
        // when it is constructed.
        phone->setText(typed);
        auto* made = new PosSelectCustomerPage({.customers = demoCustomers(),
                                                .phone = phone,
                                                .tabHasCustomer = hasCustomer,
                                                .onContinue = [](QString, std::optional<PosCustomerEntity>)
                                                    -> QCoro::Task<bool> { co_return true; }});
        // The shared text is created without a parent because the page needs it as an argument.
        // Once the page exists it takes ownership, and the two are deleted together.
        phone->setParent(made);
        samples << catalogueSample(caption, made, t, QSize(std::min(520, room), std::max(height, made->sizeHint().height())));
    };
    select(QStringLiteral("Nothing typed yet"), QString(), false, 300);
    select(QStringLiteral("The tab's customer picked"), QStringLiteral("+966 50 123 4567"), true, 380);
    // None of the five demonstration customers has this number, whichever way the country code is
    // written.
    select(QStringLiteral("A number nobody has"), QStringLiteral("0509998877"), false, 300);
    {
        Till t = till();
        auto* phone = new SharedText;
        phone->setText(QStringLiteral("0509998877"));
        // Unlike the form on the customers page, this one gets a back callback and a phone text
        // that is already filled in. Designated initialisers must follow the order in which the
        // fields are declared, so a new one can't be put just anywhere.
        auto* form = new PosCustomerForm({.submitLabel = textIn(nullptr, CatalogueTexts::continueLabel()),
                                          .onSubmit = [](QString, QString, QString, QString)
                                              -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
                                          .onBack = [] {},
                                          .phone = phone});
        phone->setParent(form);
        samples << catalogueSample(QStringLiteral("Second page: the form with the typed number"), form, t,
                                   QSize(std::min(520, room), std::max(440, form->sizeHint().height())));
    }
    return catalogueGalleryPage(samples);
}

QWidget* buildScanner(const Variant& variant)
{
    const VariantLanguage language(variant);
    const int room = variant.width - 24;
    QList<QWidget*> samples;
    const auto scannerPane = [&](const QString& caption, bool withLines, bool compact, int width, int height) {
        Till t = till();
        // The order of these events matters: the lines have to exist before one is discounted or
        // selected. The discount names its line by item id, while the selection uses a position
        // counted from 0, so 1 is the second line, the dates.
        if (withLines) {
            const std::vector<PosItemEntity> items = demoItems();
            t.orders->add(sale::AddItem{items[0], 2});
            t.orders->add(sale::AddItem{items[1], 1});
            t.orders->add(sale::AddItem{items[4], 3});
            t.orders->add(sale::ApplyLineDiscount{items[0].id, 10});
            t.orders->add(sale::SelectLine{1});
        }
        auto* made = new ScannerPane(t.services, compact, true);
        samples << catalogueSample(caption, made, t, QSize(std::min(width, room), height));
    };
    scannerPane(QStringLiteral("Wide: three lines, a discount, the second selected"), true, false, 1100, 520);
    scannerPane(QStringLiteral("Compact: cards"), true, true, 380, 640);
    scannerPane(QStringLiteral("No lines yet"), false, false, 700, 360);
    return catalogueGalleryPage(samples);
}

QWidget* buildProductNote(const Variant& variant)
{
    const VariantLanguage language(variant);
    QList<QWidget*> samples;
    // The item comes in by value and is moved into the content, so the caller's copy stays usable.
    // A quantity of 0 stands for an item that is not in the cart.
    const auto body = [&](const QString& caption, PosItemEntity item, qint64 quantity, const QString& note, int width) {
        Till t = till();
        // The save callback completes at once and keeps nothing, so the note shown is just the one
        // passed in.
        auto* content = new PosProductNoteContent(std::move(item), quantity, note,
                                                  [](qint64, QString) -> QCoro::Task<void> { co_return; },
                                                  t.services.pictures);
        samples << catalogueSample(caption, content, t, QSize(std::min(width, variant.width - 24), 620));
    };
    // This is a copy out of a temporary list, so the alert and the details added below stay out of
    // the other samples.
    PosItemEntity rich = demoItems()[1];
    rich.alertTitle = QStringLiteral(R"({"en":"Seasonal item","ar":"صنف موسمي"})");
    rich.alertDescription = QStringLiteral(R"({"en":"Sold until the end of Ramadan","ar":"يباع حتى نهاية رمضان"})");
    // The tuples must all deduce to the same type, here three C strings, or the braced list won't
    // compile. The labels come in two languages, but the value is a single string shown for both.
    for (const auto& [en, ar, value] : {std::tuple{"Origin", "المنشأ", "Qassim"}, std::tuple{"Weight", "الوزن", "1 kg"},
                                        std::tuple{"Grade", "الدرجة", "ممتاز"}, std::tuple{"Pack", "العبوة", "12 × 80 g"},
                                        std::tuple{"Batch", "الدفعة", "B-2291"}}) {
        ItemExtraField field;
        field.labels = {{QStringLiteral("en"), QString::fromUtf8(en)}, {QStringLiteral("ar"), QString::fromUtf8(ar)}};
        field.value = QString::fromUtf8(value);
        rich.extraFields.push_back(field);
    }
    body(QStringLiteral("Wide: picture, alert, five details folded, a note"), rich, 2, QStringLiteral("Gift wrap"), 560);
    // Position 3 is the saffron tea, one of the two items made without a picture.
    body(QStringLiteral("Not in the cart, no picture"), demoItems()[3], 0, QString(), 400);
    return catalogueGalleryPage(samples);
}

QWidget* buildCamera(const Variant& variant)
{
    const VariantLanguage language(variant);
    const int room = variant.width - 24;
    QList<QWidget*> samples;
    const auto cameraPage = [&](const QString& caption, bool withLines, const std::function<void(CameraScannerPane*)>& then) {
        Till t = till();
        // The camera is supplied as a factory that makes a new StillCamera on each call. It must
        // be set before the pane is constructed, because the pane is handed these services.
        t.services.camera = [] { return std::make_unique<StillCamera>(); };
        if (withLines) {
            const std::vector<PosItemEntity> items = demoItems();
            t.orders->add(sale::AddItem{items[0], 2});
            t.orders->add(sale::AddItem{items[1], 1});
            t.orders->add(sale::AddItem{items[4], 3});
        }
        auto* made = new CameraScannerPane(t.services, [] {});
        made->viewfinder()->setStillImage(cameraScene({1280, 720}));
        samples << catalogueSample(caption, made, t, QSize(std::min(760, room), 620));
        settle();
        // The extra step waits for the settle() above, so the cart lines have been added by the
        // time it opens one. Passing {} gives an empty function, which tests as false and skips
        // the step.
        if (then) {
            then(made);
            settle();
        }
    };
    cameraPage(QStringLiteral("Single mode, the cart bar"), true, {});
    cameraPage(QStringLiteral("Panel on a cart line"), true, [](CameraScannerPane* made) {
        made->openCartLine(1);
        // The key is pressed after the line is opened, so the digit goes to that line's panel.
        made->tapKey(KeypadKey{KeypadKeyType::number, QStringLiteral("4"), {}, {}, {}});
    });
    cameraPage(QStringLiteral("Continuous, no lines"), false, [](CameraScannerPane* made) { made->setContinuous(true); });
    return catalogueGalleryPage(samples);
}

} // namespace

// This works over the caller's order holder and, unlike till(), does not open an order. No keeper
// is involved either: the caller must hold on to the returned services for as long as a screen
// uses them, or the catalogue holder may go away.
TillCatalogServices sampleCatalogServices(std::shared_ptr<PosOrdersBloc> orders)
{
    auto lookup = std::make_shared<WatchCatalogUseCase>(std::make_shared<DemoCatalog>(false));
    TillCatalogServices services;
    services.orders = std::make_shared<PosOrderEntry>(std::move(orders));
    services.catalog = makeHolder<PosCatalogBloc>(lookup);
    services.catalogLookup = lookup;
    services.pictures = std::make_shared<DemoPictures>();
    // Started is sent here, so the caller gets a catalogue that is already loading and should not
    // expect items until events have been processed.
    services.catalog->add(catalog::Started{});
    return services;
}

// The builders are listed as function pointers, so making this list constructs no widgets; a page
// is built only when its function is called with a variant.
QList<Page> cataloguePages()
{
    return {
        {QStringLiteral("pos-catalogue"), QStringLiteral("Till catalogue pane"), {}, &buildCatalogue},
        {QStringLiteral("pos-product-note"), QStringLiteral("Product note modal"), {}, &buildProductNote},
        {QStringLiteral("pos-customers"), QStringLiteral("Till customers page"), {}, &buildCustomers},
        {QStringLiteral("pos-customer-select"), QStringLiteral("Customer picker"), {}, &buildCustomerSelect},
        {QStringLiteral("pos-scanner"), QStringLiteral("Till scanner view"), {}, &buildScanner},
        {QStringLiteral("pos-camera"), QStringLiteral("Till camera scanner page"), {}, &buildCamera},
    };
}

} // namespace zarvo::gallery
