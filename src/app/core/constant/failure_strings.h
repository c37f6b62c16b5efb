#pragma once

#include <QMap>
#include <QString>

namespace zarvo {

// The fixed transport messages. The first name keeps its historical spelling.
enum class FailureStrings { INTERNET_CONNECTION_FAILUE, SERVER_ERROR };

// A message in both languages, under the keys "en" and "ar".
using BilingualText = QMap<QString, QString>;

// The bilingual message of a transport failure.
[[nodiscard]] BilingualText getFailure(FailureStrings failure);

} // namespace zarvo
