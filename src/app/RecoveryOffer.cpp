#include "app/RecoveryOffer.h"

#include "app/Prompts.h"

#include <QLocale>

QString recoveryQuestion(const QDateTime& savedAt)
{
    // The system's short date and time; German where the system has no real locale.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::German, QLocale::Germany);
    }
    const QDateTime local = savedAt.toLocalTime();
    const QString stand = locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          locale.toString(local.time(), QLocale::ShortFormat);
    return QStringLiteral("Es wurde eine nicht gespeicherte Anfrage gefunden (Stand: %1). Wiederherstellen?")
        .arg(stand);
}

std::optional<RecoveryCopy> offerRecoveryCopy(RecoveryStore& store, Prompts& prompts)
{
    std::optional<RecoveryCopy> chosen;
    for (const RecoveryCopy& copy : store.claimOrphans()) {
        if (prompts.confirm(recoveryQuestion(copy.savedAt))) {
            store.adopt(copy);
            chosen = copy;
            break;
        }
        store.discard(copy);
    }
    store.releaseClaims();
    return chosen;
}
