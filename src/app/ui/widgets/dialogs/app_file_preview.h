#pragma once

// Previews a file held at a URL inside the application: a PDF with page
// navigation, an image that zooms and pans, selectable plain text, or, for
// anything else, an offer to open it elsewhere. Nothing is written to disk:
// the bytes are fetched into memory through the fetcher the preview is
// handed, over https only, without the back-end's token, never following a
// redirect to a less safe address, and capped (text 5 MB, PDF and image
// 50 MB, pictures 100 megapixels by their header) both by the announced
// length and while reading. Every failure shows the error view with Re-try.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QBuffer;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QStackedLayout;

namespace zarvo {

class AppFeedbackState;
class DocumentFetcher;

enum class AppFilePreviewKind { pdf, image, text, unsupported };
[[nodiscard]] QString toString(AppFilePreviewKind kind);
[[nodiscard]] AppFilePreviewKind appFilePreviewKindFor(const QString& name, const std::optional<QString>& mime);

struct FilePreviewLimits {
    static constexpr qint64 textBytes = 5LL * 1024 * 1024;
    static constexpr qint64 documentBytes = 50LL * 1024 * 1024;
    static constexpr qint64 imagePixels = 100'000'000;
};

// A text body in the character set its content type names (UTF-8 when it
// names none or one this program does not know), as plain text with
// direction controls neutralised.
[[nodiscard]] QString decodePreviewText(const QByteArray& bytes, const QString& contentType);

class ZoomImageView;

class AppFilePreview : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, shown, failed, unsupported };

    AppFilePreview(QString url, QString name, std::optional<QString> mime, std::shared_ptr<DocumentFetcher> fetcher,
                   QWidget* parent = nullptr);
    ~AppFilePreview() override;

    [[nodiscard]] AppFilePreviewKind kind() const { return m_kind; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] int attempt() const { return m_attempt; }
    [[nodiscard]] QString errorMessage() const { return m_error; }
    [[nodiscard]] AppFeedbackState* feedback() const { return m_feedback; }
    [[nodiscard]] QPdfDocument* pdfDocument() const { return m_pdf; }
    [[nodiscard]] QPdfView* pdfView() const { return m_pdfView; }
    [[nodiscard]] QPlainTextEdit* textView() const { return m_text; }
    [[nodiscard]] ZoomImageView* imageView() const { return m_image; }

    // Clears the failure and fetches again.
    void retry();
    // Hands the address to the system (https only); failures are ignored.
    void openExternally();

Q_SIGNALS:
    void phaseChanged(Phase phase);

private:
    QCoro::Task<void> load(int attempt);
    void showFailure(const QString& message);
    void setPhase(Phase phase);
    QString m_url;
    QString m_name;
    std::shared_ptr<DocumentFetcher> m_fetcher;
    AppFilePreviewKind m_kind;
    Phase m_phase = Phase::loading;
    int m_attempt = 0;
    QString m_error;
    QStackedLayout* m_stack;
    QWidget* m_spinner;
    AppFeedbackState* m_feedback = nullptr;
    QPdfDocument* m_pdf = nullptr;
    QBuffer* m_pdfBytes = nullptr;
    QPdfView* m_pdfView = nullptr;
    QPlainTextEdit* m_text = nullptr;
    ZoomImageView* m_image = nullptr;
};

// A picture that fits the view at first, zooms with the wheel up to four
// times the scale at which it covers the view, and pans by dragging.
class ZoomImageView : public QWidget {
    Q_OBJECT
public:
    explicit ZoomImageView(QImage image, QWidget* parent = nullptr);
    [[nodiscard]] const QImage& image() const { return m_image; }
    [[nodiscard]] double scale() const { return m_scale; }
    [[nodiscard]] double maxScale() const;
    void zoomBy(double factor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] double fitScale() const;
    QImage m_image;
    double m_scale = 0;
    QPointF m_offset;
    QPointF m_dragFrom;
};

// Opens the preview: a dialog at most 760 wide on wide layouts, a bottom
// sheet on compact ones, titled with the file's name.
QCoro::Task<void> showAppFilePreview(QWidget* context, std::shared_ptr<DocumentFetcher> fetcher, QString url, QString name,
                                     std::optional<QString> mime = {});

} // namespace zarvo
