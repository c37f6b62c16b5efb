#include "windows/platform_shell.h"

#include <QStringDecoder>

namespace zarvo::host {

#ifndef Q_OS_WIN
void attachConsole() {}
void initializeCom() {}
void uninitializeCom() {}
void applyTitleBarTheme(QWidget*) {}
#endif

std::optional<QString> decodeArgument(const QByteArray& raw)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(raw);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace zarvo::host
