#include "FieldFilling.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QTest>

void fillFields(AnfrageNotebook& notebook, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? entry : entry.left(equals);
        const FieldDef* row = fieldDef(name);
        QVERIFY2(row, qPrintable(QStringLiteral("no field named %1").arg(name)));
        QWidget* field = notebook.field(row->field);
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

void fillFields(Inquiry& inquiry, const QStringList& entries)
{
    FieldRules rules(inquiry);
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? entry : entry.left(equals);
        const FieldDef* field = fieldDef(name);
        QVERIFY2(field, qPrintable(QStringLiteral("no field named %1").arg(name)));
        if (field->kind == FieldKind::CheckBox || field->kind == FieldKind::RadioButton) {
            const QString value = entry.mid(equals + 1);
            rules.setChecked(field->field,
                             equals < 0 || value == QLatin1String("true") || value == QLatin1String("Ja"));
        } else {
            QVERIFY2(equals >= 0, qPrintable(QStringLiteral("no text for %1").arg(name)));
            rules.setText(field->field, entry.mid(equals + 1));
        }
    }
}

QWidget* fieldNamed(const AnfrageNotebook& notebook, QStringView name)
{
    const FieldDef* row = fieldDef(name);
    return row ? notebook.field(row->field) : nullptr;
}
