/*
 * Builds the catalogue section on Lottie animations from two entries of text and sample code, plus
 * their Arabic descriptions. Each entry function returns a finished value, lottieSection lists
 * both, and withArabicDescriptions receives them together with the pairs from lottieInArabic. The
 * entry name ties the two languages together, since a pair opens with the same text as its entry's
 * name. The functions share no state, so the helpers may run in any order and each call builds the
 * section anew.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Describes the widget in prose and source text alone. No AppLottie is created here, so the
// compiler does not check the samples against the real class, and a change to its options has to
// be carried into the samples and the Arabic text by hand.
CatalogEntry appLottieEntry()
{
    // Designated initialisers must follow the order in which CatalogEntry declares its members. A
    // raw literal ends at the first closing bracket directly followed by a double quote, so a
    // sample must not contain that pair, and its line breaks and indentation are kept as typed.
    return {
        .name = u"AppLottie"_s,
        .path = u"ui/widgets/app_lottie.h"_s,
        .description =
            u"The way to put a Lottie on screen. It resolves the file's named segment (`in-reveal`, `loop-cycle`) and "
            u"rests on the segment's END, because frame 0 is blank in every doodle or motif icon — which is why a bare "
            u"rlottie player, paused, shows nothing. Also applies the theme tint, caps redraws with a raster cache when "
            u"the box is fixed, and degrades to a still frame under reduce-motion. Four modes — once, loop, hover, still "
            u"— and three periods, so one pass takes the same time whatever the file's own duration is (they range "
            u"0.5s–2.5s across the set). A file that fails to parse never paints an error box: a debug build marks it "
            u"with a missing-image glyph and logs the path, a release build leaves an empty box of the same size. It is "
            u"the ONLY caller of rlottie, and a test fails if a widget renders one by hand."_s,
        .code = QString::fromUtf8(R"(// Reveals, then holds.
new AppLottie({
    .asset = QStringLiteral("assets/icons/motif/warning_triangle.json"),
    .size = 120,
    .play = LottiePlay::once,
});)"),
        .preview = {},
        .tags = {u"lottie"_s, u"animation"_s, u"animated icon"_s, u"marker"_s, u"segment"_s, u"in-reveal"_s, u"loop"_s,
                 u"hover"_s, u"reduce motion"_s},
        .variants =
            {
                codeVariant(u"once — reveal then hold"_s,
                            R"(new AppLottie({.asset = warningTriangle, .size = 96, .play = LottiePlay::once});)"),
                codeVariant(u"loop — repeats loop-cycle"_s,
                            R"(new AppLottie({.asset = coffeeCup, .size = 96, .play = LottiePlay::loop});)"),
                codeVariant(u"hover — rests, replays on pointer enter"_s,
                            R"(new AppLottie({.asset = warningTriangle, .size = 96, .play = LottiePlay::hover});)"),
                codeVariant(u"still — never animates"_s,
                            R"(new AppLottie({.asset = warningTriangle, .size = 96, .play = LottiePlay::still});)"),
                codeVariant(u"themed off — the file's own palette"_s,
                            R"(new AppLottie({.asset = warningTriangle, .size = 96, .themed = false});)"),
                codeVariant(u"pace — fast 0.8s / normal 1.4s / slow 2.2s"_s,
                            R"(new AppLottie({.asset = warningTriangle, .size = 96, .play = LottiePlay::loop, .pace = LottiePace::slow});)"),
            },
    };
}

// The figure 88 is typed into the description and again into lottieInArabic. It is not computed
// from a list, so both places change when the number of assets does.
CatalogEntry lottieAssetsEntry()
{
    // The sample goes through fromUtf8 because a raw literal without a prefix is an array of char,
    // while the u literals become a QString through the _s suffix.
    return {
        .name = u"Lottie assets"_s,
        .path = u"ui/widgets/lottie_assets.h"_s,
        .description = u"All 88 Lottie animations in `assets/`, each with its `Assets.icons` getter — tap a name to copy "
                       u"it. They render through `IconHelper.getIconWidget`, which routes a `.json` path to the "
                       u"animation player and takes `animate`, `repeat` and `delegates`. Only the Lordicon families "
                       u"expose `.primary` / `.secondary` / `.tertiary` classes for `colorLottieDelegates` to recolour; "
                       u"flip **Themed** on to see which ones actually respond."_s,
        .code = QString::fromUtf8(R"(IconHelper::getIconWidget(QStringLiteral("assets/icons/motif/clipboard_time.json"), 120, {
    .delegates = colorLottieDelegates(colorScheme(this).primary, colorScheme(this).secondary), // optional
});)"),
        .preview = {},
        .tags = {u"lottie"_s, u"animation"_s, u"animated icon"_s, u"json"_s, u"assets"_s, u"doodle"_s,
                 u"illustration"_s, u"empty state"_s},
        .variants = {},
    };
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> lottieInArabic()
{
    // The first string of a pair repeats an entry's name letter for letter, down to the space and
    // the small a in Lottie assets, so an entry and its pair are renamed together.
    return {
        {u"AppLottie"_s,
         u"الطريقة لوضع رسم Lottie على الشاشة. يحدد المقطع المسمّى في الملف (`in-reveal` و`loop-cycle`) ويستقر على نهاية المقطع، لأن الإطار 0 فارغ في كل أيقونة رسم أو زخرفة، ولهذا لا يعرض مشغّل rlottie المجرد شيئًا وهو متوقف. ويطبّق كذلك صبغة السمة، ويحدّ إعادة الرسم بذاكرة نقطية حين يكون الصندوق ثابتًا، وينزل إلى إطار ساكن عند تقليل الحركة. أربعة أنماط: مرة، وتكرار، وعند المرور، وساكن، وثلاث مدد، فتستغرق الدورة الوقت نفسه أيًّا كانت مدة الملف (تتراوح بين 0.5s و2.5s في المجموعة). الملف الذي يتعذر تحليله لا يرسم صندوق خطأ أبدًا: نسخة التطوير تعلّمه برمز صورة مفقودة وتسجّل المسار، ونسخة الإصدار تترك صندوقًا فارغًا بالحجم نفسه. هو المستدعي الوحيد لـ rlottie، ويفشل اختبار إن عرض عنصرٌ واحدًا بيده."_s},
        {u"Lottie assets"_s,
         u"كل رسوم Lottie المتحركة الـ 88 في `assets/`، لكل منها دالة `Assets.icons` الخاصة بها؛ انقر اسمًا لنسخه. تُعرض عبر `IconHelper.getIconWidget` الذي يوجّه مسار `.json` إلى مشغّل الرسوم ويأخذ `animate` و`repeat` و`delegates`. عائلات Lordicon وحدها تكشف الفئات `.primary` / `.secondary` / `.tertiary` ليعيد `colorLottieDelegates` تلوينها؛ شغّل **Themed** لترى أيها يستجيب فعلًا."_s},
    };
}

} // namespace

// Stands outside the unnamed namespace because it needs external linkage; the helpers above are
// local to this translation unit.
CatalogSection lottieSection()
{
    // In the Arabic description the path sits between U+2066 and U+2069, a left-to-right isolate
    // and its end mark. They keep the slashes and Latin words from being reordered by the
    // right-to-left text around them.
    return {
        .title = u"Lottie Animations"_s,
        .arabicTitle = u"رسوم Lottie المتحركة"_s,
        .icon = CatalogIcons::animation(),
        .description = u"Every animation that ships, and the widget that renders them. Adding one? Put the file in "
                       u"assets/icons/motif/, list it in kLottieAssets below (a test enforces it), and render it with "
                       u"AppLottie — a bare rlottie player starts on a blank frame."_s,
        .arabicDescription = u"كل رسم متحرك يُشحن مع البرنامج، والعنصر الذي يعرضه. تضيف واحدًا؟ ضع الملف في \u2066assets/icons/motif/\u2069، وأدرجه في kLottieAssets أدناه (يفرض ذلك اختبار)، واعرضه بـ AppLottie، فمشغّل rlottie المجرّد يبدأ بإطار فارغ."_s,
        .entries = withArabicDescriptions({appLottieEntry(), lottieAssetsEntry()}, lottieInArabic()),
    };
}

} // namespace zarvo
