#include "FieldFilling.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"

#include <QTest>

void fillFields(AnfrageNotebook& notebook, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? entry : entry.left(equals);
        QWidget* field = notebook.field(name);
        QVERIFY2(field, qPrintable(QStringLiteral("no field named %1").arg(name)));
        const FieldKind kind = *fieldKindOf(field);
        if (kind == FieldKind::CheckBox || kind == FieldKind::RadioButton) {
            const QString value = entry.mid(equals + 1);
            setFieldChecked(field, equals < 0 || value == QLatin1String("true") || value == QLatin1String("Ja"));
        } else {
            QVERIFY2(equals >= 0, qPrintable(QStringLiteral("no text for %1").arg(name)));
            setFieldText(field, entry.mid(equals + 1));
        }
    }
}
