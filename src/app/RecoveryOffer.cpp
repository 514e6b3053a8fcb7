#include "app/RecoveryOffer.h"

#include "app/Prompts.h"
#include "core/LumoraError.h"
#include "file/InquiryReader.h"
#include "form/AnfrageNotebook.h"
#include "inquiry/FieldRules.h"

#include <QDir>
#include <QLocale>

namespace {

// The system's short date and time; German where the system has no real locale.
QString shortDateTime(const QDateTime& at)
{
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::German, QLocale::Germany);
    }
    const QDateTime local = at.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), QLocale::ShortFormat);
}

// The beginning of a text on one line: every run of white space, line breaks included, as one blank, and when there
// is more than about Shown characters, cut after the last whole word that fits, with " …".
QString beginningOf(QStringView text)
{
    constexpr qsizetype Shown = 80;
    QString line;
    bool blank = false;
    qsizetype next = 0;
    for (; next < text.size() && line.size() < Shown; ++next) {
        if (text[next].isSpace()) {
            blank = !line.isEmpty();
            continue;
        }
        if (blank) {
            line += QLatin1Char(' ');
            blank = false;
        }
        line += text[next];
    }
    const bool inWord = next < text.size() && !text[next].isSpace();
    while (next < text.size() && text[next].isSpace()) {
        ++next;
    }
    if (next == text.size()) {
        return line;
    }
    if (inWord && line.contains(QLatin1Char(' '))) {
        line.truncate(line.lastIndexOf(QLatin1Char(' ')));
    } else if (line.back().isHighSurrogate()) {
        line.chop(1);
    }
    return line + QStringLiteral(" …");
}

QString shownOrEmpty(const QString& text)
{
    const QString shown = beginningOf(text);
    return shown.isEmpty() ? QStringLiteral("(leer)") : shown;
}

// Reads the copy into inquiry as Open does. The reason it cannot be read, or nullopt.
std::optional<QString> readCopy(Inquiry& inquiry, const RecoveryCopy& copy)
{
    FieldRules(inquiry).ResetFields();
    try {
        const LoadResult result = LoadInquiryFile(inquiry, copy.inquiryPath);
        if (result.outcome == LoadResult::Outcome::ForeignFormat) {
            return result.message;
        }
    } catch (const LumoraError& error) {
        return error.message();
    }
    return std::nullopt;
}

} // namespace

QString recoveryQuestion(const RecoveryCopy& copy, const Inquiry& contents, int number, int count)
{
    const QString stand = shortDateTime(copy.savedAt);
    QString text = count > 1
                       ? QStringLiteral("Nicht gespeicherte Anfrage %1 von %2 gefunden (Stand: %3).")
                             .arg(number)
                             .arg(count)
                             .arg(stand)
                       : QStringLiteral("Es wurde eine nicht gespeicherte Anfrage gefunden (Stand: %1).").arg(stand);
    text += QStringLiteral("\n\n");
    text += copy.boundFileName.isEmpty() ? QStringLiteral("Es ist eine neue, noch nicht gespeicherte Anfrage.")
                                         : QStringLiteral("Datei: ") + QDir::toNativeSeparators(copy.boundFileName);
    text += QStringLiteral("\nInstitution: ") + shownOrEmpty(contents.text(Field::edStammInstitution));
    text += QStringLiteral("\nProblembeschreibung: ") + shownOrEmpty(contents.text(Field::memProblembeschreibung));
    text += QStringLiteral("\n\nWiederherstellen holt die Anfrage zurück. Verwerfen löscht die Sicherungskopie "
                           "endgültig. Mit Esc bleibt sie für den nächsten Start erhalten.");
    return text;
}

QString unreadableCopyMessage(const RecoveryCopy& copy, const QString& reason, const std::optional<QString>& movedTo)
{
    QString text = QStringLiteral("Die Sicherungskopie %1 kann nicht gelesen werden:\n%2\n\n")
                       .arg(QDir::toNativeSeparators(copy.inquiryPath), reason);
    if (!copy.boundFileName.isEmpty()) {
        text += QStringLiteral("Sie gehört zur Datei %1.\n").arg(QDir::toNativeSeparators(copy.boundFileName));
    }
    text += movedTo ? QStringLiteral("Sie wurde nach %1 verschoben und wird nicht mehr angeboten.")
                          .arg(QDir::toNativeSeparators(*movedTo))
                    : QStringLiteral("Sie konnte nicht beiseitegelegt werden und bleibt, wo sie ist.");
    return text;
}

std::optional<RecoveryCopy> offerRecoveryCopy(RecoveryStore& store, Prompts& prompts, AnfrageNotebook& notebook)
{
    const QList<RecoveryCopy> copies = store.claimOrphans();
    std::optional<RecoveryCopy> restored;
    int number = 0;
    for (const RecoveryCopy& copy : copies) {
        ++number;
        // The copy stands in the window behind its question; one that cannot be read leaves the fields empty.
        Inquiry contents;
        const std::optional<QString> reason = readCopy(contents, copy);
        notebook.setInquiry(reason ? Inquiry() : contents);
        if (reason) {
            prompts.error(unreadableCopyMessage(copy, *reason, store.setAside(copy)));
            continue;
        }
        const RecoveryChoice choice = prompts.offerRecovery(recoveryQuestion(copy, contents, number, copies.size()));
        if (choice == RecoveryChoice::Restore) {
            store.adopt(copy);
            restored = copy;
            break;
        }
        if (choice == RecoveryChoice::Discard) {
            store.discard(copy);
        }
    }
    if (!restored && !copies.isEmpty()) {
        notebook.ResetFields();
    }
    store.releaseClaims();
    return restored;
}
