#include "privacy/FirstNames.h"

#include <QSet>
#include <QString>

namespace {

const QSet<QString>& firstNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        const QString list = QString::fromUtf8(firstNameListUtf8());
        for (const QStringView line : QStringView(list).split(u'\n', Qt::SkipEmptyParts))
            set.insert(line.toString());
        return set;
    }();
    return names;
}

} // namespace

bool isFirstName(QStringView word)
{
    if (word.size() < 2)
        return false;
    if (firstNames().contains(word.toString()))
        return true;
    // "FRIDOLIN" as "Fridolin".
    const QString capitalised = word.left(1).toString() + word.mid(1).toString().toLower();
    return word.toString().toUpper() == word && firstNames().contains(capitalised);
}
