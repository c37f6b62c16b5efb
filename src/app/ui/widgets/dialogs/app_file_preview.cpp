/*
 * Downloads a document and shows it as text, image or PDF in a stack of pages that starts with a
 * spinner. The constructor picks the kind and starts load(), which ends in a viewer page or in
 * showFailure(); retry() clears the viewers and starts over. Each load carries the attempt number
 * it began with, and a result whose number no longer equals m_attempt is dropped. An unsupported
 * kind is never fetched and only offers to open the address elsewhere. ZoomImageView is the image
 * page, with its own scale and drag offset.
 */
#include "ui/widgets/dialogs/app_file_preview.h"

#include "core/helpers/async.h"
#include "core/helpers/file_intake.h"
#include "core/helpers/outside_text.h"
#include "core/logging/logger.h"
#include "core/platform/url_launcher.h"
#include "core/services/document_fetcher.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QStringDecoder>
#include <QWheelEvent>

namespace zarvo {

namespace {

QString pdfErrorText(const QWidget* context, QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::InvalidFileFormat:
        return bilingualText(context, "The file is not a valid PDF document", "الملف ليس مستند PDF صالحاً");
    // A missing password and unsupported encryption read the same to the person, so they share one
    // message.
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return bilingualText(context, "The PDF document is protected", "مستند PDF محمي");
    default:
        return bilingualText(context, "The PDF document could not be opened", "تعذر فتح مستند PDF");
    }
}

QString somethingWentWrong(const QWidget* context)
{
    return bilingualText(context, "Something went wrong!", "حدث خطأ ما !");
}

} // namespace

QString toString(AppFilePreviewKind kind)
{
    // Indexed by the enum's numeric value, so the names must stay in the enum's order and grow
    // with it.
    static const char* const names[] = {"pdf", "image", "text", "unsupported"};
    return QStringLiteral("AppFilePreviewKind.") + QLatin1String(names[int(kind)]);
}

AppFilePreviewKind appFilePreviewKindFor(const QString& name, const std::optional<QString>& mime)
{
    // A type that is not blank decides alone: if it matches none of the tests the result is
    // unsupported, even when the name ends in a known extension. The name counts only when the
    // type is absent or blank.
    const QString source = mime && !mime->trimmed().isEmpty() ? *mime : name;
    if (isPdfFile(source)) {
        return AppFilePreviewKind::pdf;
    }
    if (isImageFile(source)) {
        return AppFilePreviewKind::image;
    }
    if (isTextFile(source)) {
        return AppFilePreviewKind::text;
    }
    return AppFilePreviewKind::unsupported;
}

QString decodePreviewText(const QByteArray& bytes, const QString& contentType)
{
    QString charset;
    // "text/plain; charset="windows-1256"" splits at the semicolon; the second part loses its
    // 8-character prefix and its quotes, leaving windows-1256. If the parameter is repeated, the
    // last one wins.
    for (const QString& part : contentType.split(u';')) {
        const QString item = part.trimmed();
        if (item.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) {
            charset = item.mid(8).trimmed().remove(u'"');
        }
    }
    QString text;
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    // The decoder is invalid when Qt does not know the charset's name; the text is then read as
    // UTF-8 and not refused.
    if (decoder.isValid()) {
        text = decoder.decode(bytes);
    } else {
        text = QString::fromUtf8(bytes);
    }
    return neutraliseBidiControls(text);
}

ZoomImageView::ZoomImageView(QImage image, QWidget* parent) : QWidget(parent), m_image(std::move(image))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
}

// The scale is in view pixels per image pixel, and this one shows the whole image. For a 2000 ×
// 1000 image in an 800 × 600 view it is the smaller of 0.4 and 0.6, so 0.4.
double ZoomImageView::fitScale() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        // Avoids dividing by zero before the view has a size; with the 4 from maxScale() it still
        // forms a valid range for clamping.
        return 1;
    }
    return std::min(double(width()) / m_image.width(), double(height()) / m_image.height());
}

double ZoomImageView::maxScale() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return 4;
    }
    // Four times the scale at which the image covers the view: in the 800 × 600 example cover is
    // 0.6 and the limit 2.4.
    const double cover = std::max(double(width()) / m_image.width(), double(height()) / m_image.height());
    return 4 * cover;
}

void ZoomImageView::zoomBy(double factor)
{
    // std::clamp needs its lower bound not to exceed the upper one; the fit scale is never above
    // the cover scale, so four times cover keeps that true. The offset is left alone, so the image
    // grows or shrinks around its own centre.
    m_scale = std::clamp(m_scale * factor, fitScale(), maxScale());
    update();
}

void ZoomImageView::resizeEvent(QResizeEvent*)
{
    // A scale of 0 or less means none has been chosen, so the first resize starts at fit. Later a
    // scale still within the new limits is kept, and one below the new fit is raised to it.
    m_scale = std::clamp(m_scale <= 0 ? fitScale() : m_scale, fitScale(), maxScale());
}

void ZoomImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = m_scale > 0 ? m_scale : fitScale();
    const QSizeF shown(m_image.width() * s, m_image.height() * s);
    // Centred in the view, then moved by the drag offset. The 2000 × 1000 image at 0.4 is 800 ×
    // 400, so in an 800 × 600 view it starts at (0, 100).
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2) + m_offset, shown);
    painter.drawImage(target, m_image);
}

void ZoomImageView::wheelEvent(QWheelEvent* event)
{
    // 1.25 and 0.8 are reciprocals, so a step in and a step out return to the same scale unless a
    // limit was hit.
    zoomBy(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    event->accept();
}

void ZoomImageView::mousePressEvent(QMouseEvent* event)
{
    // Keeps the pointer position less the present offset, so a new drag continues from the last
    // one. Pressing at x 100 with offset 20 stores 80; moving to 130 gives offset 50, a shift of
    // 30.
    m_dragFrom = event->position() - m_offset;
}

void ZoomImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        m_offset = event->position() - m_dragFrom;
        update();
    }
}

// m_kind is worked out from the member m_name, because the parameter has been moved from by then;
// m_name must therefore stay declared before m_kind.
AppFilePreview::AppFilePreview(QString url, QString name, std::optional<QString> mime,
                               std::shared_ptr<DocumentFetcher> fetcher, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_name(std::move(name)), m_fetcher(std::move(fetcher)),
      m_kind(appFilePreviewKindFor(m_name, mime))
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(16, 16, 16, 16);
    auto* spinnerHost = new QWidget(this);
    auto* centre = new QVBoxLayout(spinnerHost);
    centre->addWidget(new AppSpinner({20, QColor(), 2}, spinnerHost), 0, Qt::AlignCenter);
    m_spinner = spinnerHost;
    // The first page added to a QStackedLayout becomes the current one, so the spinner shows
    // without being selected.
    m_stack->addWidget(m_spinner);
    setAccessibleName(outsideDisplayName(m_name));
    if (m_kind == AppFilePreviewKind::unsupported) {
        // Builds the page anew each time because its texts are fixed when it is made; a scope
        // change, such as another language, calls it again and replaces the old page.
        const auto offer = [this] {
            if (m_feedback) {
                m_stack->removeWidget(m_feedback);
                m_feedback->deleteLater();
            }
            m_feedback = new AppFeedbackState(
                {.message = bilingualText(this, "No preview for this file type", "لا توجد معاينة لهذا النوع من الملفات") +
                            u'\n' + outsideDisplayName(m_name),
                 .lottie = QStringLiteral("assets/icons/motif/clipboard_time.json"),
                 .isError = false,
                 .onRetry = [this] { openExternally(); },
                 .retryLabel = bilingualText(this, "Open", "فتح")},
                this);
            m_stack->addWidget(m_feedback);
            m_stack->setCurrentWidget(m_feedback);
        };
        offer();
        watchScopes(this, [offer](int) { offer(); });
        // Assigned without setPhase(), as nobody can be connected to the signal during
        // construction.
        m_phase = Phase::unsupported;
        return;
    }
    // The load runs at once up to its first wait and may even fail before the constructor returns,
    // so the stack and spinner must be ready, and a listener connected afterwards has to read the
    // present phase.
    fireAndForget(load(m_attempt));
}

AppFilePreview::~AppFilePreview()
{
    // A document closes as it is deleted with the other children and reports
    // its new status; by then there is no preview left to settle.
    for (QPdfDocument* document : findChildren<QPdfDocument*>()) {
        // Documents that retry() dropped but that still await deletion are children too, so they
        // are covered as well as the current one.
        disconnect(document, nullptr, this, nullptr);
    }
}

void AppFilePreview::setPhase(Phase phase)
{
    // Stored before the signal goes out, so a listener that asks the preview sees the new phase.
    m_phase = phase;
    Q_EMIT phaseChanged(phase);
}

void AppFilePreview::showFailure(const QString& message)
{
    m_error = message;
    if (m_feedback) {
        m_stack->removeWidget(m_feedback);
        // Deleted later because this may run inside that page's own callback: its button calls
        // retry(), and a load that fails before its first wait comes straight back here.
        m_feedback->deleteLater();
    }
    m_feedback = new AppFeedbackState({.message = message,
                                       .lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                       .isError = true,
                                       .onRetry = [this] { retry(); },
                                       .retryLabel = bilingualText(this, "Re-try", "إعادة المحاولة")},
                                      this);
    m_stack->addWidget(m_feedback);
    m_stack->setCurrentWidget(m_feedback);
    setPhase(Phase::failed);
}

void AppFilePreview::retry()
{
    if (m_kind == AppFilePreviewKind::unsupported) {
        return;
    }
    m_error.clear();
    // Makes every load still under way stale, so its late answer cannot replace the result of the
    // new one.
    ++m_attempt;
    // Views are queued for deletion before the document, and the document before its buffer.
    // Deferred deletions run in that order, so none of them outlives what it reads from.
    for (QWidget* old : {static_cast<QWidget*>(m_pdfView), static_cast<QWidget*>(m_text),
                         static_cast<QWidget*>(m_image)}) {
        if (old) {
            m_stack->removeWidget(old);
            old->deleteLater();
        }
    }
    m_pdfView = nullptr;
    m_text = nullptr;
    m_image = nullptr;
    if (m_pdf) {
        m_pdf->deleteLater();
        // Clearing the pointer also silences the old document: settle() ignores any document that
        // is not m_pdf.
        m_pdf = nullptr;
    }
    if (m_pdfBytes) {
        m_pdfBytes->deleteLater();
        m_pdfBytes = nullptr;
    }
    // An earlier failure page stays in the stack behind the spinner until showFailure() replaces
    // it.
    m_stack->setCurrentWidget(m_spinner);
    setPhase(Phase::loading);
    fireAndForget(load(m_attempt));
}

void AppFilePreview::openExternally()
{
    if (!launchHttpsUrl(QUrl(m_url), LaunchMode::externalApplication)) {
        logger().warning(QStringLiteral("Refused to open a preview address that is not https"));
    }
}

QCoro::Task<void> AppFilePreview::load(int attempt)
{
    const AppFilePreviewKind kind = m_kind;
    // Text has its own size limit, apart from the one shared by images and PDFs.
    const qint64 cap = kind == AppFilePreviewKind::text ? FilePreviewLimits::textBytes : FilePreviewLimits::documentBytes;
    std::optional<FetchedDocument> download;
    try {
        // Held here: the fetch may outlive the preview.
        const std::shared_ptr<DocumentFetcher> fetcher = m_fetcher;
        if (!fetcher) {
            // Thrown so that a missing fetcher takes the same way as a failed download: logged
            // below, then shown as a failure.
            throw std::logic_error("no document fetcher");
        }
        auto fetched = co_await guardedQuietly(this, fetcher->fetch({.url = QUrl(m_url), .maxBytes = cap}));
        // An empty result ends the load silently, with no failure page, unlike an error that was
        // thrown.
        if (!fetched) {
            co_return;
        }
        download = std::move(*fetched);
    } catch (const std::exception& error) {
        logger().warning(QStringLiteral("Preview fetch failed · ") + QString::fromUtf8(error.what()));
    }
    // A later attempt owns the preview now.
    if (attempt != m_attempt) {
        co_return;
    }
    if (!download) {
        // The person sees a general message; the actual reason went to the log above.
        showFailure(somethingWentWrong(this));
        co_return;
    }
    switch (kind) {
    case AppFilePreviewKind::text: {
        m_text = new QPlainTextEdit(this);
        useKitScrollBars(m_text);
        m_text->setReadOnly(true);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_text->setFrameShape(QFrame::NoFrame);
        m_text->setFont(textTheme(this).bodySmall().font());
        // Set as plain text, so any markup in the file appears as written and is not rendered.
        m_text->setPlainText(decodePreviewText(download->bytes, download->contentType));
        m_text->setAccessibleName(outsideDisplayName(m_name));
        m_stack->addWidget(m_text);
        m_stack->setCurrentWidget(m_text);
        setPhase(Phase::shown);
        break;
    }
    case AppFilePreviewKind::image: {
        // The buffer reads the downloaded bytes in place, which is fine as they stay in this frame
        // until the image has been decoded into memory of its own.
        QBuffer buffer(&download->bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The header names the size before any pixel is decoded.
        const QSize size = reader.size();
        // Widened to 64 bits before multiplying: 100000 × 100000 would overflow an int and could
        // slip under the limit. An image whose reader cannot name a size is refused as well.
        if (!size.isValid() || qint64(size.width()) * size.height() > FilePreviewLimits::imagePixels) {
            showFailure(somethingWentWrong(this));
            break;
        }
        const QImage image = reader.read();
        // A readable header does not promise readable pixels, so decoding can still fail here.
        if (image.isNull()) {
            showFailure(somethingWentWrong(this));
            break;
        }
        m_image = new ZoomImageView(image, this);
        m_image->setAccessibleName(outsideDisplayName(m_name));
        m_stack->addWidget(m_image);
        m_stack->setCurrentWidget(m_image);
        setPhase(Phase::shown);
        break;
    }
    case AppFilePreviewKind::pdf: {
        // The document reads from this device as pages are needed, so the buffer is a child of the
        // preview and not a local that would end with the coroutine.
        m_pdfBytes = new QBuffer(this);
        m_pdfBytes->setData(download->bytes);
        m_pdfBytes->open(QIODevice::ReadOnly);
        m_pdf = new QPdfDocument(this);
        QPdfDocument* document = m_pdf;
        // Reached from the status signal and from the direct call below. The phase test lets only
        // the first final status act, so no second view is built; while the document is still
        // loading neither branch applies and the spinner stays.
        const auto settle = [this, document, attempt] {
            if (document != m_pdf || attempt != m_attempt || m_phase != Phase::loading) {
                return;
            }
            if (document->status() == QPdfDocument::Status::Ready) {
                m_pdfView = new QPdfView(this);
                m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
                m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
                m_pdfView->setDocument(document);
                m_pdfView->setAccessibleName(outsideDisplayName(m_name));
                m_stack->addWidget(m_pdfView);
                m_stack->setCurrentWidget(m_pdfView);
                setPhase(Phase::shown);
            } else if (document->status() == QPdfDocument::Status::Error) {
                showFailure(pdfErrorText(this, document->error()));
            }
        };
        // Connected before load(), as the status may change during that call.
        connect(m_pdf, &QPdfDocument::statusChanged, this, settle);
        m_pdf->load(m_pdfBytes);
        // Catches a document that already has its final status, for which no further signal would
        // come.
        settle();
        break;
    }
    // Not reached, since neither the constructor nor retry() starts a load for this kind; it keeps
    // the switch complete.
    case AppFilePreviewKind::unsupported:
        break;
    }
}

QCoro::Task<void> showAppFilePreview(QWidget* context, std::shared_ptr<DocumentFetcher> fetcher, QString url, QString name,
                                     std::optional<QString> mime)
{
    // Taken before the name is moved into the preview below.
    const QString title = outsideDisplayName(name);
    auto* preview = new AppFilePreview(std::move(url), std::move(name), std::move(mime), std::move(fetcher));
    // Gives the dialog its height while only the small spinner is in it: on a height of 900 the
    // preview asks for at least 540.
    preview->setMinimumHeight(int(deviceSizeHeight(context) * 0.6));
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 760;
    options.title = title;
    options.semanticLabel = title;
    co_await AppModal::adaptive(context, preview, options);
}

} // namespace zarvo
