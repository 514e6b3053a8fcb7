#include "app/InquiryFileName.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Long enough for any institution's name, short enough for a path on a share.
constexpr int MaxInstitutionCodePoints = 80;

QString safeForFileNames(const QString& text)
{
    QString safe;
    int codePoints = 0;
    bool blank = false;
    const QList<uint> characters = text.toUcs4();
    for (const uint c : characters) {
        if (codePoints >= MaxInstitutionCodePoints) {
            break;
        }
        if (QChar::isSpace(c)) {
            blank = !safe.isEmpty();
            continue;
        }
        if (blank) {
            safe += QLatin1Char(' ');
            blank = false;
            ++codePoints;
        }
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) ||
            (c < 0x80 && QByteArrayView("/\\:*?\"<>|").contains(char(c))) ||
            QChar::category(c) == QChar::Other_Format) {
            safe += QLatin1Char('_');
        } else {
            const char32_t character = c;
            safe += QString::fromUcs4(&character, 1);
        }
        ++codePoints;
    }
    return safe;
}

} // namespace

QString proposedInquiryFileName(const QString& institution, const QDate& date, const QString& folder)
{
    QString base = QStringLiteral("Anfrage");
    const QString name = safeForFileNames(institution);
    if (!name.isEmpty()) {
        base += QLatin1Char(' ') + name;
    }
    base += QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd"));
    const QDir dir(folder);
    QString candidate = dir.filePath(base + QStringLiteral(".xml"));
    for (int number = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++number) {
        candidate = dir.filePath(base + QStringLiteral(" (%1).xml").arg(number));
    }
    return candidate;
}
